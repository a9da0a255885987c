#include "model/JsonText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace rv {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, std::uint32_t code)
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

// True when the mantissa digits of a number text are all zero.
bool isZeroText(const char* start, const char* stop)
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

} // namespace

void JsonText::fail(const char* reason)
{
    throw JsonError(std::string("invalid JSON: ") + reason);
}

std::string_view JsonText::readEscapedString(const char* start)
{
    if (p == end)
        fail("unterminated string");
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

// Reads the 4 hex digits after "\u"; p stands on the first digit.
unsigned JsonText::readHex4()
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

std::uint32_t JsonText::readEscapedCode()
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

Json JsonText::readLongInteger(const char* start, const char* stop)
{
    std::int64_t integer = 0;
    const auto result = std::from_chars(start, stop, integer);
    if (result.ec == std::errc() && result.ptr == stop)
        return Json(integer);
    // Too long for 64 bits: the nearest double instead.
    return Json(readDouble(start, stop));
}

double JsonText::readDouble(const char* start, const char* stop)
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

} // namespace rv
