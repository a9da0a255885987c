// The reader: JSON text to a value, with the error texts users see.
#include "model/Json.h"
#include "model/JsonBlocks.h"
#include "model/JsonRepeats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace rv {

namespace {

// Containers may nest this deep below the top value; one more level is refused
// so that hostile documents cannot exhaust the stack.
constexpr int maxDepth = 200;

// Objects with more pairs than this get a hash index for the duplicate-key
// check, so a document with one huge object is not read in quadratic time.
constexpr std::size_t indexedObjectSize = 16;

// A container this long whose elements begin at the bottom of the reader's
// stack takes the stack's storage over instead of a copy of it: a document of
// one huge array is then written to memory once.
constexpr std::size_t takeOverSize = std::size_t{1} << 16;

// For a large text the stacks are given room for the most elements and pairs
// it can hold (an element takes at least 2 bytes, a pair 6), up to these
// counts. Room that is never used is never touched, so it costs address space
// only, where growth would copy everything read so far. Smaller texts start
// small and grow.
constexpr std::size_t roomyText = std::size_t{1} << 20;
constexpr std::size_t maxElementRoom = std::size_t{1} << 24;
constexpr std::size_t maxMemberRoom = std::size_t{1} << 22;
constexpr std::size_t smallRoom = 16;

// Texts from this size on (a host state with its takes) are read looking for
// what they repeat (JsonRepeats); what a smaller one could save is not worth
// the look-ups. Containers read from at least sharedContainerBytes of text are
// looked up among those read before; smaller ones would cost the look-up more
// than a repeat of them saves.
constexpr std::size_t sharedText = roomyText;
constexpr std::size_t sharedContainerBytes = 256;

// The pairs of one object being read, by key, once it has grown past a few:
// positions in the member stack, found through the keys' hashes.
class KeyIndex
{
public:
    KeyIndex(const std::vector<Json::Member>& stack, std::size_t base) : stack(stack), base(base)
    {
        rebuild(stack.size() - base);
    }

    // The position of the pair with this key, or none.
    std::size_t find(std::string_view key, std::uint64_t hash) const
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = slotBits(hash) & mask;; slot = (slot + 1) & mask)
        {
            if (slots[slot].position == none)
                return none;
            if (slots[slot].hash == hash && stack[slots[slot].position].first == key)
                return slots[slot].position;
        }
    }

    // The pair just pushed at the end of the stack.
    void addLast(std::uint64_t hash)
    {
        if ((stack.size() - base) * 2 > slots.size())
            rebuild(stack.size() - base);
        else
            place(stack.size() - 1, hash);
    }

    static constexpr std::size_t none = static_cast<std::size_t>(-1);

private:
    struct Slot
    {
        std::size_t position = none;
        std::uint64_t hash = 0;
    };

    const std::vector<Json::Member>& stack;
    std::size_t base;
    std::vector<Slot> slots;

    void place(std::size_t position, std::uint64_t hash)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = slotBits(hash) & mask;
        while (slots[slot].position != none)
            slot = (slot + 1) & mask;
        slots[slot] = {position, hash};
    }

    void rebuild(std::size_t count)
    {
        std::size_t size = 64;
        while (size < 4 * count)
            size *= 2;
        slots.assign(size, Slot{});
        for (std::size_t i = base; i < stack.size(); ++i)
            place(i, bytesHash(stack[i].first));
    }
};

class Parser
{
public:
    explicit Parser(std::string_view text)
        : p(text.data()), end(text.data() + text.size()), sharing(text.size() >= sharedText)
    {
        makeRoom();
    }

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
    // Whether repeats are looked for; the hashes below are kept only then.
    const bool sharing;

    // Elements and pairs of the containers being read wait on these stacks,
    // with a hash of each, and move into an exactly sized vector when their
    // container closes: one allocation per container instead of a chain of
    // regrowths.
    std::vector<Json> elementStack;
    std::vector<std::uint64_t> elementHashes;
    std::vector<Json::Member> memberStack;
    std::vector<std::uint64_t> memberHashes;
    // The hash of the value read last: of its kind and content, so that equal
    // values have equal hashes whatever their blocks.
    std::uint64_t lastHash = 0;
    JsonRepeats repeats;
    // The bytes of a string with escapes.
    std::string unescaped;

