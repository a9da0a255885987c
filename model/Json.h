#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rv {

class JsonBlockReleases;
struct JsonMember;
class JsonMembers;

// The JSON library's exception: a message only, no line or column.
class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A JSON value of exactly one of seven kinds. A plain value type: copies are
// deep, moves take the payload. An object is an ordered list of (key, value)
// pairs searched front to back (first match wins), because the writer must
// reproduce insertion order and most objects hold few keys; code that handles
// all keys of an object of any size goes through an index (KeyedEntries)
// instead of one search per key.
//
// A value is 16 bytes: the payload word and the kind. Strings, arrays and
// objects live out of line in a block with a count of the values holding it:
// a copy takes one more hold, and whatever changes a held array or object
// first makes it a copy of its own, so that no value ever sees another's
// change. Strings never change once made. The reader of a large text hands
// its equal strings and containers the same block, so that a document that
// repeats itself (a song kept again in every take) costs memory for what it
// holds once.
//
// A reference or pointer into an array or object (asArray, asObject, at, find,
// operator[]) can change it later, behind the hold count's back: the block
// that handed one out is its value's alone from then on, and copies of that
// value copy it instead of holding it. Code that only reads should read
// through const values, which never make a block their own.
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
    // An object's members: (first, second) pairs of a JsonKey and a value,
    // in a vector of our own (model/JsonMembers.h).
    using Member = JsonMember;
    using Object = JsonMembers;

    Json() noexcept = default; // null
    Json(bool value) noexcept : word(value ? 1 : 0), type(Kind::Boolean) {}
    Json(int value) noexcept : Json(static_cast<std::int64_t>(value), Kind::Integer) {}
    Json(long value) noexcept : Json(static_cast<std::int64_t>(value), Kind::Integer) {}
    Json(long long value) noexcept : Json(static_cast<std::int64_t>(value), Kind::Integer) {}
    Json(double value) noexcept : word(std::bit_cast<std::uint64_t>(value)), type(Kind::Double) {}
    Json(const char* text);
    Json(const std::string& text);
    Json(std::string&& text);
    Json(Array&& elements);
    Json(Object&& members);
    // An object of the pairs in their order; a key given again keeps its
    // first place and takes the last value, as in a text read or set() in turn.
    Json(std::vector<std::pair<std::string, Json>>&& members);

    Json(const Json& other) : word(other.word), type(other.type) { hold(); }
    Json(Json&& other) noexcept : word(other.word), type(other.type) { other.type = Kind::Null; }
    Json& operator=(const Json& other)
    {
        // Held first: other may live inside this value.
        Json copy(other);
        return *this = std::move(copy);
    }
    Json& operator=(Json&& other) noexcept
    {
        // Taken first: other may live inside this value.
        const std::uint64_t takenWord = other.word;
        const Kind takenType = other.type;
        other.type = Kind::Null;
        letGo();
        word = takenWord;
        type = takenType;
        return *this;
    }
    ~Json() { letGo(); }

    static Json array();
    static Json object();

    Kind kind() const { return type; }

    // Kind-converting accessors; each throws JsonError when the kind does not fit.
    bool asBool() const;        // boolean; integer (non-zero is true)
    std::int64_t asInt() const; // integer; boolean; double truncated toward zero, saturating
    double asDouble() const;    // double; integer; boolean
    const std::string& asString() const;
    const Array& asArray() const;
    Array& asArray();
    const Object& asObject() const;
    Object& asObject();

    // Object lookups: null when the key is absent or this is not an object.
    const Json* find(std::string_view key) const;
    Json* find(std::string_view key);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // Throws JsonError "missing JSON key '<key>'".
    const Json& at(std::string_view key) const;
    Json& at(std::string_view key);
    Json get(std::string_view key, Json fallback) const;

    // A null value first becomes an empty object; a missing key is appended
    // with a null value. Any other non-object throws JsonError.
    Json& operator[](const std::string& key);
    Json& operator[](const char* key) { return (*this)[std::string(key)]; }
    // Arrays are indexed with at(), which checks the bounds.
    Json& operator[](std::size_t) = delete;
    void set(const std::string& key, Json value);
    void erase(std::string_view key);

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

    // The block behind a string, array or object, shared by the values that hold it.
    struct Block
    {
        std::atomic<std::uint32_t> holders{1};
        // Set for the block's life once it handed out a reference or pointer
        // into its array or object: it is then held by one value only.
        std::atomic<bool> exposed{false};
        // Where the block's memory comes from: 0 for its own allocation, else
        // its distance in 8-byte words from the start of the reader's slab
        // that holds it, in 24 bits (a high byte and a low half).
        std::uint8_t slabOffsetHigh = 0;
        std::uint16_t slabOffsetLow = 0;

        std::size_t slabOffset() const noexcept { return std::size_t{slabOffsetHigh} << 16 | slabOffsetLow; }
        void setSlabOffset(std::size_t words) noexcept
        {
            slabOffsetHigh = static_cast<std::uint8_t>(words >> 16);
            slabOffsetLow = static_cast<std::uint16_t>(words);
        }
    };

private:
    friend class JsonBuilder;

    Json(std::int64_t value, Kind kind) noexcept : word(static_cast<std::uint64_t>(value)), type(kind) {}
    Json(Block* block, Kind kind) noexcept : word(reinterpret_cast<std::uintptr_t>(block)), type(kind) {}

    bool isHeld() const { return type >= Kind::String; }
    Block* block() const { return reinterpret_cast<Block*>(static_cast<std::uintptr_t>(word)); }
    // Called by a copy of another value: holds the block, or copies it when
    // it has handed out references.
    void hold()
    {
        if (isHeld())
        {
            if (!block()->exposed.load(std::memory_order_relaxed))
                block()->holders.fetch_add(1, std::memory_order_relaxed);
            else
                copyExposed();
        }
    }
    void copyExposed();
    void letGo() noexcept
    {
        // A block held only here cannot gain a holder meanwhile (that would
        // need this value), so it goes without an atomic decrement.
        if (isHeld()
            && (block()->holders.load(std::memory_order_acquire) == 1
                || block()->holders.fetch_sub(1, std::memory_order_acq_rel) == 1))
            destroy();
    }
    void destroy() noexcept;
    // Destroys a block no value holds any more, and those of its elements
    // that only it held; their memory goes through `releases`.
    static void destroyBlock(Block* block, Kind kind, JsonBlockReleases& releases) noexcept;
    // This value's own array or object, copied first when another value holds
    // it too; the exposed forms are for references handed out of this value.
    Array& ownArray();
    Object& ownObject();
    Array& exposedArray();
    Object& exposedObject();
    Json* findOwn(std::string_view key);

    // The payload: a boolean (0 or 1), an integer, a double's bits, or a block's address.
    std::uint64_t word = 0;
    Kind type = Kind::Null;
};

// Reads one JSON value (a leading UTF-8 byte-order mark is skipped). Throws
// JsonError "invalid JSON: <reason>"; nothing is returned on an error.
Json parseJson(std::string_view text);

// A double as the writer prints it: shortest round-trip digits, always with a
// point or an exponent ("2.0", "0.0001", "1e-05", "1.5e+16"); "NaN",
// "Infinity", "-Infinity" for the non-finite values.
std::string formatShortest(double x);

} // namespace rv

// The member types, which need Json complete.
#include "model/JsonMembers.h"
