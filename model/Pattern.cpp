/*
 * Implements the one-bar step grid: hit validation and stroke velocities, lane ordering, and the
 * edits that return changed copies. Each edit (withHit, withHits, withLane, clearedLane,
 * clearedSteps, and toMeter for a different meter) builds a new lane list and hands it to the
 * Pattern(meter, lanes&&) constructor. That constructor sorts the lanes into lane order, checks
 * their lengths against stepsPerBar and drops lanes without hits, so normalisation happens in one
 * place. The Hit constructor and checkedHit share one 64-bit checkHit, so int arguments and
 * document values meet the same rules and messages. expandHit turns a placed hit into (tick,
 * velocity) strokes.
 */
#include "model/Pattern.h"

#include "model/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace rv {
namespace {

// C++ % keeps the sign of the value, so a negative rest is lifted once by the modulus:
// floorMod(-1, 16) gives -1 + 16 = 15. The modulus must be positive.
int floorMod(std::int64_t value, std::int64_t modulus)
{
    const std::int64_t rest = value % modulus;
    return static_cast<int>(rest < 0 ? rest + modulus : rest);
}

// Lane order: known keys by index; unknown names after them, by bytes.
bool laneBefore(const Lane& a, const Lane& b)
{
    // Every unknown name gets the same index, laneKeys.size(), so two unknown lanes tie here and
    // are ordered by bytes below.
    const int ia = laneIndex(a.name);
    const int ib = laneIndex(b.name);
    if (ia != ib)
        return ia < ib;
    // Two lanes with the same known key return false both ways, which lets stable_sort keep their
    // order; "perc" (12) sorts before any unknown name (13).
    return ia == static_cast<int>(laneKeys.size()) && a.name < b.name;
}

bool hasHit(const Lane& lane)
{
    return std::any_of(lane.steps.begin(), lane.steps.end(), [](const auto& step) { return step.has_value(); });
}

const Lane* findLane(const std::vector<Lane>& lanes, const std::string& name)
{
    const auto found = std::find_if(lanes.begin(), lanes.end(), [&](const Lane& lane) { return lane.name == name; });
    // The pointer points into the vector and holds only while that vector is unchanged.
    return found == lanes.end() ? nullptr : &*found;
}

// The hit rules on 64-bit values, so a value read from a document is judged
// (and reported) as written rather than after wrapping into an int.
template <typename Level>
void checkHit(std::int64_t velocity, std::int64_t repeat, double chance, std::int64_t every, std::int64_t on,
              const std::vector<Level>& levels)
{
    // The checks run in this order, so the first broken rule decides the message.
    if (velocity < 1 || velocity > 127)
        throw std::invalid_argument("velocity out of range: " + std::to_string(velocity));
    if (repeat < 1 || repeat > 4)
        throw std::invalid_argument("repeat out of range: " + std::to_string(repeat));
    // Written as a negated range so that NaN, which fails every comparison, is refused.
    if (!(chance >= 0.05 && chance <= 1.0))
        throw std::invalid_argument("chance out of range: " + formatDouble(chance));
    if (every < 1 || every > 8 || on < 1 || on > every)
        throw std::invalid_argument("cycle out of range: " + std::to_string(on) + ":" + std::to_string(every));
    const bool levelsFit = std::all_of(levels.begin(), levels.end(),
                                       [](Level level) { return level >= 1 && level <= 400; });
    // An empty level list always passes; otherwise a hit of repeat 3 needs exactly two levels,
    // each 1..400.
    if (!levels.empty() && (static_cast<std::int64_t>(levels.size()) != repeat - 1 || !levelsFit))
        throw std::invalid_argument("stroke levels out of range for " + std::to_string(repeat) + " strokes");
}

} // namespace

// A linear search; a name that is not a key yields laneKeys.size().
int laneIndex(std::string_view key)
{
    const auto found = std::find(laneKeys.begin(), laneKeys.end(), key);
    return static_cast<int>(found - laneKeys.begin());
}

bool contains(const std::vector<std::string>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> lists)
{
    std::vector<std::string> joined;
    for (const auto& list : lists)
        joined.insert(joined.end(), list.begin(), list.end());
    return joined;
}

Hit::Hit(int velocity, double offset, int repeat, double chance, int every, int on, std::vector<int> levels)
    : velocity(velocity), repeat(repeat), every(every), on(on), offset(offset), chance(chance),
      levels(std::move(levels))
{
    // this->levels, because the parameter was moved into the member and is empty by now.
    checkHit(velocity, repeat, chance, every, on, this->levels);
}

