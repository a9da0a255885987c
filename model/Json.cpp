#include "model/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace rv {

namespace {

[[noreturn]] void throwKind(const char* what)
{
    throw JsonError(std::string("JSON value is not ") + what);
}

[[noreturn]] void throwBadSubscript()
{
    // The message callers (and stored error texts) already know for an array
    // index out of range.
    throw std::out_of_range("invalid vector subscript");
}

} // namespace

// ---------------------------------------------------------------------------
// Accessors

bool Json::asBool() const
{
    if (const auto* b = std::get_if<bool>(&payload))
        return *b;
    if (const auto* i = std::get_if<std::int64_t>(&payload))
        return *i != 0;
    throwKind("a boolean");
}

std::int64_t Json::asInt() const
{
    if (const auto* i = std::get_if<std::int64_t>(&payload))
        return *i;
    if (const auto* b = std::get_if<bool>(&payload))
        return *b ? 1 : 0;
    if (const auto* d = std::get_if<double>(&payload))
    {
        // Truncation toward zero; a double beyond the 64-bit range saturates at
        // the nearest limit instead of being undefined, and NaN (which has no
        // nearest integer) reads as 0.
        const double x = *d;
        if (std::isnan(x))
            return 0;
        // 2^63 is exactly representable; every double below it truncates into range.
        constexpr double twoTo63 = 9223372036854775808.0;
        if (x >= twoTo63)
            return std::numeric_limits<std::int64_t>::max();
        if (x < -twoTo63)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(x);
    }
    throwKind("a number");
}

double Json::asDouble() const
{
    if (const auto* d = std::get_if<double>(&payload))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&payload))
        return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&payload))
        return *b ? 1.0 : 0.0;
    throwKind("a number");
}

const std::string& Json::asString() const
{
    if (const auto* s = std::get_if<std::string>(&payload))
        return *s;
    throwKind("a string");
}

const Json::Array& Json::asArray() const
{
    if (const auto* a = std::get_if<Array>(&payload))
        return *a;
    throwKind("an array");
}

Json::Array& Json::asArray()
{
    return const_cast<Array&>(std::as_const(*this).asArray());
}

const Json::Object& Json::asObject() const
{
    if (const auto* o = std::get_if<Object>(&payload))
        return *o;
    throwKind("an object");
}

Json::Object& Json::asObject()
{
    return const_cast<Object&>(std::as_const(*this).asObject());
}

// ---------------------------------------------------------------------------
// Object operations

const Json* Json::find(const std::string& key) const
{
    const auto* members = std::get_if<Object>(&payload);
    if (members == nullptr)
        return nullptr;
    for (const auto& [k, v] : *members)
        if (k == key)
            return &v;
    return nullptr;
}

Json* Json::find(const std::string& key)
{
    return const_cast<Json*>(std::as_const(*this).find(key));
}

const Json& Json::at(const std::string& key) const
{
    if (const Json* value = find(key))
        return *value;
    throw JsonError("missing JSON key '" + key + "'");
}

Json& Json::at(const std::string& key)
{
    return const_cast<Json&>(std::as_const(*this).at(key));
}

Json Json::get(const std::string& key, Json fallback) const
{
    if (const Json* value = find(key))
        return *value;
    return fallback;
}

Json& Json::operator[](const std::string& key)
{
    if (std::holds_alternative<std::monostate>(payload))
        payload = Object{};
    auto& members = asObject();
    for (auto& [k, v] : members)
        if (k == key)
            return v;
    members.emplace_back(key, Json());
    return members.back().second;
}

void Json::set(const std::string& key, Json value)
{
    (*this)[key] = std::move(value);
}

