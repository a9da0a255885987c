#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rv {

// The JSON library's exception: a message only, no line or column.
class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A JSON value of exactly one of seven kinds. A plain value type: copies are
// deep, moves take the payload, nothing is shared. An object is an ordered list
// of (key, value) pairs searched front to back (first match wins), because the
// writer must reproduce insertion order and most objects hold few keys; code
// that handles all keys of an object of any size goes through an index
// (KeyedEntries) instead of one search per key.
class Json
{
public:
    enum class Kind
    {
        Null,
        Boolean,
        Integer,
        Double,
        String,
        Array,
        Object,
    };

    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    Json() = default; // null
    Json(bool value) : payload(value) {}
    Json(int value) : payload(static_cast<std::int64_t>(value)) {}
    Json(long value) : payload(static_cast<std::int64_t>(value)) {}
    Json(long long value) : payload(static_cast<std::int64_t>(value)) {}
    Json(double value) : payload(value) {}
    Json(const char* text) : payload(std::string(text)) {}
    Json(const std::string& text) : payload(text) {}
    Json(std::string&& text) : payload(std::move(text)) {}
    Json(Array&& elements) : payload(std::move(elements)) {}
    Json(Object&& members) : payload(std::move(members)) {}

    static Json array() { return Json(Array{}); }
    static Json object() { return Json(Object{}); }

    Kind kind() const { return static_cast<Kind>(payload.index()); }

    // Kind-converting accessors; each throws JsonError when the kind does not fit.
    bool asBool() const;               // boolean; integer (non-zero is true)
    std::int64_t asInt() const;        // integer; boolean; double truncated toward zero, saturating
    double asDouble() const;           // double; integer; boolean
    const std::string& asString() const;
    const Array& asArray() const;
    Array& asArray();
    const Object& asObject() const;
    Object& asObject();

    // Object lookups: null when the key is absent or this is not an object.
    const Json* find(const std::string& key) const;
    Json* find(const std::string& key);
    bool has(const std::string& key) const { return find(key) != nullptr; }
    // Throws JsonError "missing JSON key '<key>'".
    const Json& at(const std::string& key) const;
    Json& at(const std::string& key);
    Json get(const std::string& key, Json fallback) const;

    // A null value first becomes an empty object; a missing key is appended
    // with a null value. Any other non-object throws JsonError.
    Json& operator[](const std::string& key);
    Json& operator[](const char* key) { return (*this)[std::string(key)]; }
    // Arrays are indexed with at(), which checks the bounds.
    Json& operator[](std::size_t) = delete;
    void set(const std::string& key, Json value);
    void erase(const std::string& key);

    // Array element; an index at or past the end throws std::out_of_range
    // "invalid vector subscript". A non-array throws JsonError.
    const Json& at(std::size_t index) const;
    Json& at(std::size_t index);
    // Appends to an array; any other kind (null included) throws JsonError.
    void push(Json value);

    // Bytes of a string, elements of an array, pairs of an object, else 0.
    std::size_t size() const;

    // Numbers compare by value (integer 1 equals double 1.0, NaN equals
    // nothing); objects compare regardless of key order.
    friend bool operator==(const Json& a, const Json& b);

    // indent < 0: one line, ", " and ": " separators; indent >= 0: one element
    // per line, indent * depth blanks, "\n" line breaks, no final line break.
    std::string dump(int indent = -1) const;

private:
    // The alternatives follow the order of Kind.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> payload;
};

// Reads one JSON value (a leading UTF-8 byte-order mark is skipped). Throws
// JsonError "invalid JSON: <reason>"; nothing is returned on an error.
Json parseJson(std::string_view text);

// A double as the writer prints it: shortest round-trip digits, always with a
// point or an exponent ("2.0", "0.0001", "1e-05", "1.5e+16"); "NaN",
// "Infinity", "-Infinity" for the non-finite values.
std::string formatShortest(double x);

} // namespace rv
