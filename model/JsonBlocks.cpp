#include "model/JsonBlocks.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RV_POISON_BLOCK(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#else
#define RV_POISON_BLOCK(address, size) ((void)(address), (void)(size))
#endif

namespace rv {

namespace {

JsonSlab* slabOf(void* memory, std::size_t slabOffset)
{
    return reinterpret_cast<JsonSlab*>(static_cast<char*>(memory) - slabOffset * 8);
}

void letGoOfSlab(JsonSlab* slab, std::size_t count) noexcept
{
    if (slab->live.fetch_sub(count, std::memory_order_acq_rel) == count)
    {
        slab->~JsonSlab();
        ::operator delete(static_cast<void*>(slab));
    }
}

} // namespace

void releaseJsonBlock(void* memory, std::size_t slabOffset) noexcept
{
    JsonBlockReleases releases;
    releases.add(memory, slabOffset);
}

void JsonBlockReleases::add(void* memory, std::size_t slabOffset) noexcept
{
    if (slabOffset == 0)
    {
        ::operator delete(memory);
        return;
    }
    // A block in a slab is never made again; in a checked build, a value that
    // reads it after it went is caught as it would be with its own allocation.
    RV_POISON_BLOCK(memory, 32);
    JsonSlab* owner = slabOf(memory, slabOffset);
    if (owner != slab)
    {
        flush();
        slab = owner;
    }
    ++count;
}

void JsonBlockReleases::flush() noexcept
{
    if (slab != nullptr)
        letGoOfSlab(slab, count);
    slab = nullptr;
    count = 0;
}

JsonBlockStore::~JsonBlockStore()
{
    retire();
    // Recycled memory not made again: gone from its slab's count.
    for (Spare* list : {smallSpares, largeSpares})
        while (list != nullptr)
        {
            Spare* spare = list;
            list = spare->next;
            const std::uint16_t offset = spare->slabOffset;
            spare->~Spare();
            releaseJsonBlock(spare, offset);
        }
}

void JsonBlockStore::keep(void* memory, std::uint16_t slabOffset, std::size_t size) noexcept
{
    Spare*& spares = size == smallBlock ? smallSpares : largeSpares;
    spares = new (memory) Spare{spares, slabOffset};
}

void JsonBlockStore::recycle(Json& value) noexcept
{
    const Json::Kind kind = value.kind();
    if (kind < Json::Kind::String)
        return;
    Json::Block* block = JsonBuilder::blockOf(value);
    // Blocks made elsewhere (the shared empty array and object) may be seen
    // by other threads: let go of as any value does.
    if (block->slabOffset == 0)
    {
        value = Json();
        return;
    }
    if (block->holders.load(std::memory_order_relaxed) > 1)
    {
        JsonBuilder::letGoUnshared(value);
        return;
    }
    const std::uint16_t offset = block->slabOffset;
    switch (kind)
    {
    case Json::Kind::String:
        static_cast<JsonString*>(block)->~JsonString();
        keep(block, offset, sizeof(JsonString));
        break;
    case Json::Kind::Array:
    {
        auto* array = static_cast<JsonArray*>(block);
        for (Json& element : array->elements)
            recycle(element);
        array->~JsonArray();
        keep(block, offset, sizeof(JsonArray));
        break;
    }
    default:
    {
        auto* object = static_cast<JsonObject*>(block);
        for (Json::Member& member : object->members)
            recycle(member.second);
        object->~JsonObject();
        keep(block, offset, sizeof(JsonObject));
        break;
    }
    }
    JsonBuilder::forget(value);
}

JsonObject* JsonBlockStore::makeObject(std::size_t members)
{
    static_assert(sizeof(JsonObject) == smallBlock && sizeof(Json::Member) % 8 == 0);
    if (members > slabMembers)
    {
        JsonObject* block = make<JsonObject>();
        block->members.reserve(members);
        return block;
    }
    const std::size_t bytes = sizeof(JsonObject) + members * sizeof(Json::Member);
    if (static_cast<std::size_t>(limit - next) < bytes)
        startSlab();
    // Counted as one block: the slab's count bounds the blocks, not their bytes.
    auto* block = new (next) JsonObject();
    block->members.borrowRoom(reinterpret_cast<Json::Member*>(next + sizeof(JsonObject)), members);
    block->slabOffset = static_cast<std::uint16_t>((next - slabStart) / 8);
    next += bytes;
    ++made;
    return block;
}

void JsonBlockStore::startSlab()
{
    retire();
    const std::size_t bytes = std::clamp<std::size_t>(nextSlabBytes, 1024, largestSlab) & ~std::size_t{7};
    nextSlabBytes = largestSlab;
    void* memory = ::operator new(bytes);
    // Counted as full, so that no release can free it while blocks are made in it.
    capacity = bytes / smallBlock;
    auto* slab = new (memory) JsonSlab{capacity};
    slabStart = static_cast<char*>(memory);
    next = slabStart + ((sizeof(JsonSlab) + 7) & ~std::size_t{7});
    limit = slabStart + bytes;
    made = 0;
    static_cast<void>(slab);
}

void JsonBlockStore::retire() noexcept
{
    if (slabStart == nullptr)
        return;
    auto* slab = reinterpret_cast<JsonSlab*>(slabStart);
    slabStart = next = limit = nullptr;
    // The room not used: the count keeps only the blocks made.
    letGoOfSlab(slab, capacity - made);
}

} // namespace rv