    // Room on the stacks for what the rest of the text can hold; a stack
    // whose storage a container took over gets new room here.
    void makeRoom()
    {
        const auto rest = static_cast<std::size_t>(end - p);
        if (elementStack.capacity() == 0)
        {
            elementStack.reserve(rest < roomyText ? smallRoom : std::min(rest / 2 + 1, maxElementRoom));
            elementHashes.reserve(elementStack.capacity());
        }
        if (memberStack.capacity() == 0)
        {
            memberStack.reserve(rest < roomyText ? smallRoom : std::min(rest / 6 + 1, maxMemberRoom));
            memberHashes.reserve(memberStack.capacity());
        }
    }

    // A container read from `start` up to here, as one read before when it repeats one.
    Json closeContainer(Json container, const char* start)
    {
        if (!sharing || static_cast<std::size_t>(p - start) < sharedContainerBytes)
            return container;
        return repeats.container(std::move(container), lastHash);
    }

    Json closeArray(std::size_t base, const char* start)
    {
        if (sharing)
        {
            std::uint64_t hash = mixHash(static_cast<std::uint64_t>(Json::Kind::Array), elementStack.size() - base);
            for (std::size_t i = base; i < elementHashes.size(); ++i)
                hash = mixHash(hash, elementHashes[i]);
            elementHashes.resize(base);
            lastHash = hash;
        }
        if (elementStack.size() == base)
            return Json::array();
        return closeContainer(JsonBuilder::holding(new JsonArray(takeSince(elementStack, base)), Json::Kind::Array),
                              start);
    }

    Json closeObject(std::size_t base, const char* start)
    {
        if (sharing)
        {
            std::uint64_t hash = mixHash(static_cast<std::uint64_t>(Json::Kind::Object), memberStack.size() - base);
            for (std::size_t i = base; i < memberHashes.size(); ++i)
                hash = mixHash(hash, memberHashes[i]);
            memberHashes.resize(base);
            lastHash = hash;
        }
        if (memberStack.size() == base)
            return Json::object();
        return closeContainer(JsonBuilder::holding(new JsonObject(takeSince(memberStack, base)), Json::Kind::Object),
                              start);
    }

