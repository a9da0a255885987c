#pragma once

// The out-of-line parts of rv::Json, for the JSON library's own files only.
#include "model/Json.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace rv {

// Short strings (names, labels) fit a std::string's own buffer; their bytes
// are copied in a few fixed-size moves instead of a call (copyShortBytes).
constexpr std::size_t shortString = 15;

// Makes `target` hold these bytes: a string made as std::string(shortString, '\0')
// when they are short, else any string.
[[gnu::always_inline]] inline void setBytes(std::string& target, std::string_view bytes)
{
    if (bytes.size() <= shortString && target.size() == shortString)
    {
        copyShortBytes(target.data(), bytes.data(), bytes.size());
        target.resize(bytes.size());
    }
    else
    {
        target.assign(bytes);
    }
}

struct JsonString : Json::Block
{
    explicit JsonString(std::string text) : text(std::move(text)) {}
    explicit JsonString(std::string_view bytes) : text(bytes.size() <= shortString ? shortString : 0, '\0')
    {
        setBytes(text, bytes);
    }
    std::string text;
};

struct JsonArray : Json::Block
{
    JsonArray() = default;
    explicit JsonArray(Json::Array elements) : elements(std::move(elements)) {}
    template <typename Iterator>
    JsonArray(Iterator first, Iterator last) : elements(first, last)
    {
    }
    Json::Array elements;
};

struct JsonObject : Json::Block
{
    JsonObject() = default;
    explicit JsonObject(Json::Object members) : members(std::move(members)) {}
    template <typename Iterator>
    JsonObject(Iterator first, Iterator last) : members(first, last)
    {
    }
    Json::Object members;
};

// The reader's blocks: made one after another in slabs, a few hundred
// kilobytes each, instead of one allocation each. A text of several megabytes
// whose blocks take more than 8 MiB has its later slabs mapped from
// the system, 2 MiB each in large pages where it has them: their memory comes
// with one page fault per 2 MiB instead of one per 4 KiB. A slab counts the
// blocks in it that are still held, and goes when the last of them goes,
// whichever thread lets it go. Once the reader is done, a block's memory is
// never made again: a document read and then let go returns all of it (its
// last mapped slabs are kept for the next large text), and a value kept from
// a document keeps its slab.
struct JsonSlab
{
    // The blocks still held, plus the room the reader has not used while it
    // still makes blocks here.
    std::atomic<std::size_t> live;
    // The bytes of a slab mapped from the system, else 0 (an allocation).
    std::size_t mappedBytes = 0;
    // Blocks follow, each at a multiple of 8 bytes.
};

// Frees the memory of a block, destroyed already, whose slabOffset was this.
void releaseJsonBlock(void* memory, std::size_t slabOffset) noexcept;

// Room of elementRoomBytes mapped from the system, where the reader of a large
// text keeps the elements of the arrays it reads until they close: the room
// the last reading gave back where it is kept, its pages then written again
// without faults; null where no mapping can be had. One room is kept, at
// most 4 MiB of which as many pages as a reading touched. A room given back
// with `keep` false (one that filled: its elements went on to a vector that
// may hold hundreds of megabytes) goes back to the system at once.
constexpr std::size_t elementRoomBytes = std::size_t{4} << 20;
void* takeElementRoom() noexcept;
void giveBackElementRoom(void* room, bool keep) noexcept;

// Asks for the whole pages of `bytes` at `memory`, an allocation of several
// megabytes not written yet beyond its start, to come in large pages where
// the system gives them. Smaller ones are left as they are.
void adviseLargePages(void* memory, std::size_t bytes) noexcept;

// The memory of the blocks of a value being destroyed: those of one slab,
// most of a document, go from its count at once.
class JsonBlockReleases
{
public:
    JsonBlockReleases() = default;
    JsonBlockReleases(const JsonBlockReleases&) = delete;
    JsonBlockReleases& operator=(const JsonBlockReleases&) = delete;
    ~JsonBlockReleases() { flush(); }

    // A block destroyed already, whose slabOffset was this.
    void add(void* memory, std::size_t slabOffset) noexcept;

private:
    JsonSlab* slab = nullptr;
    std::size_t count = 0;

    void flush() noexcept;
};

// Makes the blocks of one reading. Not for sharing between threads: the
// reader's own. Blocks of what the reader reads twice and keeps once are
// recycled here and made again in the same memory.
class JsonBlockStore
{
public:
    // Room for the blocks of a text of this many bytes.
    explicit JsonBlockStore(std::size_t textBytes);
    JsonBlockStore(const JsonBlockStore&) = delete;
    JsonBlockStore& operator=(const JsonBlockStore&) = delete;
    ~JsonBlockStore();

