#include "model/Json.h"

#include "model/KeyedEntries.h"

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
