#include "model/Json.h"

#include "model/JsonBlocks.h"
#include "model/KeyedEntries.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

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
// Construction and blocks

namespace {

// The empty array and object that Json::array() and Json::object() share: made
// once, held forever, and copied like any held block before they change.
template <typename Block>
Json::Block* emptyBlock()
{
    static Block* const block = new Block();
    block->holders.fetch_add(1, std::memory_order_relaxed);
    return block;
}

// Objects built from more pairs than this find repeated keys through an
// index, so that building one of any size takes linear time.
constexpr std::size_t indexedBuildSize = 16;

JsonString* stringBlock(std::uint64_t word)
{
    return reinterpret_cast<JsonString*>(static_cast<std::uintptr_t>(word));
}

} // namespace

Json::Json(const char* text) : Json(std::string(text)) {}
Json::Json(const std::string& text) : Json(std::string(text)) {}
Json::Json(std::string&& text) : Json(new JsonString(std::move(text)), Kind::String) {}
Json::Json(Array&& elements) : Json(new JsonArray(std::move(elements)), Kind::Array) {}
Json::Json(Object&& members) : Json(new JsonObject(std::move(members)), Kind::Object) {}

Json::Json(std::vector<std::pair<std::string, Json>>&& members) : Json(new JsonObject(), Kind::Object)
{
    // Taken whole: the caller's vector is left empty, as a move leaves it.
    std::vector<std::pair<std::string, Json>> taken = std::move(members);
    Object& own = static_cast<JsonObject*>(block())->members;
    if (taken.size() > indexedBuildSize)
    {
        KeyedEntries<Object> index(own, taken.size());
        for (auto& [key, value] : taken)
            index.set(key, std::move(value));
        return;
    }
    own.reserve(taken.size());
    for (auto& [key, value] : taken)
    {
        const auto same = std::find_if(own.begin(), own.end(), [&key](const Member& m) { return m.first == key; });
        if (same != own.end())
            same->second = std::move(value);
        else
            own.emplace_back(JsonKey(key), std::move(value));
    }
}

Json Json::array()
{
    return Json(emptyBlock<JsonArray>(), Kind::Array);
}

Json Json::object()
{
    return Json(emptyBlock<JsonObject>(), Kind::Object);
}

void Json::destroy() noexcept
{
    JsonBlockReleases releases;
    destroyBlock(block(), type, releases);
}

