#include "model/JsonRepeats.h"

#include <string>
#include <utility>

namespace rv {

namespace {

// Same kind and the same content, element by element and key by key in
// order, numbers bit for bit: values that write the same text.
bool sameContent(const Json& a, const Json& b)
{
    if (a.kind() != b.kind())
        return false;
    if (JsonBuilder::wordOf(a) == JsonBuilder::wordOf(b))
        return true;
    switch (a.kind())
    {
    case Json::Kind::String: return a.asString() == b.asString();
    case Json::Kind::Array:
    {
        const auto& x = a.asArray();
        const auto& y = b.asArray();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!sameContent(x[i], y[i]))
                return false;
        return true;
    }
    case Json::Kind::Object:
    {
        const auto& x = a.asObject();
        const auto& y = b.asObject();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].first != y[i].first || !sameContent(x[i].second, y[i].second))
                return false;
        return true;
    }
    default: return false;
    }
}

Json share(Json::Block* block, Json::Kind kind)
{
    JsonBuilder::holdUnshared(block);
    return JsonBuilder::holding(block, kind);
}

Json copyUnshared(const Json& value)
{
    return share(JsonBuilder::blockOf(value), value.kind());
}

void letGo(JsonString* block)
{
    if (block == nullptr)
        return;
    Json held = JsonBuilder::holding(block, Json::Kind::String);
    JsonBuilder::letGoUnshared(held);
}

} // namespace

JsonRepeats::~JsonRepeats()
{
    for (Container& entry : containers)
        JsonBuilder::letGoUnshared(entry.value);
    for (const RecentString& entry : strings)
        letGo(entry.block);
}

Json JsonRepeats::string(std::string_view text, std::uint64_t hash)
{
    if (text.size() > sharedStringBytes)
        return JsonBuilder::holding(new JsonString(std::string(text)), Json::Kind::String);
    RecentString& entry = strings[slotBits(hash) % recentStringSlots];
    if (entry.block != nullptr && entry.hash == hash && entry.block->text == text)
        return share(entry.block, Json::Kind::String);
    letGo(entry.block);
    entry = {new JsonString(std::string(text)), hash};
    return share(entry.block, Json::Kind::String);
}

Json JsonRepeats::container(Json value, std::uint64_t hash)
{
    if (containers.empty())
        containers.resize(64);
    const std::size_t mask = containers.size() - 1;
    for (std::size_t slot = slotBits(hash) & mask;; slot = (slot + 1) & mask)
    {
        Container& entry = containers[slot];
        if (entry.value.kind() == Json::Kind::Null)
        {
            entry = {copyUnshared(value), hash};
            if (++used * 2 > containers.size())
                grow();
            return value;
        }
        if (entry.hash == hash && sameContent(entry.value, value))
            return copyUnshared(entry.value);
    }
}

void JsonRepeats::grow()
{
    std::vector<Container> old(containers.size() * 2);
    old.swap(containers);
    const std::size_t mask = containers.size() - 1;
    for (Container& entry : old)
    {
        if (entry.value.kind() == Json::Kind::Null)
            continue;
        std::size_t slot = slotBits(entry.hash) & mask;
        while (containers[slot].value.kind() != Json::Kind::Null)
            slot = (slot + 1) & mask;
        containers[slot] = std::move(entry);
    }
}

} // namespace rv
