#pragma once

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace rv {

// Copies up to 16 bytes in a few fixed-size moves (overlapping where the size
// falls between) instead of a call: short keys and names are most of what a
// reader copies.
[[gnu::always_inline]] inline void copyShortBytes(char* to, const char* from, std::size_t size) noexcept
{
    const auto move = [](char* target, const char* source, auto width) {
        decltype(width) value;
        std::memcpy(&value, source, sizeof value);
        std::memcpy(target, &value, sizeof value);
    };
    if (size >= 8)
    {
        move(to, from, std::uint64_t{});
        move(to + size - 8, from + size - 8, std::uint64_t{});
    }
    else if (size >= 4)
    {
        move(to, from, std::uint32_t{});
        move(to + size - 4, from + size - 4, std::uint32_t{});
    }
    else if (size > 0)
    {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

// The key of an object's member: 16 bytes. Keys of up to 15 bytes, nearly
// all a document holds, are kept in place, so that a member takes 32 bytes
// and reading, comparing or copying its key touches no other memory; a longer
// key has an allocation of its own. Reads as a std::string_view, and converts
// to a std::string where one is needed.
class JsonKey
{
public:
    static constexpr std::size_t inPlace = 15;

    JsonKey() noexcept { setShortSize(0); }
    JsonKey(std::string_view text) { assign(text); }
    JsonKey(const std::string& text) : JsonKey(std::string_view(text)) {}
    JsonKey(const char* text) : JsonKey(std::string_view(text)) {}
    // For bytes followed in memory by at least 16 - size more readable bytes
    // (a key inside the text being read): a short key is made from one read
    // of 16 bytes, its last bytes cleared, and written in two words.
    struct Readable16
    {
    };
    JsonKey(std::string_view text, Readable16)
    {
        const std::size_t size = text.size();
        if (size > inPlace)
        {
            assign(text);
            return;
        }
        std::uint64_t low, high;
        std::memcpy(&low, text.data(), 8);
        std::memcpy(&high, text.data() + 8, 8);
        if (size >= 8)
        {
            high &= (std::uint64_t{1} << (8 * (size - 8))) - 1;
        }
        else
        {
            low &= (std::uint64_t{1} << (8 * size)) - 1;
            high = 0;
        }
        high |= static_cast<std::uint64_t>(inPlace - size) << 56;
        std::memcpy(bytes, &low, 8);
        std::memcpy(bytes + 8, &high, 8);
    }
    JsonKey(const JsonKey& other)
    {
        if (other.isShort())
            std::memcpy(bytes, other.bytes, sizeof bytes);
        else
            assign(other.view());
    }
    JsonKey(JsonKey&& other) noexcept
    {
        std::memcpy(bytes, other.bytes, sizeof bytes);
        other.setShortSize(0);
    }
    JsonKey& operator=(const JsonKey& other)
    {
        if (this != &other)
        {
            JsonKey copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    JsonKey& operator=(JsonKey&& other) noexcept
    {
        if (this != &other)
        {
            release();
            std::memcpy(bytes, other.bytes, sizeof bytes);
            other.setShortSize(0);
        }
        return *this;
    }
    ~JsonKey() { release(); }

    std::size_t size() const noexcept { return isShort() ? inPlace - tag() : longSize(); }
    bool empty() const noexcept { return size() == 0; }
    const char* data() const noexcept { return isShort() ? bytes : longBytes(); }
    std::string_view view() const noexcept { return {data(), size()}; }
    std::string str() const { return std::string(view()); }

    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    friend bool operator==(const JsonKey& a, const JsonKey& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const JsonKey& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const JsonKey& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const JsonKey& a, const char* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const JsonKey& a, const JsonKey& b) noexcept
    {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const JsonKey& a, std::string_view b) noexcept { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const JsonKey& a, const std::string& b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const JsonKey& a, const char* b) noexcept
    {
        return a.view() <=> std::string_view(b);
    }
    friend std::string operator+(const std::string& a, const JsonKey& b) { return a + std::string(b.view()); }
    friend std::string operator+(const JsonKey& a, const std::string& b) { return std::string(a.view()) + b; }
    friend std::string operator+(const char* a, const JsonKey& b) { return a + std::string(b.view()); }
    friend std::string operator+(const JsonKey& a, const char* b) { return std::string(a.view()) + b; }
    friend std::ostream& operator<<(std::ostream& out, const JsonKey& key) { return out << key.view(); }

private:
    static_assert(std::endian::native == std::endian::little, "a long key's size shares its last byte with the tag");
    // The last byte: for a key in place, 15 minus its size (so that one of
    // 15 bytes ends in a zero); for a longer key, longTag, the first 8 bytes
    // then hold its address and the next 7 its size.
    static constexpr unsigned char longTag = 0x80;
    static constexpr std::uint64_t sizeMask = (std::uint64_t{1} << 56) - 1;
    char bytes[16];

    unsigned char tag() const noexcept { return static_cast<unsigned char>(bytes[15]); }
    bool isShort() const noexcept { return tag() <= inPlace; }
    void setShortSize(std::size_t size) noexcept { bytes[15] = static_cast<char>(inPlace - size); }
    char* longBytes() const noexcept
    {
        char* address;
        std::memcpy(&address, bytes, sizeof address);
        return address;
    }
    std::size_t longSize() const noexcept
    {
        std::uint64_t word;
        std::memcpy(&word, bytes + 8, sizeof word);
        return static_cast<std::size_t>(word & sizeMask);
    }
    void assign(std::string_view text)
    {
        if (text.size() <= inPlace)
        {
            copyShortBytes(bytes, text.data(), text.size());
            setShortSize(text.size());
            return;
        }
        char* address = new char[text.size()];
        std::memcpy(address, text.data(), text.size());
        const std::uint64_t word = static_cast<std::uint64_t>(text.size()) | (std::uint64_t{longTag} << 56);
        std::memcpy(bytes, &address, sizeof address);
        std::memcpy(bytes + 8, &word, sizeof word);
    }
    void release() noexcept
    {
        if (!isShort())
            delete[] longBytes();
    }
};

} // namespace rv

template <>
struct std::hash<rv::JsonKey>
{
    std::size_t operator()(const rv::JsonKey& key) const noexcept { return std::hash<std::string_view>{}(key.view()); }
};
