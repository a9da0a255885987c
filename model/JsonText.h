#pragma once

// For the JSON reader only: the text being read, byte by byte. Whitespace,
// strings, numbers and literals, with the error texts users see; the reader
// (JsonParser.cpp) builds values from them. The scans run where most of a
// document's bytes are, so they are inline and look at many bytes at a time.
#include "model/Json.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv {

class JsonText
{
public:
    explicit JsonText(std::string_view text)
        : p(text.data()), end(text.data() + text.size()), endsWithNonDigit(!text.empty() && !isDigit(text.back()))
    {
    }

    [[noreturn]] static void fail(const char* reason);

    static bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

    bool atEnd() const { return p == end; }
    // The byte read next; not at the end.
    char peek() const { return *p; }
    // Whether the byte read next is c (false at the end).
    bool at(char c) const { return p != end && *p == c; }
    // The byte read next, or a zero byte at the end.
    char next() const { return p != end ? *p : '\0'; }
    const char* position() const { return p; }
    std::size_t rest() const { return static_cast<std::size_t>(end - p); }
    void skip(std::size_t bytes) { p += bytes; }

    void skipWhitespace()
    {
        // Every whitespace byte is at most a blank; most bytes met here are
        // above it, and most blanks are single (after the compact form's
        // commas and colons).
        if (p == end || static_cast<unsigned char>(*p) > ' ')
            return;
        if (*p == ' ' && end - p >= 2 && static_cast<unsigned char>(p[1]) > ' ')
            ++p;
        else
            skipBlanks();
    }

    bool spells(std::string_view word) const
    {
        return static_cast<std::size_t>(end - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
    }

    bool startsNumber() const { return p != end && (isDigit(*p) || *p == '-'); }

    // p stands on the opening quote; returns with p after the closing quote.
    // The bytes are the text's own where there is no escape, else held here
    // until the next string is read.
    std::string_view readString()
    {
        ++p;
        const char* start = p;
        skipPlainBytes();
        if (p != end && *p == '"')
            return std::string_view(start, static_cast<std::size_t>(p++ - start));
        return readEscapedString(start);
    }

    // p stands on a number's first byte (a digit or '-', else "bad number").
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
        const auto addDigit = [](std::uint64_t number, int digit) {
            return number * 10 + static_cast<std::uint64_t>(digit);
        };
        readDigits(mantissa, addDigit);
        std::size_t digitCount = static_cast<std::size_t>(p - digits);
        bool isFloat = false;
        int exponent = 0;
        if (p != end && *p == '.')
        {
            isFloat = true;
            ++p;
            const char* fraction = p;
            readDigits(mantissa, addDigit);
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
            readDigits(written, [](int number, int digit) { return std::min(number * 10 + digit, 100000); });
            exponent += negativeExponent ? -written : written;
        }

        if (!isFloat)
        {
            // Up to 18 digits always fit; longer texts are checked digit by digit.
            if (digitCount <= 18)
                return Json(negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa));
            return readLongInteger(start, p);
        }
        if (digitCount <= 19 && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22)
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

private:
    const char* p;
    const char* end;
    // Whether the text's last byte is no digit: a run of digits that starts
    // before the end then stops on a byte of the text, and is read without
    // looking for the end.
    const bool endsWithNonDigit;
    // The bytes of the last string read that had escapes.
    std::string unescaped;

    static bool isWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    // Runs of blanks and line feeds (the whitespace of the writer's texts)
    // many bytes at a time; tabs, returns and the last bytes one at a time.
    void skipBlanks()
    {
#if defined(__SSE2__)
        while (end - p >= 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
            const auto others = ~static_cast<unsigned>(_mm_movemask_epi8(blanks)) & 0xFFFFu;
            if (others != 0)
            {
                p += std::countr_zero(others);
                break;
            }
            p += 16;
        }
#else
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Full;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const auto zeroBytes = [](std::uint64_t x) { return ~(((x & lows) + lows) | x) & highs; };
        while (end - p >= 8)
        {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            if (const std::uint64_t others = ~(zeroBytes(bytes ^ (ones * ' ')) | zeroBytes(bytes ^ (ones * '\n')))
                                             & highs)
            {
                p += std::countr_zero(others) / 8;
                break;
            }
            p += 8;
        }
#endif
        while (p != end && static_cast<unsigned char>(*p) <= ' ' && isWhitespace(*p))
            ++p;
    }

    // Moves p to the next quote or backslash (or the end), many bytes at a
    // time where enough remain.
    void skipPlainBytes()
    {
#if defined(__SSE2__)
        while (end - p >= 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
            if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(stops)))
            {
                p += std::countr_zero(found);
                return;
            }
            p += 16;
        }
#else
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
#endif
        while (p != end && *p != '"' && *p != '\\')
            ++p;
    }

    // The rest of a string from its first backslash (or the end) on.
    std::string_view readEscapedString(const char* start);
    // The code point of a \u escape (p past the u), a surrogate pair combined.
    std::uint32_t readEscapedCode();
    unsigned readHex4();

    // Adds the run of digits from p on to `number`, one decimal place each.
    template <typename Number, typename Add>
    void readDigits(Number& number, Add add)
    {
        if (p == end)
            return;
        if (endsWithNonDigit)
        {
            while (isDigit(*p))
                number = add(number, *p++ - '0');
        }
        else
        {
            while (p != end && isDigit(*p))
                number = add(number, *p++ - '0');
        }
    }

    static Json readLongInteger(const char* start, const char* stop);
    static double readDouble(const char* start, const char* stop);
};

} // namespace rv
