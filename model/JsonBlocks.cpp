#include "model/JsonBlocks.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RV_POISON_BLOCK(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define RV_UNPOISON_BLOCK(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define RV_POISON_BLOCK(address, size) ((void)(address), (void)(size))
#define RV_UNPOISON_BLOCK(address, size) ((void)(address), (void)(size))
#endif

namespace rv {

namespace {

JsonSlab* slabOf(void* memory, std::size_t slabOffset)
{
    return reinterpret_cast<JsonSlab*>(static_cast<char*>(memory) - slabOffset * 8);
}

// Mapped slabs whose blocks have all gone, kept for the next large text. A
// document read again, as a host restoring the same state does, then writes
// into pages the process has already instead of faulting in fresh ones, as
// the heap's blocks come back from the C allocator's free lists. Their pages
// are handed back lazily: the system takes them when it runs short of memory,
// and a slab it took is faulted in afresh when it is made again. At most 32
// slabs (64 MiB) are kept, whatever the texts read.
class SlabShelf
{
public:
    // A kept slab, or null.
    void* take() noexcept
    {
        const std::lock_guard<std::mutex> hold(lock);
        return kept == 0 ? nullptr : slabs[--kept];
    }

    // False where the shelf is full: the slab is the caller's to unmap.
    bool put(void* slab) noexcept
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (kept == slabs.size())
            return false;
        slabs[kept++] = slab;
        return true;
    }

private:
    std::mutex lock;
    std::array<void*, 32> slabs{};
    std::size_t kept = 0;
};

// Never destroyed: a value kept past the end of main may still let go of its slab.
static_assert(std::is_trivially_destructible_v<SlabShelf>);
constinit SlabShelf shelf;

void letGoOfSlab(JsonSlab* slab, std::size_t count) noexcept
{
    if (slab->live.fetch_sub(count, std::memory_order_acq_rel) == count)
    {
        const std::size_t mappedBytes = slab->mappedBytes;
        slab->~JsonSlab();
        if (mappedBytes == 0)
        {
            ::operator delete(static_cast<void*>(slab));
            return;
        }
#if defined(__linux__)
        // Its blocks were poisoned as they went; the memory may be mapped again.
        RV_UNPOISON_BLOCK(static_cast<void*>(slab), mappedBytes);
#if defined(MADV_FREE)
        madvise(static_cast<void*>(slab), mappedBytes, MADV_FREE);
#endif
        if (!shelf.put(static_cast<void*>(slab)))
            munmap(static_cast<void*>(slab), mappedBytes);
#endif
    }
}

// Memory of `bytes` (a multiple of `alignment`, a large page's size) at an
// address that is a multiple of `alignment`, in large pages where the system
// gives them; null where it cannot be had.
void* mapAligned(std::size_t bytes, std::size_t alignment) noexcept
{
#if defined(__linux__)
    const std::size_t span = bytes + alignment;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + alignment - 1) & ~(alignment - 1);
    const std::size_t head = aligned - start;
    if (head != 0)
        munmap(mapped, head);
    if (const std::size_t tail = span - head - bytes; tail != 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
#else
    static_cast<void>(bytes);
    static_cast<void>(alignment);
    return nullptr;
#endif
}

// A mapped slab of `bytes`: a kept one where there is one.
void* mapSlab(std::size_t bytes) noexcept
{
    if (void* kept = shelf.take())
        return kept;
    return mapAligned(bytes, bytes);
}

// The element room given back last, kept for the next large text. Unlike a
// kept slab's, its pages are not handed back lazily: they are small pages,
// and a small page written again after that costs about what its fault did.
constinit std::atomic<void*> keptElementRoom{nullptr};

} // namespace