    // A block made from these arguments, held once.
    template <typename BlockType, typename... Arguments>
    BlockType* make(Arguments&&... arguments)
    {
        Spare*& list = sparesOf<sizeof(BlockType)>();
        if (list != nullptr)
        {
            Spare* spare = list;
            list = spare->next;
            const std::uint32_t offset = spare->slabOffset;
            BlockType* block;
            try
            {
                block = new (static_cast<void*>(spare)) BlockType(std::forward<Arguments>(arguments)...);
            }
            catch (...)
            {
                list = new (static_cast<void*>(spare)) Spare{list, offset};
                throw;
            }
            block->setSlabOffset(offset);
            return block;
        }
        if (static_cast<std::size_t>(limit - next) < sizeof(BlockType))
            startSlab(sizeof(BlockType));
        auto* block = new (next) BlockType(std::forward<Arguments>(arguments)...);
        block->setSlabOffset(static_cast<std::size_t>(next - slabStart) / 8);
        next += sizeof(BlockType);
        ++made;
        return block;
    }

    // An object block with room for `members` members: right after it in
    // the slab for an object of a few, else an allocation of its own.
    JsonObject* makeObject(std::size_t members);

    // Lets go of a value of this reading (left null): blocks that nothing
    // else holds are destroyed and their memory kept for the next blocks made.
    // Only for values no other thread can see yet.
    void recycle(Json& value) noexcept;

private:
    // The sizes of blocks: objects, arrays, strings.
    static constexpr std::size_t smallestBlock = 24;
    static constexpr std::size_t largestBlock = 40;
    // Objects of up to this many members keep them in the slab.
    static constexpr std::size_t slabMembers = 64;
    // Slabs allocated: their largest size.
    static constexpr std::size_t largestSlab = std::size_t{256} << 10;
    // Texts from this size on have their blocks in mapped slabs of this size
    // (a block's offset in 8-byte words must fit its 24 bits).
    static constexpr std::size_t mappedText = std::size_t{4} << 20;
    static constexpr std::size_t mappedSlab = std::size_t{2} << 20;
    // Slabs are mapped once those allocated hold this many bytes.
    static constexpr std::size_t allocatedBeforeMapped = std::size_t{8} << 20;

    // The memory of a recycled block, until it is made again.
    struct Spare
    {
        Spare* next;
        std::uint32_t slabOffset;
    };

    char* slabStart = nullptr;
    char* next = nullptr;
    char* limit = nullptr;
    std::size_t capacity = 0; // blocks the current slab's count began with
    std::size_t made = 0;     // blocks made in it
    std::size_t nextSlabBytes;
    bool mapped = false;            // later slabs mapped from the system
    std::size_t allocatedBytes = 0; // of the slabs allocated
    // Recycled blocks by size: 24, 32 and 40 bytes.
    Spare* spares[3] = {};

    template <std::size_t size>
    Spare*& sparesOf()
    {
        static_assert(size % 8 == 0 && size >= smallestBlock && size <= largestBlock && size >= sizeof(Spare));
        return spares[(size - smallestBlock) / 8];
    }

    // A new slab with room for at least `need` bytes of blocks.
    void startSlab(std::size_t need);
    void retire() noexcept;
    void keep(void* memory, std::uint32_t slabOffset, std::size_t size) noexcept;
};

// What the reader needs below the public interface: values made from blocks
// it has made or found, and a value's payload word (two values of one kind
// with the same word hold the same block or scalar).
class JsonBuilder
{
public:
    // Takes over one hold of the block.
    static Json holding(Json::Block* block, Json::Kind kind) { return Json(block, kind); }
    static Json::Block* blockOf(const Json& value) { return value.block(); }
    static std::uint64_t wordOf(const Json& value) { return value.word; }
    // Leaves the value null without letting go of its block.
    static void forget(Json& value) { value.type = Json::Kind::Null; }

    // Hold counts of blocks that no other thread can see yet (the reader's
    // own, before it returns) change without atomic instructions.
    static void holdUnshared(Json::Block* block)
    {
        block->holders.store(block->holders.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    // Lets go of a value's block (freeing it when nothing else holds it) and
    // leaves the value null.
    static void letGoUnshared(Json& value)
    {
        if (value.isHeld())
        {
            Json::Block* block = value.block();
            const std::uint32_t holders = block->holders.load(std::memory_order_relaxed) - 1;
            block->holders.store(holders, std::memory_order_relaxed);
            if (holders == 0)
                value.destroy();
        }
        value.type = Json::Kind::Null;
    }
};

} // namespace rv
