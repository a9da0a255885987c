#pragma once
// Counts the heap a measure program holds: the C allocator's entry points are
// replaced by ones that call glibc's own and add up the usable size of every
// block (operator new, JUCE's heap blocks and C code all come through them).
// Unlike the resident size, the figures leave out code and data pages touched
// for the first time, and they fall when memory is given back.
//
// Include it in exactly one source file of a measure program (it defines the
// allocator's functions). Linux with glibc only.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace heapcount {

inline std::atomic<std::size_t>& inUse()
{
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

inline std::atomic<std::size_t>& peak()
{
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

inline void add(void* block)
{
    if (block == nullptr)
        return;
    const std::size_t now = inUse().fetch_add(malloc_usable_size(block), std::memory_order_relaxed)
                            + malloc_usable_size(block);
    std::size_t high = peak().load(std::memory_order_relaxed);
    while (now > high && !peak().compare_exchange_weak(high, now, std::memory_order_relaxed))
    {
    }
}

inline void remove(void* block)
{
    if (block != nullptr)
        inUse().fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

// The bytes held now.
inline std::size_t current()
{
    return inUse().load(std::memory_order_relaxed);
}

// The most held since the last reset.
inline std::size_t highest()
{
    return peak().load(std::memory_order_relaxed);
}

// The peak starts again from what is held now.
inline void resetPeak()
{
    peak().store(current(), std::memory_order_relaxed);
}

} // namespace heapcount

extern "C" {

void* malloc(std::size_t size) noexcept
{
    void* block = __libc_malloc(size);
    heapcount::add(block);
    return block;
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    void* block = __libc_calloc(count, size);
    heapcount::add(block);
    return block;
}

void* realloc(void* block, std::size_t size) noexcept
{
    const std::size_t before = block != nullptr ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved == nullptr && size != 0)
        return nullptr; // the old block stays as it was
    heapcount::inUse().fetch_sub(before, std::memory_order_relaxed);
    heapcount::add(moved);
    return moved;
}

void free(void* block) noexcept
{
    heapcount::remove(block);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    void* block = __libc_memalign(alignment, size);
    heapcount::add(block);
    return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (block == nullptr && size != 0)
        return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(std::size_t size) noexcept
{
    return memalign(4096, size);
}

void* pvalloc(std::size_t size) noexcept
{
    return memalign(4096, (size + 4095) / 4096 * 4096);
}
}