void Json::erase(const std::string& key)
{
    auto& members = asObject();
    for (auto it = members.begin(); it != members.end(); ++it)
    {
        if (it->first == key)
        {
            members.erase(it);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Array operations

const Json& Json::at(std::size_t index) const
{
    const auto& elements = asArray();
    if (index >= elements.size())
        throwBadSubscript();
    return elements[index];
}

Json& Json::at(std::size_t index)
{
    return const_cast<Json&>(std::as_const(*this).at(index));
}

void Json::push(Json value)
{
    asArray().push_back(std::move(value));
}

std::size_t Json::size() const
{
    switch (kind())
    {
    case Kind::String: return std::get<std::string>(payload).size();
    case Kind::Array: return std::get<Array>(payload).size();
    case Kind::Object: return std::get<Object>(payload).size();
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Equality

namespace {

bool isNumber(Json::Kind kind)
{
    return kind == Json::Kind::Integer || kind == Json::Kind::Double;
}

} // namespace

bool operator==(const Json& a, const Json& b)
{
    const auto ka = a.kind();
    const auto kb = b.kind();
    if (isNumber(ka) && isNumber(kb))
    {
        if (ka == Json::Kind::Integer && kb == Json::Kind::Integer)
            return a.asInt() == b.asInt();
        return a.asDouble() == b.asDouble();
    }
    if (ka != kb)
        return false;
    switch (ka)
    {
    case Json::Kind::Null: return true;
    case Json::Kind::Boolean: return a.asBool() == b.asBool();
    case Json::Kind::String: return a.asString() == b.asString();
    case Json::Kind::Array: return a.asArray() == b.asArray();
    case Json::Kind::Object:
    {
        const auto& ma = a.asObject();
        if (ma.size() != b.asObject().size())
            return false;
        for (const auto& [key, value] : ma)
        {
            const Json* other = b.find(key);
            if (other == nullptr || !(value == *other))
                return false;
        }
        return true;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Number form

namespace {

// Longest result: sign, 17 digits, "0.000" or a point and "e-324".
constexpr std::size_t shortestBufferSize = 40;

// Writes the number form of x into buffer and returns the end; no allocation,
// because the writer calls it for every double of a document.
char* writeShortest(char* buffer, double x)
{
    auto put = [&buffer](std::string_view text) {
        std::memcpy(buffer, text.data(), text.size());
        return buffer + text.size();
    };
    if (std::isnan(x))
        return put("NaN");
    if (std::isinf(x))
        return put(x > 0 ? "Infinity" : "-Infinity");
    if (x == 0.0)
        return put(std::signbit(x) ? "-0.0" : "0.0");

    // Shortest round-trip digits in scientific form: "d[.ddd]e(+|-)XX".
    char sci[32];
    const auto result = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific);
    char digits[24];
    int n = 0;
    const char* q = sci;
    for (; *q != 'e'; ++q)
        if (*q != '.')
            digits[n++] = *q;
    ++q; // 'e'
    const bool negativeExponent = *q == '-';
    ++q; // sign
    int magnitude = 0;
    std::from_chars(q, result.ptr, magnitude);
    const int exponent = negativeExponent ? -magnitude : magnitude;

    char* out = buffer;
    if (x < 0)
        *out++ = '-';
    if (exponent < -4 || exponent >= 16)
    {
        *out++ = digits[0];
        if (n > 1)
        {
            *out++ = '.';
            std::memcpy(out, digits + 1, static_cast<std::size_t>(n - 1));
            out += n - 1;
        }
        *out++ = 'e';
        *out++ = negativeExponent ? '-' : '+';
        if (magnitude < 10)
            *out++ = '0';
        out = std::to_chars(out, buffer + shortestBufferSize, magnitude).ptr;
    }
    else if (exponent < 0)
    {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        out += n;
    }
    else if (exponent + 1 < n)
    {
        std::memcpy(out, digits, static_cast<std::size_t>(exponent + 1));
        out += exponent + 1;
        *out++ = '.';
        std::memcpy(out, digits + exponent + 1, static_cast<std::size_t>(n - exponent - 1));
        out += n - exponent - 1;
    }
    else
    {
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        out += n;
        for (int i = 0; i < exponent + 1 - n; ++i)
            *out++ = '0';
        *out++ = '.';
        *out++ = '0';
    }
    return out;
}

} // namespace

std::string formatShortest(double x)
{
    char buffer[shortestBufferSize];
    return std::string(buffer, writeShortest(buffer, x));
}

// ---------------------------------------------------------------------------
// Writer

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void writeString(std::string& out, const std::string& text)
{
    out.push_back('"');
    const char* p = text.data();
    const char* end = p + text.size();
    const char* run = p;
    for (; p != end; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p);
        run = p + 1;
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case 0x08: out += "\\b"; break;
        case 0x09: out += "\\t"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0D: out += "\\r"; break;
        default:
            out += "\\u00";
            out.push_back(hexDigits[c >> 4]);
            out.push_back(hexDigits[c & 0xF]);
            break;
        }
    }
    out.append(run, end);
    out.push_back('"');
}

void newline(std::string& out, int indent, int depth)
{
    out.push_back('\n');
    out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

void writeValue(std::string& out, const Json& value, int indent, int depth)
{
    switch (value.kind())
    {
    case Json::Kind::Null: out += "null"; return;
    case Json::Kind::Boolean: out += value.asBool() ? "true" : "false"; return;
    case Json::Kind::Integer:
    {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.asInt());
        out.append(buffer, result.ptr);
        return;
    }
    case Json::Kind::Double:
    {
        char buffer[shortestBufferSize];
        out.append(buffer, writeShortest(buffer, value.asDouble()));
        return;
    }
    case Json::Kind::String: writeString(out, value.asString()); return;
    case Json::Kind::Array:
    {
        const auto& elements = value.asArray();
        out.push_back('[');
        if (elements.empty())
        {
            out.push_back(']');
            return;
        }
        bool first = true;
        for (const auto& element : elements)
        {
            if (!first)
                out.push_back(',');
            if (indent >= 0)
                newline(out, indent, depth + 1);
            else if (!first)
                out.push_back(' ');
            first = false;
            writeValue(out, element, indent, depth + 1);
        }
        if (indent >= 0)
            newline(out, indent, depth);
        out.push_back(']');
        return;
    }
    case Json::Kind::Object:
    {
        const auto& members = value.asObject();
        out.push_back('{');
        if (members.empty())
        {
            out.push_back('}');
            return;
        }
        bool first = true;
        for (const auto& [key, member] : members)
        {
            if (!first)
                out.push_back(',');
            if (indent >= 0)
                newline(out, indent, depth + 1);
            else if (!first)
                out.push_back(' ');
            first = false;
            writeString(out, key);
            out += ": ";
            writeValue(out, member, indent, depth + 1);
        }
        if (indent >= 0)
            newline(out, indent, depth);
        out.push_back('}');
        return;
    }
    }
}

} // namespace

std::string Json::dump(int indent) const
{
    std::string out;
    writeValue(out, *this, indent, 0);
    return out;
}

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