Hit::Hit(int velocity) : Hit(velocity, 0.0) {}

Hit checkedHit(std::int64_t velocity, double offset, std::int64_t repeat, double chance, std::int64_t every,
               std::int64_t on, const std::vector<std::int64_t>& levels)
{
    // Checked before narrowing, so a velocity of 2^32 + 1 is refused instead of wrapping to 1; the
    // constructor then checks the narrowed values again.
    checkHit(velocity, repeat, chance, every, on, levels);
    return Hit(static_cast<int>(velocity), offset, static_cast<int>(repeat), chance, static_cast<int>(every),
               static_cast<int>(on), std::vector<int>(levels.begin(), levels.end()));
}

bool Hit::isConditional() const
{
    return chance < 1.0 || every > 1;
}

int Hit::strokeVelocity(int i) const
{
    if (i <= 0)
        return velocity;
    // Without levels every later stroke is 8 softer, never below 1: velocity 5 gives 1.
    if (levels.empty())
        return std::max(velocity - 8, 1);
    // A stroke past the levels reuses the last one: levels {50}, velocity 100, stroke 2 gives
    // index min(1, 0) = 0 and 50 * 100 / 100 = 50.
    const std::size_t index = std::min(static_cast<std::size_t>(i - 1), levels.size() - 1);
    // The product is taken in 64 bits before the division by 100.
    const auto product = static_cast<std::int64_t>(levels[index]) * velocity;
    return velocityFromDouble(static_cast<double>(product) / 100.0);
}

Hit Hit::withRepeat(int n) const
{
    Hit copy = *this;
    copy.repeat = n;
    if (n <= 1)
        copy.levels.clear();
    else if (!copy.levels.empty())
        copy.levels.resize(static_cast<std::size_t>(n - 1), copy.levels.back());
    return copy;
}

Pattern::Pattern(const TimeSignature& meter) : meter(meter) {}

Pattern::Pattern(const TimeSignature& meter, std::vector<Lane>&& lanes) : meter(meter)
{
    // The lanes nearly always come in order already (they are another
    // pattern's, changed): each lane's place is then looked up once.
    bool inOrder = true;
    // Starting at -1 lets the first lane pass, and i - 1 is read only when the index repeats,
    // which cannot happen at i = 0.
    int previous = -1;
    for (std::size_t i = 0; i < lanes.size() && inOrder; ++i)
    {
        const int index = laneIndex(lanes[i].name);
        // In order means a rising index, or an equal one whose names do not fall when both are
        // unknown; this matches laneBefore, so skipping the sort changes nothing.
        inOrder = index > previous
                  || (index == previous
                      && (index != static_cast<int>(laneKeys.size()) || !(lanes[i].name < lanes[i - 1].name)));
        previous = index;
    }
    if (!inOrder)
        std::stable_sort(lanes.begin(), lanes.end(), laneBefore);
    // Lengths are checked before hitless lanes are dropped, so an empty lane of the wrong length
    // is still refused.
    if (!lanes.empty())
    {
        const int expected = meter.stepsPerBar();
        for (const auto& lane : lanes)
            if (lane.steps.size() != static_cast<std::size_t>(expected))
                throw std::invalid_argument("lane " + lane.name + ": " + std::to_string(lane.steps.size())
                                            + " steps, expected " + std::to_string(expected));
    }
    // Only lanes with a hit are moved in; the argument's lanes are left moved from.
    for (auto& lane : lanes)
        if (hasHit(lane))
            this->lanes.push_back(std::move(lane));
}

std::optional<Hit> Pattern::hit(const std::string& lane, int step) const
{
    const int count = meter.stepsPerBar();
    // Checked before the lookup, so a bad step throws even for an absent lane; in a 16-step bar
    // step -1 reads step 15.
    if (step < -count || step >= count)
        throw std::out_of_range("step out of range");
    const Lane* found = findLane(lanes, lane);
    if (found == nullptr)
        return std::nullopt;
    return found->steps[static_cast<std::size_t>(step < 0 ? step + count : step)];
}

bool Pattern::hasHits(const std::string& lane) const
{
    const Lane* found = findLane(lanes, lane);
    return found != nullptr && hasHit(*found);
}

int Pattern::hitCount() const
{
    std::size_t count = 0;
    for (const auto& lane : lanes)
        count += static_cast<std::size_t>(std::count_if(lane.steps.begin(), lane.steps.end(),
                                                        [](const auto& step) { return step.has_value(); }));
    return static_cast<int>(count);
}