void* takeElementRoom() noexcept
{
    if (void* kept = keptElementRoom.exchange(nullptr, std::memory_order_acquire))
        return kept;
#if defined(__linux__)
    void* mapped = mmap(nullptr, elementRoomBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
#else
    return nullptr;
#endif
}

void giveBackElementRoom(void* room, bool keep) noexcept
{
    void* none = nullptr;
    if (keep
        && keptElementRoom.compare_exchange_strong(none, room, std::memory_order_release, std::memory_order_relaxed))
        return;
#if defined(__linux__)
    munmap(room, elementRoomBytes);
#endif
}

void adviseLargePages(void* memory, std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Below this, a large page or two would be all the advice could give.
    constexpr std::size_t several = std::size_t{4} << 20;
    if (bytes < several)
        return;
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = (start + bytes) & ~(page - 1);
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    static_cast<void>(memory);
    static_cast<void>(bytes);
#endif
}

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
    // The bytes every block has: a larger block's last ones may be the next block's.
    RV_POISON_BLOCK(memory, 24);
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
    for (Spare* list : spares)
        while (list != nullptr)
        {
            Spare* spare = list;
            list = spare->next;
            const std::uint32_t offset = spare->slabOffset;
            spare->~Spare();
            releaseJsonBlock(spare, offset);
        }
}

void JsonBlockStore::keep(void* memory, std::uint32_t slabOffset, std::size_t size) noexcept
{
    Spare*& list = spares[(size - smallestBlock) / 8];
    list = new (memory) Spare{list, slabOffset};
}

void JsonBlockStore::recycle(Json& value) noexcept
{
    const Json::Kind kind = value.kind();
    if (kind < Json::Kind::String)
        return;
    Json::Block* block = JsonBuilder::blockOf(value);
    // Blocks made elsewhere (the shared empty array and object) may be seen
    // by other threads: let go of as any value does.
    if (block->slabOffset() == 0)
    {
        value = Json();
        return;
    }
    if (block->holders.load(std::memory_order_relaxed) > 1)
    {
        JsonBuilder::letGoUnshared(value);
        return;
    }
    const auto offset = static_cast<std::uint32_t>(block->slabOffset());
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
    static_assert(sizeof(JsonObject) == smallestBlock && sizeof(Json::Member) % 8 == 0);
    if (members > slabMembers)
    {
        JsonObject* block = make<JsonObject>();
        block->members.reserve(members);
        return block;
    }
    const std::size_t bytes = sizeof(JsonObject) + members * sizeof(Json::Member);
    if (static_cast<std::size_t>(limit - next) < bytes)
        startSlab(bytes);
    // Counted as one block: the slab's count bounds the blocks, not their bytes.
    auto* block = new (next) JsonObject();
    block->members.borrowRoom(reinterpret_cast<Json::Member*>(next + sizeof(JsonObject)), members);
    block->setSlabOffset(static_cast<std::size_t>(next - slabStart) / 8);
    next += bytes;
    ++made;
    return block;
}

JsonBlockStore::JsonBlockStore(std::size_t textBytes)
    // Blocks take about as many bytes as the text where it holds many small
    // strings and objects, far fewer elsewhere.
    : nextSlabBytes(textBytes + 512), mapped(textBytes >= mappedText)
{
}

void JsonBlockStore::startSlab(std::size_t need)
{
    retire();
    // The first slabs are allocated as any: a large page is worth its
    // memory only where the blocks fill many of them, and its last one's
    // bytes not used yet count as used.
    void* memory = mapped && allocatedBytes >= allocatedBeforeMapped ? mapSlab(mappedSlab) : nullptr;
    const bool isMapped = memory != nullptr;
    const std::size_t header = (sizeof(JsonSlab) + 7) & ~std::size_t{7};
    // An object of many members may need more than a small text's first slab.
    const std::size_t bytes = isMapped
                                  ? mappedSlab
                                  : std::max(std::clamp<std::size_t>(nextSlabBytes, 1024, largestSlab), header + need)
                                        & ~std::size_t{7};
    if (!isMapped)
    {
        memory = ::operator new(bytes);
        allocatedBytes += bytes;
    }
    // Each slab after the first is twice the last, up to the largest: a small
    // text whose blocks outgrow its first slab holds a few kilobytes more, not
    // a slab as large as a large text's.
    nextSlabBytes = std::min(bytes * 2, largestSlab);
    // Counted as full, so that no release can free it while blocks are made in it.
    capacity = bytes / smallestBlock;
    auto* slab = new (memory) JsonSlab{capacity, isMapped ? bytes : 0};
    slabStart = static_cast<char*>(memory);
    next = slabStart + header;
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
