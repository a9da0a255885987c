// The reader takes any view of text: a slice of a larger buffer, a mapped file,
// a block with no terminator after it. It must read only the view's bytes: a
// number cut after its point or its exponent mark once read on into what lay
// past the view's end (past a heap block's end, or into the rest of the
// buffer it was cut from).
#include "model/Json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rv::Json;
using rv::JsonError;
using rv::parseJson;

// What reading the text gives: its compact form, or the reader's refusal.
std::string outcome(std::string_view text)
{
    try
    {
        return "ok: " + parseJson(text).dump(-1);
    }
    catch (const JsonError& error)
    {
        return std::string("error: ") + error.what();
    }
}

// The text in a heap block of exactly its size, with nothing readable after
// it: AddressSanitizer stops any read past its end.
std::string outcomeInExactBlock(std::string_view text)
{
    const auto block = std::make_unique<char[]>(text.size());
    std::memcpy(block.get(), text.data(), text.size());
    return outcome(std::string_view(block.get(), text.size()));
}

// Every prefix of the text from `from` bytes on, read three ways, gives what
// the same bytes give as a std::string: in a block of exactly its size, and
// as a view cut from the whole text, whose rest lies right after it.
void expectEveryPrefixReadsAsAString(const std::string& whole, std::size_t from = 0)
{
    for (std::size_t size = from; size <= whole.size(); ++size)
    {
        const std::string bytes = whole.substr(0, size);
        const std::string expected = outcome(bytes);
        EXPECT_EQ(outcomeInExactBlock(bytes), expected) << "block of " << size << " bytes of " << whole.substr(0, 60);
        EXPECT_EQ(outcome(std::string_view(whole).substr(0, size)), expected)
            << "view of " << size << " bytes of " << whole.substr(0, 60);
    }
}

TEST(JsonView, EveryPrefixReadsOnlyItsOwnBytes)
{
    const std::vector<std::string> texts = {
        // Numbers with fractions and exponents, cut anywhere; bare ones too.
        "[0.5, -12.25e+3, 6E-2, 1e5, 0.e1, 7., 1E-0, 00.125]",
        "-0.0",
        "123456789012345678901234.5e-3",
        "9223372036854775808",
        "{\"tempo\": 97.5e0}",
        // Strings with every escape, long enough for the runs read many
        // bytes at a time, and a key of more than 16 bytes.
        "[\"plain text of more than sixteen bytes\", \"\\\" \\\\ \\/ \\b\\f\\n\\r\\t\", "
        "\"\\u00e9 \\uD83D\\uDE00 \\uD83Dx \\u0041\"]",
        "{\"a key of more than sixteen bytes\": \"value\"}",
        // The literals.
        "[true, false, null]",
        // Nested arrays and objects, a repeated key, blanks of every kind in
        // runs longer than 16 bytes.
        "{\"a\": {\"b\": [1, [2, [3.5]], {}]}, \"c\": \"d\", \"a\": []}",
        "  \n\t\r                    [ 1 ,\n                    [ 2.5e-1 ] ]                    ",
        "\xEF\xBB\xBF{\"x\": 1e-3}",
    };
    for (const std::string& text : texts)
        expectEveryPrefixReadsAsAString(text);
}

// A text of a megabyte or more is read with its repeated strings and
// containers shared; its last bytes cut anywhere read only the view too.
TEST(JsonView, ALargeTextCutNearItsEndReadsOnlyItsOwnBytes)
{
    std::string text = "[";
    while (text.size() < (std::size_t{1} << 20) + 4096)
        text += "{\"name\": \"an entry of the list\", \"value\": 12.5e-1, \"steps\": [1, 2, 3]}, ";
    text += "[0.25e+2, \"\\u00e9\", true], 7.e1]";
    expectEveryPrefixReadsAsAString(text, text.size() - 48);
}

// The examples of what a cut number is: the same as in a string.
TEST(JsonView, ANumberCutAfterItsPointOrExponentMarkReadsAsItsBytesSay)
{
    struct Case
    {
        const char* whole;
        std::size_t size;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"[0.5]", 3, "error: invalid JSON: expected ',' or ']'"},
        {"0.5", 2, "ok: 0.0"},
        {"1e-5", 2, "ok: 1.0"},
        {"1e-5", 3, "ok: 1.0"},
        {"-5", 1, "error: invalid JSON: bad number"},
    };
    for (const Case& c : cases)
    {
        const std::string_view view = std::string_view(c.whole).substr(0, c.size);
        EXPECT_EQ(outcome(view), c.expected) << c.whole << " cut to " << c.size;
        EXPECT_EQ(outcomeInExactBlock(view), c.expected) << c.whole << " cut to " << c.size;
    }
}

} // namespace