std::vector<PlacedHit> Pattern::hits() const
{
    std::vector<PlacedHit> placed;
    for (const auto& lane : lanes)
        for (std::size_t step = 0; step < lane.steps.size(); ++step)
            if (lane.steps[step])
                placed.push_back({lane.name, static_cast<int>(step), *lane.steps[step]});
    return placed;
}

std::vector<std::optional<Hit>> Pattern::laneSteps(const std::string& lane) const
{
    return stepsOf(lane);
}

LaneSteps Pattern::stepsOf(const std::string& lane) const
{
    const Lane* found = findLane(lanes, lane);
    if (found != nullptr)
        return found->steps;
    // An absent lane reads as a full bar of empty steps, so callers can index it like any lane.
    return LaneSteps::empty(static_cast<std::size_t>(meter.stepsPerBar()));
}

std::vector<std::string> Pattern::laneNames() const
{
    std::vector<std::string> names;
    names.reserve(lanes.size());
    for (const auto& lane : lanes)
        names.push_back(lane.name);
    return names;
}

Pattern Pattern::withHit(const std::string& lane, int step, std::optional<Hit> hit) const
{
    LaneSteps steps = stepsOf(lane);
    // The written lane, or every lane of that name, goes through withLane; if the write leaves it
    // empty, the constructor drops it.
    steps.set(static_cast<std::size_t>(floorMod(step, meter.stepsPerBar())), std::move(hit));
    return withLane(lane, std::move(steps));
}

Pattern Pattern::withHits(const std::vector<CellWrite>& writes) const
{
    const int stepsPerBar = meter.stepsPerBar();
    std::vector<Lane> copy = lanes;
    // withHit gives every lane of one name the same steps, and drops them all
    // once they are empty: each write goes to the first lane of its name, and
    // the other lanes of a name written are made equal to it at the end.
    std::vector<std::string> shared;
    for (const CellWrite& write : writes)
    {
        const auto named = [&](const Lane& lane) { return lane.name == write.lane; };
        auto first = std::find_if(copy.begin(), copy.end(), named);
        if (first == copy.end())
        {
            if (!write.hit)
                continue;
            // Appended at the end; the constructor moves it into lane order.
            copy.push_back({write.lane, LaneSteps::empty(static_cast<std::size_t>(stepsPerBar))});
            first = std::prev(copy.end());
        }
        // Clearing a cell that is empty changes nothing: the steps stay shared.
        const auto step = static_cast<std::size_t>(floorMod(write.step, stepsPerBar));
        if (write.hit || first->steps[step])
            first->steps.set(step, write.hit);
        // Only names held by more than one lane need syncing at the end.
        if (std::none_of(std::next(first), copy.end(), named))
            continue;
        if (std::find(shared.begin(), shared.end(), write.lane) == shared.end())
            shared.push_back(write.lane);
        // Emptied, the lanes of the name all go; a later write adds one.
        if (!write.hit && !hasHit(*first))
            std::erase_if(copy, named);
    }
    for (const std::string& name : shared)
    {
        const auto first = std::find_if(copy.begin(), copy.end(), [&](const Lane& lane) { return lane.name == name; });
        if (first == copy.end())
            continue;
        // Every later lane of the name copies the first one's steps, which shares them rather than
        // copying each hit.
        for (auto other = std::next(first); other != copy.end(); ++other)
            if (other->name == name)
                other->steps = first->steps;
    }
    return Pattern(meter, std::move(copy));
}

Pattern Pattern::withLane(const std::string& lane, LaneSteps steps) const
{
    // Checked here because the constructor would report only the lane name and the counts.
    if (steps.size() != static_cast<std::size_t>(meter.stepsPerBar()))
        throw std::invalid_argument("lane length mismatch");
    auto copy = lanes;
    bool found = false;
    for (auto& existing : copy)
        if (existing.name == lane)
        {
            existing.steps = steps;
            found = true;
        }
    if (!found)
        copy.push_back({lane, std::move(steps)});
    return Pattern(meter, std::move(copy));
}

Pattern Pattern::clearedLane(const std::string& lane) const
{
    auto copy = lanes;
    std::erase_if(copy, [&](const Lane& existing) { return existing.name == lane; });
    return Pattern(meter, std::move(copy));
}

Pattern Pattern::clearedSteps(int from, int to) const
{
    return clearedSteps(from, to, laneNames());
}

