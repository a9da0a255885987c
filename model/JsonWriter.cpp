// The writer: the exact byte form of every document the program writes.
#include "model/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace rv {

// ---------------------------------------------------------------------------
// Number form

namespace {

// Longest result: sign, 17 digits, "0.000" or a point and "e-324".
constexpr std::size_t shortestBufferSize = 40;

// Writes the number form of x into buffer and returns the end; no allocation,
// because the writer calls it for every double of a document.
char* writeShortest(char* buffer, double x)
{
    // put copies a literal to the start of buffer and returns the position after it; it never
    // moves buffer, so each special value is the whole result.
    auto put = [&buffer](std::string_view text) {
        std::memcpy(buffer, text.data(), text.size());
        return buffer + text.size();
    };
    if (std::isnan(x))
        return put("NaN");
    if (std::isinf(x))
        return put(x > 0 ? "Infinity" : "-Infinity");
    // Both zeros compare equal to 0.0, so signbit tells them apart; the ".0" keeps a zero a double
    // in the text, as for every other finite value below.
    if (x == 0.0)
        return put(std::signbit(x) ? "-0.0" : "0.0");

    // Shortest round-trip digits in scientific form: "d[.ddd]e(+|-)XX".
    char sci[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same double,
    // always with a sign and at least two exponent digits; the sign of x is written separately,
    // hence fabs. For 1234.5 this gives "1.2345e+03".
    const auto result = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific);
    char digits[24];
    int n = 0;
    const char* q = sci;
    // Collects the digits without the point: "1.2345e+03" gives digits "12345", n = 5, and the
    // exponent below is 3.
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
    // Very small or very large values stay scientific: 0.00001 (exponent -5) gives "1e-05", and
    // 1e16 gives "1e+16".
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
        // Pads the exponent to two digits, the same width to_chars uses.
        if (magnitude < 10)
            *out++ = '0';
        out = std::to_chars(out, buffer + shortestBufferSize, magnitude).ptr;
    }
    else if (exponent < 0)
    {
        *out++ = '0';
        *out++ = '.';
        // Writes -exponent - 1 zeros after the point: 0.00123 (exponent -3, digits "123") gives
        // "0." then "00" then "123".
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        out += n;
    }
    else if (exponent + 1 < n)
    {
        // The point falls inside the digits: 1234.5 (exponent 3, n = 5) gives "1234" then "." then
        // "5".
        std::memcpy(out, digits, static_cast<std::size_t>(exponent + 1));
        out += exponent + 1;
        *out++ = '.';
        std::memcpy(out, digits + exponent + 1, static_cast<std::size_t>(n - exponent - 1));
        out += n - exponent - 1;
    }
    else
    {
        // A whole number pads with zeros and ends in ".0": 1500.0 (digits "15", exponent 3) gives
        // "15", "00", ".0".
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

// The same text the writer puts into documents for a double.
std::string formatShortest(double x)
{
    char buffer[shortestBufferSize];
    return std::string(buffer, writeShortest(buffer, x));
}

// ---------------------------------------------------------------------------
// Writer

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Plain bytes are appended in runs, not one by one; bytes from 0x80 on pass unchanged, so UTF-8
// text is written as it is.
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
        // The escaped byte itself is never copied; the next run starts after it.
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
    // indent spaces per level: indent 2 at depth 3 gives six spaces.
    out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

void writeValue(std::string& out, const Json& value, int indent, int depth);

// The brackets and separators of an array or object: with an indent every item
// starts on its own line; compact form separates items with ", ".
template <typename Items, typename WriteItem>
void writeContainer(std::string& out, const Items& items, char open, char close, int indent, int depth,
                    WriteItem writeItem)
{
    out.push_back(open);
    bool first = true;
    for (const auto& item : items)
    {
        if (!first)
            out.push_back(',');
        // A negative indent selects the compact form; indent 0 still puts each item on its own
        // line, with no spaces before it.
        if (indent >= 0)
            newline(out, indent, depth + 1);
        else if (!first)
            out.push_back(' ');
        first = false;
        writeItem(item);
    }
    // An empty container stays "[]" or "{}" on one line even when indented.
    if (indent >= 0 && !items.empty())
        newline(out, indent, depth);
    out.push_back(close);
}

// depth counts enclosing containers and sets only the indentation; items are written one level
// deeper.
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
        writeContainer(out, value.asArray(), '[', ']', indent, depth,
                       [&](const Json& element) { writeValue(out, element, indent, depth + 1); });
        return;
    }
    case Json::Kind::Object:
    {
        writeContainer(out, value.asObject(), '{', '}', indent, depth, [&](const Json::Member& member) {
            writeString(out, member.first);
            out += ": ";
            writeValue(out, member.second, indent, depth + 1);
        });
        return;
    }
    }
}

} // namespace

// The whole value is built in one string, starting at depth 0; dump(-1) of an array of 1 and 2
// gives "[1, 2]".
std::string Json::dump(int indent) const
{
    std::string out;
    writeValue(out, *this, indent, 0);
    return out;
}

} // namespace rv
