#pragma once

#include "model/TimeSignature.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rv {

// The 13 drum lanes. The position of a key is its lane index: it orders the
// lanes of every pattern and enters draw keys elsewhere, so it never changes.
inline const std::vector<std::string> laneKeys{
    "kick",    "snare",   "rim",      "clap",  "hat_closed", "hat_pedal", "hat_open",
    "tom_low", "tom_mid", "tom_high", "crash", "ride",       "perc",
};

// Position of key in laneKeys, or 13 (laneKeys.size()) when it is not a lane key.
int laneIndex(std::string_view key);

// Whether list holds text (byte-equal).
bool contains(const std::vector<std::string>& list, std::string_view text);

// The strings of the lists, in order: concat({a, b}) or concat(a, b, c).
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> lists);
template <typename... Lists>
std::vector<std::string> concat(const std::vector<std::string>& first, const Lists&... rest)
{
    return concat({first, rest...});
}

// One played note of one step.
struct Hit
{
    // The integers side by side and the doubles side by side: a long song
    // holds a great many steps, and a hit without gaps between its fields
    // makes each of them an eighth smaller.
    int velocity;            // 1..127, the first stroke
    int repeat = 1;          // strokes 1..4; 2..4 is a ratchet spread over the step
    int every = 1;           // cycle length in bars, 1..8
    int on = 1;              // bar of the cycle that plays, 1..every
    double offset = 0.0;     // fraction of a step, negative = early; not validated
    double chance = 1.0;     // 0.05..1, probability of playing in a pass
    std::vector<int> levels; // empty, or repeat - 1 levels in 1..400 (% of velocity)

    // Validates, in this order: "velocity out of range: V", "repeat out of
    // range: R", "chance out of range: C" (C as "%f"; NaN is out of range),
    // "cycle out of range: ON:EVERY", "stroke levels out of range for R
    // strokes". Throws std::invalid_argument. The offset is not checked.
    Hit(int velocity, double offset, int repeat = 1, double chance = 1.0, int every = 1, int on = 1,
        std::vector<int> levels = {});
    // A plain note; explicit so that a bare number never turns into a hit.
    explicit Hit(int velocity);

    // chance < 1 or every > 1.
    bool isConditional() const;

    // Velocity of stroke i (0-based). Stroke 0 is velocity; later strokes are
    // max(velocity - 8, 1) without levels, else levels[i - 1] percent of velocity
    // (halves to even) clamped to 1..127. A stroke beyond the levels uses the last level.
    int strokeVelocity(int i) const;

    // A copy with repeat = n (not validated). n <= 1 drops the levels; a hit
    // with levels gets exactly n - 1 (cut from the end, or the last repeated);
    // a hit without levels keeps none.
    Hit withRepeat(int n) const;

    bool operator==(const Hit&) const = default;
};

// The validating constructor for values as a document holds them (64-bit
// integers): values outside the int range are refused with the constructor's
// texts and numbers instead of being wrapped into range.
Hit checkedHit(std::int64_t velocity, double offset, std::int64_t repeat, double chance, std::int64_t every,
               std::int64_t on, const std::vector<std::int64_t>& levels);

// The steps of one lane, one optional hit per step, read like a list of them.
// Held as the hits the lane plays and, step by step, where its hit is: a long
// song holds a great many bars whose lanes play a few of their steps. Copies
// share what they hold until one of them is changed (set, changeHits), so that
// the bars and sections of a song that play a lane as their groove does hold
// it once, however long the song.
class LaneSteps
{
public:
    using List = std::vector<std::optional<Hit>>;

    // Reads the steps in order.
    class Iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::optional<Hit>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::optional<Hit>*;
        using reference = const std::optional<Hit>&;

        Iterator() = default;
        reference operator*() const { return (*steps)[static_cast<std::size_t>(index)]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++index;
            return old;
        }
        Iterator& operator--()
        {
            --index;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --index;
            return old;
        }
        Iterator& operator+=(difference_type n)
        {
            index += n;
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            index -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.index - b.index; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index == b.index; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index <=> b.index; }

    private:
        friend class LaneSteps;
        Iterator(const LaneSteps* steps, difference_type index) : steps(steps), index(index) {}

        const LaneSteps* steps = nullptr;
        difference_type index = 0;
    };

    LaneSteps() = default;
    // Implicit, so that a list of steps stands wherever a lane's steps do.
    LaneSteps(const List& steps);
    LaneSteps(std::initializer_list<std::optional<Hit>> steps);
    // That many empty steps.
    static LaneSteps empty(std::size_t count);

    std::size_t size() const { return held ? held->places.size() : 0; }
    const std::optional<Hit>& operator[](std::size_t step) const { return held->hits[held->places[step]]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, static_cast<Iterator::difference_type>(size())); }
    // The steps as a plain list.
    List list() const;
    operator List() const { return list(); }

    // One step set or emptied (step < size()). Like every change, it copies
    // what another copy still shares first, so no other copy ever sees it.
    void set(std::size_t step, std::optional<Hit> hit);
    // change(Hit&) for every hit of the lane, in no set order.
    template <typename Change>
    void changeHits(Change&& change)
    {
        for (std::optional<Hit>& hit : own().hits)
            if (hit)
                change(*hit);
    }

    // What this copy holds, the same for every copy that shares it: copies
    // with the same identity are equal. Null for no steps.
    const void* identity() const { return held.get(); }

    // Equal steps hash alike.
    std::size_t hash() const;

    // Shared steps are equal without a look at them.
    bool operator==(const LaneSteps& other) const;
    bool operator==(const List& other) const;