Pattern Pattern::clearedSteps(int from, int to, const std::vector<std::string>& names) const
{
    const int count = meter.stepsPerBar();
    // With from at or past to, the range is empty and every lane stays as it was.
    const int first = std::max(from, 0);
    const int end = std::min(to, count);
    auto copy = lanes;
    // A lane that is absent stays absent: emptied, it would be dropped. Only
    // the lanes that play in the range are written to, and so copied.
    const auto playsInRange = [&](const Lane& lane) {
        for (int step = first; step < end; ++step)
            if (lane.steps[static_cast<std::size_t>(step)])
                return true;
        return false;
    };
    for (const auto& name : names)
        for (auto& lane : copy)
            if (lane.name == name && playsInRange(lane))
                for (int step = first; step < end; ++step)
                    lane.steps.set(static_cast<std::size_t>(step), std::nullopt);
    return Pattern(meter, std::move(copy));
}

int Pattern::sourceStep(const TimeSignature& target, int targetStep) const
{
    const int sourceSteps = meter.stepsPerBar();
    const int targetSteps = target.stepsPerBar();
    const double ns = sourceSteps;
    const double r = static_cast<double>(meter.stepsPerQuarter) / static_cast<double>(target.stepsPerQuarter);
    const double f = static_cast<double>(targetSteps) * r;
    const double g = static_cast<double>(targetStep) * r;
    const double q = meter.stepsPerQuarter;
    double p;
    // Example: 4/4 at 4 steps per quarter (16 steps) into 3/4 at 4 (12 steps): r = 1, f = 12, q =
    // 4; target steps 8..11 have g >= 8 and take 16 - (12 - g), steps 12..15, while steps 0..7
    // take fmod(g, 16), steps 0..7.
    if (q >= f)
        p = ns - f + g; // a bar of at most a quarter note takes the end of the source bar
    else if (g >= f - q)
        p = ns - (f - g); // the last quarter notes of both bars line up
    else
        p = std::fmod(g, ns); // the rest repeats the source bar from its start
    // The epsilon keeps a position that lands a hair below a whole step on it.
    return floorMod(static_cast<std::int64_t>(std::trunc(p + 1e-9)), sourceSteps);
}

Pattern Pattern::toMeter(const TimeSignature& target) const
{
    if (target == meter)
        return *this;
    const int count = target.stepsPerBar();
    // Computed once per target step and reused for every lane.
    std::vector<int> map(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        map[static_cast<std::size_t>(i)] = sourceStep(target, i);
    std::vector<Lane> converted;
    converted.reserve(lanes.size());
    for (const auto& lane : lanes)
    {
        LaneSteps::List steps(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < map.size(); ++i)
        {
            // A source step stretched over several target steps plays only once.
            const bool repeated = i >= 1 && map[i] == map[i - 1];
            // Example: 4/4 from 4 into 8 steps per quarter gives map[i] = i / 2, so target steps 0
            // and 1 both map to 0 and step 1 stays empty.
            if (!repeated)
                steps[i] = lane.steps[static_cast<std::size_t>(map[i])];
        }
        converted.push_back(Lane{lane.name, std::move(steps)});
    }
    return Pattern(target, std::move(converted));
}

std::vector<std::pair<int, int>> expandHit(const Pattern& pattern, int step, const Hit& hit, int baseTick)
{
    std::vector<std::pair<int, int>> strokes;
    expandHit(pattern.meter.ticksPerStep(), step, hit, baseTick, strokes);
    return strokes;
}

void expandHit(int ticksPerStep, int step, const Hit& hit, int baseTick, std::vector<std::pair<int, int>>& strokes)
{
    strokes.clear();
    // An offset is not validated on the way in (documents may carry any
    // value): a NaN shifts nothing and a shift beyond the int range saturates.
    double shift = roundHalfEven(static_cast<double>(ticksPerStep) * hit.offset);
    if (std::isnan(shift))
        shift = 0.0;
    shift = std::clamp(shift, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    // Summed in 64 bits so that a large baseTick plus the step and shift cannot overflow before
    // the clamp.
    const std::int64_t start = static_cast<std::int64_t>(baseTick) + static_cast<std::int64_t>(step) * ticksPerStep
                               + static_cast<std::int64_t>(shift);
    for (int i = 0; i < hit.repeat; ++i)
    {
        // Integer division spreads the strokes over one step: 120 ticks with repeat 3 gives 0, 40,
        // 80; 30 ticks with repeat 4 gives 0, 7, 15, 22.
        const std::int64_t tick = start + static_cast<std::int64_t>(ticksPerStep) * i / hit.repeat;
        strokes.emplace_back(static_cast<int>(std::clamp<std::int64_t>(tick, INT_MIN, INT_MAX)), hit.strokeVelocity(i));
    }
}

} // namespace rv