void Json::destroyBlock(Block* held, Kind kind, JsonBlockReleases& releases) noexcept
{
    const std::size_t slabOffset = held->slabOffset();
    // The elements this block alone held go first, their memory with this
    // one's; the vector then holds null values only.
    const auto letGoOf = [&releases](Json& element) {
        if (!element.isHeld())
            return;
        if (element.block()->holders.load(std::memory_order_acquire) == 1
            || element.block()->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroyBlock(element.block(), element.type, releases);
        element.type = Kind::Null;
    };
    switch (kind)
    {
    case Kind::String: static_cast<JsonString*>(held)->~JsonString(); break;
    case Kind::Array:
    {
        auto* array = static_cast<JsonArray*>(held);
        for (Json& element : array->elements)
            letGoOf(element);
        array->~JsonArray();
        break;
    }
    case Kind::Object:
    {
        auto* object = static_cast<JsonObject*>(held);
        object->members.clearEach(letGoOf);
        object->~JsonObject();
        break;
    }
    default: return;
    }
    releases.add(held, slabOffset);
}

Json::Array& Json::ownArray()
{
    auto* held = static_cast<JsonArray*>(block());
    if (held->holders.load(std::memory_order_acquire) == 1)
        return held->elements;
    auto* own = new JsonArray(held->elements);
    *this = Json(own, Kind::Array);
    return own->elements;
}

Json::Object& Json::ownObject()
{
    auto* held = static_cast<JsonObject*>(block());
    if (held->holders.load(std::memory_order_acquire) == 1)
        return held->members;
    auto* own = new JsonObject(held->members);
    *this = Json(own, Kind::Object);
    return own->members;
}

// The block is this value's own (it has just been made so), and no other
// value can come to hold it while this one lives: marking it is no race.
Json::Array& Json::exposedArray()
{
    Array& elements = ownArray();
    block()->exposed.store(true, std::memory_order_relaxed);
    return elements;
}

Json::Object& Json::exposedObject()
{
    Object& members = ownObject();
    block()->exposed.store(true, std::memory_order_relaxed);
    return members;
}

void Json::copyExposed()
{
    // This value is being made as a copy of the one holding the block, whose
    // array or object it copies in turn: its elements, when exposed too, copy theirs.
    if (type == Kind::Array)
        word = reinterpret_cast<std::uintptr_t>(new JsonArray(static_cast<const JsonArray*>(block())->elements));
    else
        word = reinterpret_cast<std::uintptr_t>(new JsonObject(static_cast<const JsonObject*>(block())->members));
}

// ---------------------------------------------------------------------------
// Accessors

bool Json::asBool() const
{
    if (type == Kind::Boolean || type == Kind::Integer)
        return word != 0;
    throwKind("a boolean");
}

std::int64_t Json::asInt() const
{
    if (type == Kind::Integer || type == Kind::Boolean)
        return static_cast<std::int64_t>(word);
    if (type == Kind::Double)
    {
        // Truncation toward zero; a double beyond the 64-bit range saturates at
        // the nearest limit instead of being undefined, and NaN (which has no
        // nearest integer) reads as 0.
        const double x = std::bit_cast<double>(word);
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
    if (type == Kind::Double)
        return std::bit_cast<double>(word);
    if (type == Kind::Integer)
        return static_cast<double>(static_cast<std::int64_t>(word));
    if (type == Kind::Boolean)
        return word != 0 ? 1.0 : 0.0;
    throwKind("a number");
}

const std::string& Json::asString() const
{
    if (type == Kind::String)
        return stringBlock(word)->text;
    throwKind("a string");
}

const Json::Array& Json::asArray() const
{
    if (type == Kind::Array)
        return static_cast<const JsonArray*>(block())->elements;
    throwKind("an array");
}

Json::Array& Json::asArray()
{
    if (type != Kind::Array)
        throwKind("an array");
    return exposedArray();
}

const Json::Object& Json::asObject() const
{
    if (type == Kind::Object)
        return static_cast<const JsonObject*>(block())->members;
    throwKind("an object");
}

Json::Object& Json::asObject()
{
    if (type != Kind::Object)
        throwKind("an object");
    return exposedObject();
}

// ---------------------------------------------------------------------------
// Object operations

const Json* Json::find(std::string_view key) const
{
    if (type != Kind::Object)
        return nullptr;
    for (const auto& [k, v] : static_cast<const JsonObject*>(block())->members)
        if (k == key)
            return &v;
    return nullptr;
}

// The value of the first pair with the key in this value's own object, or
// null (and the object left as it is) when there is none.
Json* Json::findOwn(std::string_view key)
{
    if (type != Kind::Object || std::as_const(*this).find(key) == nullptr)
        return nullptr;
    for (auto& [k, v] : ownObject())
        if (k == key)
            return &v;
    return nullptr;
}

Json* Json::find(std::string_view key)
{
    // A value found this way may be changed at any later time.
    Json* found = findOwn(key);
    if (found != nullptr)
        block()->exposed.store(true, std::memory_order_relaxed);
    return found;
}

const Json& Json::at(std::string_view key) const
{
    if (const Json* value = find(key))
        return *value;
    throw JsonError("missing JSON key '" + std::string(key) + "'");
}

Json& Json::at(std::string_view key)
{
    if (Json* value = find(key))
        return *value;
    throw JsonError("missing JSON key '" + std::string(key) + "'");
}

Json Json::get(std::string_view key, Json fallback) const
{
    if (const Json* value = find(key))
        return *value;
    return fallback;
}

Json& Json::operator[](const std::string& key)
{
    if (type == Kind::Null)
        *this = Json(new JsonObject(), Kind::Object);
    auto& members = asObject();
    for (auto& [k, v] : members)
        if (k == key)
            return v;
    members.emplace_back(key, Json());
    return members.back().second;
}

void Json::set(const std::string& key, Json value)
{
    // operator[]'s rule, without handing out a reference.
    if (type == Kind::Null)
        *this = Json(new JsonObject(), Kind::Object);
    if (type != Kind::Object)
        throwKind("an object");
    if (Json* existing = findOwn(key))
        *existing = std::move(value);
    else
        ownObject().emplace_back(key, std::move(value));
}

void Json::erase(std::string_view key)
{
    if (type != Kind::Object)
        throwKind("an object");
    if (std::as_const(*this).find(key) == nullptr)
        return;
    auto& members = ownObject();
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
    // Checked before the array becomes this value's own: a failed look-up changes nothing.
    std::as_const(*this).at(index);
    return exposedArray()[index];
}

void Json::push(Json value)
{
    if (type != Kind::Array)
        throwKind("an array");
    ownArray().push_back(std::move(value));
}

std::size_t Json::size() const
{
    switch (type)
    {
    case Kind::String: return stringBlock(word)->text.size();
    case Kind::Array: return static_cast<const JsonArray*>(block())->elements.size();
    case Kind::Object: return static_cast<const JsonObject*>(block())->members.size();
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

// Objects up to this size are compared by searching b for each key of a;
// bigger ones through an index of b's keys, so that equality stays linear.
constexpr std::size_t indexedCompareSize = 16;

// Every member of a equals the value of the first member of b with its key.
// (With the sizes compared first, this is equality regardless of key order.)
bool membersFound(const Json::Object& a, const Json& b)
{
    const auto allFound = [&a](const auto& findInB) {
        for (const auto& [key, value] : a)
        {
            const Json* other = findInB(key);
            if (other == nullptr || !(value == *other))
                return false;
        }
        return true;
    };
    const auto& members = b.asObject();
    if (members.size() <= indexedCompareSize)
        return allFound([&b](const std::string& key) { return b.find(key); });
    const KeyedEntries index(members);
    return allFound([&index](const std::string& key) { return index.find(key); });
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
        return ma.size() == b.asObject().size() && membersFound(ma, b);
    }
    default: return false;
    }
}

} // namespace rv