private:
    struct Held
    {
        std::vector<std::uint32_t> places;    // per step: 0 for none, else its hit's index in `hits`
        std::vector<std::optional<Hit>> hits; // hits[0] is always empty; so are hits cleared since
        std::size_t cleared = 0;
    };

    // What this copy holds, its own from here on.
    Held& own();
    // The held steps again, without cleared hits.
    static std::shared_ptr<Held> compacted(const Held& from);

    std::shared_ptr<Held> held;
};

// One drum lane of a bar: one optional hit per step.
struct Lane
{
    std::string name;
    LaneSteps steps;

    bool operator==(const Lane&) const = default;
};

// One entry of Pattern::hits.
struct PlacedHit
{
    std::string lane;
    int step = 0;
    Hit hit;

    bool operator==(const PlacedHit&) const = default;
};

// One cell to set (a hit) or clear (none), for Pattern::withHits.
struct CellWrite
{
    std::string lane;
    int step = 0;
    std::optional<Hit> hit;
};

// A one-bar step grid. Every pattern built with lanes is normalised: lanes in
// lane order (known keys by index, then unknown names in byte order; equal
// keys keep their order), each exactly stepsPerBar long and holding at least
// one hit. Operations never change a pattern; they return normalised copies.
class Pattern
{
public:
    TimeSignature meter;
    std::vector<Lane> lanes;

    // 4/4 at 4 steps per quarter, no lanes.
    Pattern() = default;
    // That meter (not validated), no lanes.
    explicit Pattern(const TimeSignature& meter);
    // Sorts the lanes, checks every lane's length ("lane NAME: N steps,
    // expected M", std::invalid_argument; empty lanes too) and drops lanes
    // without a hit. The meter is not validated.
    Pattern(const TimeSignature& meter, std::vector<Lane>&& lanes);

    // Same meter fields and, lane by lane, the same name and the same steps.
    bool operator==(const Pattern&) const = default;

    // The hit at a step of the first lane with that name; a negative step counts
    // from the end of the bar. std::out_of_range "step out of range" unless
    // -stepsPerBar <= step < stepsPerBar (checked before the lane is looked up).
    std::optional<Hit> hit(const std::string& lane, int step) const;
    // The first lane with that name exists and holds a hit.
    bool hasHits(const std::string& lane) const;
    // The number of hits, of every lane.
    int hitCount() const;
    // Lane by lane in lane order, each lane in step order.
    std::vector<PlacedHit> hits() const;
    // A copy of the lane's steps, or stepsPerBar empty steps when it is absent.
    std::vector<std::optional<Hit>> laneSteps(const std::string& lane) const;
    // The same shared rather than copied.
    LaneSteps stepsOf(const std::string& lane) const;
    std::vector<std::string> laneNames() const;

    // One step set or cleared; the step wraps modulo stepsPerBar (floor
    // modulo: -1 is the last step, stepsPerBar is step 0).
    Pattern withHit(const std::string& lane, int step, std::optional<Hit> hit) const;
    // The pattern withHit gives for each write in order, made in one copy, so
    // that filling a bar takes time in proportion to the bar and the writes
    // rather than to their product.
    Pattern withHits(const std::vector<CellWrite>& writes) const;
    // Every lane of that name gets the steps (a new lane is added when none
    // has it); "lane length mismatch" (std::invalid_argument) unless the
    // steps are stepsPerBar long.
    Pattern withLane(const std::string& lane, LaneSteps steps) const;
    // Without that lane.
    Pattern clearedLane(const std::string& lane) const;
    // Steps from <= s < to emptied in every lane, or in the listed lanes only;
    // from below 0 counts as 0, to above stepsPerBar as stepsPerBar.
    Pattern clearedSteps(int from, int to) const;
    Pattern clearedSteps(int from, int to, const std::vector<std::string>& lanes) const;

    // The step of this pattern that plays at targetStep of a bar in the target
    // meter: the last quarter notes of both bars line up, the rest of the
    // target bar repeats this bar from its start.
    int sourceStep(const TimeSignature& target, int targetStep) const;
    // A copy in the target meter through the sourceStep map; a target step
    // that takes the same source step as the one before stays empty. The same
    // meter gives an unchanged copy.
    Pattern toMeter(const TimeSignature& target) const;

    // The number of bars after which the cycling hits repeat: the least common
    // multiple of their cycle lengths when below 25, else the longest cycle.
    // Defined with the clip builders (model/Clip.cpp).
    int loopBars() const;
};

// The strokes of a hit placed at a step of the pattern's bar: one (tick,
// velocity) pair per stroke, stroke i at baseTick + step * ticksPerStep +
// round(ticksPerStep * offset) + ticksPerStep * i / repeat. Throws "PPQ must
// be divisible by steps_per_quarter" when the meter's steps are not whole ticks.
std::vector<std::pair<int, int>> expandHit(const Pattern& pattern, int step, const Hit& hit, int baseTick);
// The same for a meter of that many ticks per step, into `strokes`, which is
// emptied first: a caller that expands hit after hit keeps one list.
void expandHit(int ticksPerStep, int step, const Hit& hit, int baseTick, std::vector<std::pair<int, int>>& strokes);

} // namespace rv
