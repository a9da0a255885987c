#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace rv {

namespace detail {

// Sorts a short stretch stably: by insertion when it holds a handful, as the
// events of one tick or one bucket of ticks mostly do.
template <typename Iterator, typename Compare>
void sortStretch(Iterator begin, Iterator end, Compare compare)
{
    if (end - begin <= 16)
    {
        for (auto it = begin + 1; it < end; ++it)
            for (auto at = it; at != begin && compare(*at, *(at - 1)); --at)
                std::iter_swap(at, at - 1);
        return;
    }
    std::stable_sort(begin, end, compare);
}

} // namespace detail

// Sorts items whose order is by tick first, then by `less`, keeping equal
// items in the order given (as std::stable_sort does, with the same result).
// A song's events are spread over its ticks: dealt into buckets of ticks
// first, each bucket holding a few of them, the sort takes time in step with
// their count, where a comparison sort would grow faster than the song.
template <typename T, typename TickOf, typename Less>
void sortByTick(std::vector<T>& items, TickOf tickOf, Less less)
{
    const std::size_t count = items.size();
    if (count < 2)
        return;
    const auto byTickThenLess = [&](const T& a, const T& b) {
        const std::int64_t ta = tickOf(a);
        const std::int64_t tb = tickOf(b);
        return ta != tb ? ta < tb : less(a, b);
    };
    const auto byTick = [&](const T& a, const T& b) { return tickOf(a) < tickOf(b); };

    // Often they come sorted, in two sorted runs (a song's events, then its
    // alternatives) or sorted by tick alone: a walk through them, a merge or
    // a sort of each tick's few items is all they need.
    const auto firstUnsorted = std::is_sorted_until(items.begin(), items.end(), byTickThenLess);
    if (firstUnsorted == items.end())
        return;
    if (std::is_sorted(firstUnsorted, items.end(), byTickThenLess))
    {
        std::inplace_merge(items.begin(), firstUnsorted, items.end(), byTickThenLess);
        return;
    }
    if (std::is_sorted(items.begin(), items.end(), byTick))
    {
        for (auto begin = items.begin(); begin != items.end();)
        {
            const auto end = std::upper_bound(begin, items.end(), *begin, byTick);
            detail::sortStretch(begin, end, byTickThenLess);
            begin = end;
        }
        return;
    }
    if (count > std::numeric_limits<std::uint32_t>::max())
    {
        std::stable_sort(items.begin(), items.end(), byTickThenLess);
        return;
    }

    std::int64_t first = tickOf(items.front());
    std::int64_t last = first;
    for (const T& item : items)
    {
        first = std::min<std::int64_t>(first, tickOf(item));
        last = std::max<std::int64_t>(last, tickOf(item));
    }
    // As many buckets as items (fewer when the ticks are fewer), each over an
    // equal share of the ticks: a later bucket never holds an earlier tick.
    const std::int64_t span = last - first + 1;
    const auto bucketCount = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), span));
    const auto bucketOf = [&](const T& item) {
        return static_cast<std::size_t>((tickOf(item) - first) * static_cast<std::int64_t>(bucketCount) / span);
    };

    // Indexes of 32 bits: a song's events number far fewer, and the smaller
    // tables stay in the cache.
    std::vector<std::uint32_t> starts(bucketCount + 1, 0);
    for (const T& item : items)
        ++starts[bucketOf(item) + 1];
    for (std::size_t b = 0; b < bucketCount; ++b)
        starts[b + 1] += starts[b];
    std::vector<std::uint32_t> order(count);
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t i = 0; i < count; ++i)
            order[next[bucketOf(items[i])]++] = static_cast<std::uint32_t>(i);
    }
    std::vector<T> sorted;
    sorted.reserve(count);
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(items[i]));
    for (std::size_t b = 0; b < bucketCount; ++b)
        detail::sortStretch(sorted.begin() + static_cast<std::ptrdiff_t>(starts[b]),
                            sorted.begin() + static_cast<std::ptrdiff_t>(starts[b + 1]), byTickThenLess);
    items = std::move(sorted);
}

} // namespace rv
