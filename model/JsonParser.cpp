// The reader: JSON text to a value, with the error texts users see.
#include "model/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace rv {

// ---------------------------------------------------------------------------
// Parser

namespace {

// Containers may nest this deep below the top value; one more level is refused
// so that hostile documents cannot exhaust the stack.
constexpr int maxDepth = 200;

// Objects with more pairs than this get a hash index for the duplicate-key
// check, so a document with one huge object is not read in quadratic time.
constexpr std::size_t indexedObjectSize = 16;

class Parser
{
public:
    explicit Parser(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    Json parseDocument()
    {
        Json value = readValue(0);
        skipWhitespace();
        if (p != end)
            fail("trailing characters");
        return value;
    }

private:
    const char* p;
    const char* end;

    [[noreturn]] static void fail(const char* reason)
    {
        throw JsonError(std::string("invalid JSON: ") + reason);
    }

    void skipWhitespace()
    {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    bool spells(std::string_view word) const
    {
        return static_cast<std::size_t>(end - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
    }

    Json readValue(int level)
    {
        if (level > maxDepth)
            fail("nested too deeply");
        skipWhitespace();
        if (p == end)
            fail("unexpected end");
        switch (*p)
        {
        case '{': return readObject(level);
        case '[': return readArray(level);
        case '"': return Json(readString());
        default: break;
        }
        if (spells("true"))
        {
            p += 4;
            return Json(true);
        }
        if (spells("false"))
        {
            p += 5;
            return Json(false);
        }
        if (spells("null"))
        {
            p += 4;
            return Json();
        }
        return readNumber();
    }

    // Elements and pairs of the containers being read wait on these stacks and
    // move into an exactly sized vector when their container closes: one
    // allocation per container instead of a chain of regrowths.
    std::vector<Json> elementStack;
    std::vector<Json::Member> memberStack;

    Json readArray(int level)
    {
        ++p; // '['
        skipWhitespace();
        if (p != end && *p == ']')
        {
            ++p;
            return Json::array();
        }
        const std::size_t base = elementStack.size();
        for (;;)
        {
            Json element = readValue(level + 1);
            elementStack.push_back(std::move(element));
            if (!readSeparator(']', "expected ',' or ']'"))
                break;
        }
        return Json(takeSince(elementStack, base));
    }

    Json readObject(int level)
    {
        ++p; // '{'
        skipWhitespace();
        if (p != end && *p == '}')
        {
            ++p;
            return Json::object();
        }
        const std::size_t base = memberStack.size();
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
        for (;;)
        {
            if (p == end || *p != '"')
                fail("expected a string");
            std::string key = readString();
            skipWhitespace();
            if (p == end || *p != ':')
                fail("expected ':'");
            ++p;
            Json value = readValue(level + 1);

            // A repeated key keeps its first position and takes the last value.
            Json* existing = nullptr;
            if (index)
            {
                const auto found = index->find(key);
                if (found != index->end())
                    existing = &memberStack[found->second].second;
            }
            else
            {
                for (std::size_t i = base; i < memberStack.size(); ++i)
                    if (memberStack[i].first == key)
                    {
                        existing = &memberStack[i].second;
                        break;
                    }
            }
            if (existing != nullptr)
            {
                *existing = std::move(value);
            }
            else
            {
                if (index)
                    index->emplace(key, memberStack.size());
                memberStack.emplace_back(std::move(key), std::move(value));
                if (!index && memberStack.size() - base > indexedObjectSize)
                {
                    index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                    for (std::size_t i = base; i < memberStack.size(); ++i)
                        index->emplace(memberStack[i].first, i);
                }
            }

            if (!readSeparator('}', "expected ',' or '}'"))
                break;
        }
        return Json(takeSince(memberStack, base));
    }

    // After an element: true past a ',' (another element follows, whitespace
    // before it skipped), false past the closing bracket `close`.
    bool readSeparator(char close, const char* expected)
    {
        skipWhitespace();
        if (p != end && *p == ',')
        {
            ++p;
            skipWhitespace();
            return true;
        }
        if (p != end && *p == close)
        {
            ++p;
            return false;
        }
        fail(expected);
    }

    // The entries pushed since `base`, moved out of the stack shared by all
    // nesting levels.
    template <typename Entries>
    static Entries takeSince(Entries& stack, std::size_t base)
    {
        Entries taken(std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(base)),
                      std::make_move_iterator(stack.end()));
        stack.resize(base);
        return taken;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Reads the 4 hex digits after "\u"; p stands on the first digit.
    unsigned readHex4()
    {
        if (end - p < 4)
            fail("short \\u escape");
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int digit = hexValue(p[i]);
            if (digit < 0)
                fail("bad \\u escape");
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        p += 4;
        return unit;
    }

    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        // Lone surrogates are encoded like any other value, never rejected.
        if (code < 0x80)
        {
            out.push_back(static_cast<char>(code));
        }
        else if (code < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else if (code <= 0xFFFF)
        {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // p stands on the opening quote; returns with p after the closing quote.
    std::string readString()
    {
        ++p;
        std::string out;
        for (;;)
        {
            // Copy the run up to the next quote or backslash in one go.
            const char* run = p;
            while (p != end && *p != '"' && *p != '\\')
                ++p;
            out.append(run, p);
            if (p == end)
                fail("unterminated string");
            if (*p == '"')
            {
                ++p;
                return out;
            }
            ++p; // backslash
            if (p == end)
                fail("unterminated escape");
            const char c = *p++;
            switch (c)
            {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u':
            {
                std::uint32_t code = readHex4();
                if (code >= 0xD800 && code <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u')
                {
                    // Combine with a following low surrogate; anything else is
                    // left unread and the high surrogate stands alone.
                    unsigned low = 0;
                    bool valid = true;
                    for (int i = 2; i < 6; ++i)
                    {
                        const int digit = hexValue(p[i]);
                        if (digit < 0)
                        {
                            valid = false;
                            break;
                        }
                        low = low * 16 + static_cast<unsigned>(digit);
                    }
                    if (valid && low >= 0xDC00 && low <= 0xDFFF)
                    {
                        code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00);
                        p += 6;
                    }
                }
                appendUtf8(out, code);
                break;
            }
            default: fail("bad escape");
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    Json readNumber()
    {
        const char* start = p;
        if (p != end && *p == '-')
            ++p;
        if (p == end || !isDigit(*p))
            fail("bad number");
        while (p != end && isDigit(*p))
            ++p;
        bool isFloat = false;
        if (p != end && *p == '.')
        {
            isFloat = true;
            ++p;
            while (p != end && isDigit(*p))
                ++p;
        }
        if (p != end && (*p == 'e' || *p == 'E'))
        {
            isFloat = true;
            ++p;
            if (p != end && (*p == '+' || *p == '-'))
                ++p;
            while (p != end && isDigit(*p))
                ++p;
        }

        if (!isFloat)
        {
            std::int64_t integer = 0;
            const auto result = std::from_chars(start, p, integer);
            if (result.ec == std::errc() && result.ptr == p)
                return Json(integer);
            // Too long for 64 bits: the nearest double instead.
        }
        return Json(readDouble(start, p));
    }

    static double readDouble(const char* start, const char* stop)
    {
        // from_chars stops before an exponent mark without digits ("1e"), which
        // then adds nothing, as intended.
        double value = 0.0;
        const auto result = std::from_chars(start, stop, value, std::chars_format::general);
        if (result.ec != std::errc() || std::isinf(value))
            fail("bad float");
        if (value == 0.0 && !isZeroText(start, result.ptr))
            fail("bad float");
        return value;
    }

    // True when the mantissa digits of a number text are all zero.
    static bool isZeroText(const char* start, const char* stop)
    {
        for (const char* q = start; q != stop; ++q)
        {
            if (*q == 'e' || *q == 'E')
                break;
            if (*q >= '1' && *q <= '9')
                return false;
        }
        return true;
    }
};

} // namespace

Json parseJson(std::string_view text)
{
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    return Parser(text).parseDocument();
}

} // namespace rv