    // The entries pushed since `base`, moved out of the stack shared by all
    // nesting levels. A long run from the bottom takes the stack's storage.
    template <typename Entries>
    Entries takeSince(Entries& stack, std::size_t base)
    {
        if (base == 0 && stack.size() >= takeOverSize)
        {
            Entries taken;
            taken.swap(stack);
            makeRoom();
            return taken;
        }
        Entries taken(std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(base)),
                      std::make_move_iterator(stack.end()));
        stack.resize(base);
        return taken;
    }

    [[noreturn]] static void fail(const char* reason)
    {
        throw JsonError(std::string("invalid JSON: ") + reason);
    }

    static bool isWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    // The high bit of each byte of `bytes` that is neither a blank nor a line
    // feed, the whitespace of the writer's texts.
    static std::uint64_t notBlankOrNewline(std::uint64_t bytes)
    {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Full;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const auto zeroBytes = [](std::uint64_t x) { return ~(((x & lows) + lows) | x) & highs; };
        return ~(zeroBytes(bytes ^ (ones * ' ')) | zeroBytes(bytes ^ (ones * '\n'))) & highs;
    }

    void skipWhitespace()
    {
        // Every whitespace byte is at most a blank; most bytes met here are above it.
        if (p == end || static_cast<unsigned char>(*p) > ' ')
            return;
        // Runs of blanks and line feeds eight bytes at a time; tabs, returns
        // and the last bytes one at a time.
        while (end - p >= 8)
        {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            if (const std::uint64_t stop = notBlankOrNewline(bytes))
            {
                p += std::countr_zero(stop) / 8;
                break;
            }
            p += 8;
        }
        while (p != end && isWhitespace(*p))
            ++p;
    }

    bool spells(std::string_view word) const
    {
        return static_cast<std::size_t>(end - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
    }

    Json scalar(Json value)
    {
        if (sharing)
            lastHash = scalarHash(value);
        return value;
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
        case '"':
        {
            const std::string_view text = readString();
            if (!sharing)
                return JsonBuilder::holding(new JsonString(std::string(text)), Json::Kind::String);
            lastHash = mixHash(static_cast<std::uint64_t>(Json::Kind::String), bytesHash(text));
            return repeats.string(text, lastHash);
        }
        case 't':
            if (spells("true"))
            {
                p += 4;
                return scalar(Json(true));
            }
            break;
        case 'f':
            if (spells("false"))
            {
                p += 5;
                return scalar(Json(false));
            }
            break;
        case 'n':
            if (spells("null"))
            {
                p += 4;
                return scalar(Json());
            }
            break;
        default: break;
        }
        return scalar(readNumber());
    }

    // An element or a member's value: numbers, most of a document, are read
    // here without the full dispatch.
    Json readInner(int level)
    {
        skipWhitespace();
        if (level <= maxDepth && p != end && (isDigit(*p) || *p == '-'))
            return scalar(readNumber());
        return readValue(level);
    }

    Json readArray(int level)
    {
        const char* start = p;
        ++p; // '['
        skipWhitespace();
        const std::size_t base = elementStack.size();
        if (p != end && *p == ']')
        {
            ++p;
            return closeArray(base, start);
        }
        for (;;)
        {
            Json element = readInner(level + 1);
            elementStack.push_back(std::move(element));
            if (sharing)
                elementHashes.push_back(lastHash);
            if (!readSeparator(']', "expected ',' or ']'"))
                break;
        }
        return closeArray(base, start);
    }

    Json readObject(int level)
    {
        const char* start = p;
        ++p; // '{'
        skipWhitespace();
        const std::size_t base = memberStack.size();
        if (p != end && *p == '}')
        {
            ++p;
            return closeObject(base, start);
        }
        std::optional<KeyIndex> index;
        for (;;)
        {
            if (p == end || *p != '"')
                fail("expected a string");
            const std::string_view keyText = readString();
            const std::uint64_t keyHash = sharing || index ? bytesHash(keyText) : 0;
            std::string key(keyText);
            skipWhitespace();
            if (p == end || *p != ':')
                fail("expected ':'");
            ++p;
            Json value = readInner(level + 1);

            // A repeated key keeps its first position and takes the last value.
            std::size_t existing = KeyIndex::none;
            if (index)
            {
                existing = index->find(key, keyHash);
            }
            else
            {
                for (std::size_t i = base; i < memberStack.size(); ++i)
                    if (memberStack[i].first == key)
                    {
                        existing = i;
                        break;
                    }
            }
            if (existing != KeyIndex::none)
            {
                memberStack[existing].second = std::move(value);
                if (sharing)
                    memberHashes[existing] = mixHash(keyHash, lastHash);
            }
            else
            {
                memberStack.emplace_back(std::move(key), std::move(value));
                if (sharing)
                    memberHashes.push_back(mixHash(keyHash, lastHash));
                if (index)
                    index->addLast(keyHash);
                else if (memberStack.size() - base > indexedObjectSize)
                    index.emplace(memberStack, base);
            }

            if (!readSeparator('}', "expected ',' or '}'"))
                break;
        }
        return closeObject(base, start);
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

    // Moves p to the next quote or backslash (or the end), eight bytes at a
    // time where eight remain.
    void skipPlainBytes()
    {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        while (end - p >= 8)
        {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            const std::uint64_t quotes = bytes ^ (ones * '"');
            const std::uint64_t backslashes = bytes ^ (ones * '\\');
            if ((((quotes - ones) & ~quotes) | ((backslashes - ones) & ~backslashes)) & highs)
                break;
            p += 8;
        }
        while (p != end && *p != '"' && *p != '\\')
            ++p;
    }

    // p stands on the opening quote; returns with p after the closing quote.
    // The bytes are the text's own where there is no escape, else `unescaped`.
    std::string_view readString()
    {
        ++p;
        const char* start = p;
        skipPlainBytes();
        if (p == end)
            fail("unterminated string");
        if (*p == '"')
            return std::string_view(start, static_cast<std::size_t>(p++ - start));
        unescaped.assign(start, p);
        for (;;)
        {
            if (p == end)
                fail("unterminated string");
            if (*p == '"')
            {
                ++p;
                return unescaped;
            }
            ++p; // backslash
            if (p == end)
                fail("unterminated escape");
            const char c = *p++;
            switch (c)
            {
            case '"': unescaped.push_back('"'); break;
            case '\\': unescaped.push_back('\\'); break;
            case '/': unescaped.push_back('/'); break;
            case 'b': unescaped.push_back('\b'); break;
            case 'f': unescaped.push_back('\f'); break;
            case 'n': unescaped.push_back('\n'); break;
            case 'r': unescaped.push_back('\r'); break;
            case 't': unescaped.push_back('\t'); break;
            case 'u': appendUtf8(unescaped, readEscapedCode()); break;
            default: fail("bad escape");
            }
            // Copy the run up to the next quote or backslash in one go.
            const char* run = p;
            skipPlainBytes();
            unescaped.append(run, p);
        }
    }

    // The code point of a \u escape (p past the u), a surrogate pair combined.
    std::uint32_t readEscapedCode()
    {
        std::uint32_t code = readHex4();
        if (code >= 0xD800 && code <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u')
        {
            // Combine with a following low surrogate; anything else is
            // left unread and the high surrogate stands alone.
            unsigned low = 0;
            for (int i = 2; i < 6; ++i)
            {
                const int digit = hexValue(p[i]);
                if (digit < 0)
                    return code;
                low = low * 16 + static_cast<unsigned>(digit);
            }
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00);
                p += 6;
            }
        }
        return code;
    }

    static bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

    Json readNumber()
    {
        const char* start = p;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        if (p == end || !isDigit(*p))
            fail("bad number");
        // The digits before and after the point as one integer, while it fits.
        const char* digits = p;
        std::uint64_t mantissa = 0;
        while (p != end && isDigit(*p))
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
        std::size_t digitCount = static_cast<std::size_t>(p - digits);
        bool isFloat = false;
        int exponent = 0;
        if (p != end && *p == '.')
        {
            isFloat = true;
            ++p;
            const char* fraction = p;
            while (p != end && isDigit(*p))
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
            digitCount += static_cast<std::size_t>(p - fraction);
            exponent = -static_cast<int>(std::min<std::ptrdiff_t>(p - fraction, 10000));
        }
        if (p != end && (*p == 'e' || *p == 'E'))
        {
            isFloat = true;
            ++p;
            bool negativeExponent = false;
            if (p != end && (*p == '+' || *p == '-'))
                negativeExponent = *p++ == '-';
            int written = 0;
            while (p != end && isDigit(*p))
                written = std::min(written * 10 + (*p++ - '0'), 100000);
            exponent += negativeExponent ? -written : written;
        }

        if (!isFloat)
        {
            // Up to 18 digits always fit; longer texts are checked digit by digit.
            if (digitCount <= 18)
                return Json(negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa));
            std::int64_t integer = 0;
            const auto result = std::from_chars(start, p, integer);
            if (result.ec == std::errc() && result.ptr == p)
                return Json(integer);
            // Too long for 64 bits: the nearest double instead.
        }
        else if (digitCount <= 19 && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22)
        {
            // The mantissa and the power of ten are exact doubles, and one
            // multiplication or division rounds correctly: the nearest double.
            static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            double value = static_cast<double>(mantissa);
            value = exponent < 0 ? value / powersOfTen[-exponent] : value * powersOfTen[exponent];
            return Json(negative ? -value : value);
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
