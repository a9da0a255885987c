/*
 * Collects the notes of a figure fill, relative to the fill zone. A Writer holds the stream, the
 * zone length, the voices and the velocity shape chosen when it is built. Its `hit` adds timing
 * and velocity noise to each note and keeps one note per lane and step. Rhythm helpers (rhythm,
 * groups, subdivide, quarters) turn named patterns into FillCell lists of step, accent and group.
 * Each fig* function picks its rhythm, voices and options from the stream and then calls `hit`.
 * Every draw comes from the one stream in program order, so adding or moving a draw changes every
 * note after it.
 */
#include "generator/FillFigures.h"

#include "model/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

namespace rv {

// Ordered high to low. voiceAt's "down" walks this order as a position grows.
const std::vector<std::string> tomLanes{"tom_high", "tom_mid", "tom_low"};

const WeightedNames velocityShapes{{"crescendo", 0.5}, {"accents", 0.25}, {"flat", 0.1}, {"late", 0.15}};
// Each character is one step: 'x' is a note and '.' is a rest.
const std::vector<std::string> accentCells4{"x..x", "x.x.", ".x.x", "x.xx", ".xx."};
const std::vector<std::string> accentCells8{"x..x..x.", "x..x..xx", "x.x..x..", "x..x.x..",
                                            ".x..x..x", "x...x.x.", "x..x...x"};
const std::vector<std::string> densityCells{"x...", "x.x.", "x..x", "..x.", "xx.x", "x.xx", "xxx.", ".xxx", "xxxx"};
const std::vector<std::string> pickupCells{".xxx", "..xx", "x.xx", ".x.x", "x.x.", "xxxx", "...x", "x..x"};
// 'K' is a kick, 'S' a snare and '.' a rest.
const std::vector<std::string> kickSnareCells{"K.S.", "K.SS", "S.KS", "KSKS", ".SKS",
                                              "K.KS", "SSK.", "KSSK", "K..S", "SKSS"};

namespace {

// value truncated toward zero and clamped to 0..count-1; NaN gives 0.
std::size_t clampedIndex(double value, std::size_t count)
{
    // For example, 2.7 with count 3 gives 2, 5.0 gives 2, and -0.3 truncates to -0 and gives 0.
    const double truncated = std::trunc(value);
    if (!(truncated > 0.0))
        return 0;
    const double last = static_cast<double>(count - 1);
    return truncated >= last ? count - 1 : static_cast<std::size_t>(truncated);
}

int largestGroup(const std::vector<FillCell>& cells)
{
    // An empty cell list gives 0, so callers dividing by largest + 1 never divide by zero.
    int largest = 0;
    for (const auto& cell : cells)
        largest = std::max(largest, cell.group);
    return largest;
}

} // namespace

double settingNumber(const Json& settings, const std::string& key, double fallback)
{
    const Json* value = settings.find(key);
    // A present but non-numeric value falls back instead of throwing.
    if (value == nullptr || (value->kind() != Json::Kind::Integer && value->kind() != Json::Kind::Double))
        return fallback;
    return value->asDouble();
}

std::vector<std::string> tomsAmong(const std::vector<std::string>& voices)
{
    // Follows the table order, high to low, whatever order the voices list, and a tom named twice
    // appears once.
    std::vector<std::string> toms;
    for (const auto& tom : tomLanes)
        if (contains(voices, tom))
            toms.push_back(tom);
    return toms;
}

std::vector<std::string> readStringArray(const Json& value)
{
    std::vector<std::string> strings;
    // A non-array yields no strings. asString on each element means a non-string element fails.
    if (value.kind() != Json::Kind::Array)
        return strings;
    for (const auto& element : value.asArray())
        strings.push_back(element.asString());
    return strings;
}

std::string pickWeightedName(Pcg32& stream, const WeightedNames& choices)
{
    std::vector<const std::string*> names;
    std::vector<double> weights;
    // Names with zero or negative weight are skipped before the single weighted draw, so they can
    // never be picked.
    for (const auto& [name, weight] : choices)
        if (weight > 0.0)
        {
            names.push_back(&name);
            weights.push_back(weight);
        }
    return *names[stream.weightedIndex(weights)];
}

const std::string& densityCell(Pcg32& stream, double density)
{
    // Cells whose note count lies near 3 * density + 1 weigh most; a cell that
    // starts on a rest weighs half.
    std::vector<double> weights;
    // Density 0.5 gives target 2.5. "x.x." and "xxx." then weigh 1/(1.5 × 1.5 + 1)... precisely
    // 1/(0.75 + 1) ≈ 0.57 each, while "..x." weighs 0.5/(2.25 + 1) ≈ 0.15.
    const double target = 3.0 * density + 1.0;
    for (const auto& cell : densityCells)
    {
        const double notes = static_cast<double>(std::count(cell.begin(), cell.end(), 'x'));
        const double lead = cell.front() == '.' ? 0.5 : 1.0;
        weights.push_back(lead / (std::abs(notes - target) * 1.5 + 1.0));
    }
    return densityCells[stream.weightedIndex(weights)];
}

Writer::Writer(Pcg32& fillStream, int fillLength, int quarterSteps, const std::vector<std::string>& voices,
               const Json& fillSettings, double humanizeAmount, double velocityFactor, double sectionEnergy)
    : stream(&fillStream), length(fillLength), stepsPerQuarter(quarterSteps), toms(tomsAmong(voices)),
      hasKick(contains(voices, "kick")), hasClap(contains(voices, "clap")), settings(&fillSettings),
      humanize(humanizeAmount), intensity(velocityFactor),
      // A NaN energy counts as 0, so no density built from it reaches an
      // integer conversion.
      energy(sectionEnergy >= 0.0 ? std::min(sectionEnergy, 1.0) : 0.0),
      shape(pickWeightedName(fillStream, velocityShapes)), velStart(settingNumber(fillSettings, "vel_start", 75.0)),
      velEnd(settingNumber(fillSettings, "vel_end", 120.0))
{
}

void Writer::hit(const std::string& lane, int step, bool accent, int strokes, double offset, int drop)
{
    // Offset noise first, then the velocity's: two normal draws for every
    // note, whatever humanize is, so later notes never shift with it.
    const double shifted = quantiseOffset(stream->gaussian(0.0, 0.04 * humanize) + offset);
    // `drop` lowers the ramp value before conversion, so a kick with drop 5 sits 5 under a snare
    // on the same step, noise apart.
    const int level = velocityFromDouble(velocity(step, accent) - drop);
    Hit note(level, shifted, strokes, 1.0, 1, 1, {});
    // A second note on the same lane and step replaces the first in its place in `placed`, so the
    // later call's accent, strokes and offset win.
    for (auto& existing : placed)
        if (existing.lane == lane && existing.step == step)
        {
            existing.hit = std::move(note);
            return;
        }
    placed.push_back(PlacedHit{lane, step, std::move(note)});
}

int Writer::velocity(int step, bool accent)
{
    // The noise is drawn before the shape is consulted, so every shape takes the same single draw.
    const double noise = stream->gaussian(0.0, 8.0 * humanize);
    // With length 8, step 3 gives f = 0.5. Under "crescendo" and the defaults 75..120 that is
    // 97.5, or 103.5 when accented, before noise and intensity.
    const double f = static_cast<double>(step + 1) / length;
    double base;
    if (shape == "crescendo")
    {
        base = (velEnd - velStart) * f + velStart;
        if (accent)
            base = base + 6.0;
    }
    else if (shape == "accents")
        base = accent ? velEnd : velStart - 8.0;
    else if (shape == "flat")
    {
        base = velEnd - 8.0;
        if (accent)
            base = base + 4.0;
    }
    else if (f > 0.75) // "late": the last quarter of the fill lands at full level
        base = velEnd;
    else
    {
        base = velStart - 6.0;
        if (accent)
            base = base + 6.0;
    }
    return velocityFromDouble((base + noise) * intensity);
}

const std::string& Writer::voiceAt(double x, const std::string& direction) const
{
    // With three toms, x = 0.5 maps to index 1 (tom_mid) in either direction. x = 0.8 maps to
    // index 2: tom_low going "down", tom_high otherwise.
    const std::size_t i = clampedIndex(x * static_cast<double>(toms.size()), toms.size());
    return direction == "down" ? toms[i] : toms[toms.size() - 1 - i];
}

void Writer::kickUnder(const std::vector<FillCell>& cells, bool accentedOnly)
{
    // Kicks take drop 8 and the cell's own accent.
    if (!hasKick)
        return;
    for (const auto& cell : cells)
        if (cell.accent || !accentedOnly)
            hit("kick", cell.step, cell.accent, 1, 0.0, 8);
}

std::vector<std::pair<int, int>> Writer::quarters() const
{
    std::vector<std::pair<int, int>> result;
    // The last quarter may be short. Length 6 at 4 steps per quarter gives (0,4) and (4,2).
    for (int start = 0; start < length; start += stepsPerQuarter)
        result.emplace_back(start, std::min(stepsPerQuarter, length - start));
    return result;
}

std::vector<std::vector<int>> Writer::groups()
{
    static const std::array<int, 3> sizes{3, 2, 4};
    static const std::array<double, 3> sizeWeights{0.65, 0.15, 0.2};
    static const std::array<std::vector<int>, 3> splitsOfFour{std::vector<int>{4}, std::vector<int>{2, 2},
                                                              std::vector<int>{3, 1}};
    std::vector<int> counts;
    if (length > 4)
    {
        // Groups of 2 to 4 steps: a size that would leave a single step is
        // changed so no group of one is ever left over.
        int remaining = length;
        // Length 8 traced: a draw of 3 leaves 5; a draw of 4 would leave 1, so it becomes 3 and
        // leaves 2; the loop stops and 2 is appended, giving groups 3, 3, 2.
        do
        {
            int size = sizes[stream->weightedIndex(sizeWeights)];
            if (remaining - size == 1)
                size = size == 3 ? 4 : 3;
            counts.push_back(size);
            remaining -= size;
        } while (remaining > 4);
        if (remaining != 0)
            counts.push_back(remaining);
    }
    else if (length == 4)
        counts = splitsOfFour[static_cast<std::size_t>(stream->uniformInt(0, 2))];
    else
        counts = {length};

    std::vector<std::vector<int>> result;
    int step = 0;
    for (const int count : counts)
    {
        std::vector<int> group;
        for (int i = 0; i < count; ++i)
            group.push_back(step++);
        result.push_back(std::move(group));
    }
    return result;
}

std::vector<int> Writer::subdivide(int n, double density)
{
    std::vector<int> offsets;
    if (n == 4)
    {
        // Quarters of exactly four steps take a density cell from the stream. Other sizes are
        // spread evenly with no draw.
        const std::string& cell = densityCell(*stream, density);
        for (int i = 0; i < 4; ++i)
            if (cell[static_cast<std::size_t>(i)] == 'x')
                offsets.push_back(i);
        return offsets;
    }
    // Between 1 and n notes, spaced evenly. n = 3 with density 0.7 gives round(2.1) = 2 notes, at
    // steps 0 and round(1.5) = 2.
    const double count = std::max(std::min(roundHalfEven(density * n), static_cast<double>(n)), 1.0);
    const int k = static_cast<int>(count);
    std::set<int> spread;
    for (int i = 0; i < k; ++i)
        spread.insert(static_cast<int>(roundHalfEven(static_cast<double>(i * n) / k)));
    return {spread.begin(), spread.end()};
}

std::vector<FillCell> Writer::rhythm(const std::string& name)
{
    const int q = stepsPerQuarter;
    std::vector<FillCell> cells;
    if (name == "steady16")
    {
        // Every step, accented on quarter starts, with the quarter index as the group.
        for (int s = 0; s < length; ++s)
            cells.push_back({s, s % q == 0, s / q});
    }
    else if (name == "steady8")
    {
        // Eighths, one every half quarter; with fewer than 4 steps per quarter, every step.
        const int every = q / 2 > 1 ? q / 2 : 1;
        for (int s = 0; s < length; s += every)
            cells.push_back({s, s % q == 0, s / q});
    }
    else if (name == "groups" || name == "groups_head" || name == "groups_ends")
    {
        const auto all = groups();
        for (std::size_t g = 0; g < all.size(); ++g)
        {
            const int first = all[g].front();
            const int last = all[g].back();
            const int group = static_cast<int>(g);
            // "groups" sounds every step with an accent on each group's first. "groups_head"
            // sounds only the accented first. "groups_ends" adds the unaccented last step of each
            // group longer than one.
            if (name == "groups")
                for (const int s : all[g])
                    cells.push_back({s, s == first, group});
            else
            {
                cells.push_back({first, true, group});
                if (name == "groups_ends" && last != first)
                    cells.push_back({last, false, group});
            }
        }
    }
    else if (name == "accents")
    {
        std::string text;
        // Zones longer than 4 join two random 8-step cells; shorter ones use one 4-step cell. The
        // text is then repeated until it is longer than the zone and read from its start.
        if (length > 4)
        {
            text = accentCells8[static_cast<std::size_t>(stream->uniformInt(0, 6))];
            text += accentCells8[static_cast<std::size_t>(stream->uniformInt(0, 6))];
        }
        else
            text = accentCells4[static_cast<std::size_t>(stream->uniformInt(0, 4))];
        std::string repeated = text;
        while (repeated.size() <= static_cast<std::size_t>(length))
            repeated += text;
        for (int s = 0; s < length; ++s)
            if (repeated[static_cast<std::size_t>(s)] == 'x')
                cells.push_back({s, true, s / q});
        // Ensures at least one cell, so figures built on accents always place a note.
        if (cells.empty())
            cells.push_back({0, true, 0});
    }
    else
    {
        // "rise" thickens towards the end, "fall" thins out; any other name
        // ("late") is one note, then silence, then the second half in full.
        const auto parts = quarters();
        const int count = static_cast<int>(parts.size());
        for (int o = 0; o < count; ++o)
        {
            // Rise with energy 1 over four quarters: quarter 0 gets density 0.85 × 0.25 + 0.15 ≈
            // 0.36 and the last gets 1. Fall goes from 1 down to 0.2 in its last quarter.
            const double c = static_cast<double>(o + 1) / count;
            double density;
            if (name == "rise")
                density = (0.4 * energy + 0.6) * (0.85 * c) + 0.15;
            else if (name == "fall")
                density = 1.0 - 0.8 * o / std::max(count - 1, 1);
            else
                density = c > 0.5 ? 1.0 : -1.0;
            const auto [start, size] = parts[static_cast<std::size_t>(o)];
            if (density >= 0.0)
            {
                for (const int x : subdivide(size, density))
                    cells.push_back({start + x, x == 0, o});
            }
            else if (o == 0)
                cells.push_back({start, true, o});
        }
    }
    return cells;
}

void figSnareRoll(Writer& w)
{
    const int L = w.length;
    const int q = w.stepsPerQuarter;
    const double e = w.energy;
    // "late" and "fall" need at least two quarters, and a zero weight removes them. Higher energy
    // favours "steady16".
    const std::string name = pickWeightedName(*w.stream, {{"rise", 1.0},
                                                          {"steady16", 0.6 * e + 0.2},
                                                          {"groups", 0.6},
                                                          {"late", L >= 2 * q ? 0.5 : 0.0},
                                                          {"fall", L >= 2 * q ? 0.3 : 0.0}});
    const auto cells = w.rhythm(name);
    for (const auto& cell : cells)
        w.hit("snare", cell.step, cell.accent);
    // The clap's uniform is drawn only when a clap is a voice. Claps double only the accented
    // cells.
    if (w.hasClap && w.stream->uniform() < 0.35)
        for (const auto& cell : cells)
            if (cell.accent)
                w.hit("clap", cell.step, true);
    if (w.stream->uniform() < 0.35)
        w.kickUnder(cells, true);
}

void figTomRun(Writer& w)
{
    const int L = w.length;
    const int q = w.stepsPerQuarter;
    const double e = w.energy;
    const std::string name = pickWeightedName(*w.stream, {{"rise", 1.0},
                                                          {"steady16", 0.5 * e + 0.4},
                                                          {"steady8", 0.7 - 0.4 * e},
                                                          {"groups", 0.6},
                                                          {"fall", L >= 2 * q ? 0.4 : 0.0}});
    const std::string direction = pickWeightedName(*w.stream,
                                                   {{"down", 0.55}, {"around", 0.25}, {"up", 0.1}, {"zigzag", 0.1}});
    // How much of the run the snare leads before the toms take over ("around").
    const double lead = w.stream->uniformInt(0, 1) == 0 ? 0.25 : 0.5;
    const auto cells = w.rhythm(name);
    const double groupCount = largestGroup(cells) + 1;
    const double tomCount = static_cast<double>(w.toms.size());
    for (std::size_t j = 0; j < cells.size(); ++j)
    {
        const auto& cell = cells[j];
        const double t = static_cast<double>(cell.step) / L;
        std::string lane;
        // "around" plays snare up to `lead`, then spreads the toms over the rest. With lead 0.25
        // and three toms, t = 0.5 gives 3 × 0.25 / 0.75 = 1, tom_mid. figureWeights offers tom_run
        // only when a tom is a voice, so `toms` is not empty here.
        if (direction == "around")
            lane = lead > t ? "snare" : w.toms[clampedIndex(tomCount * (t - lead) / (1.0 - lead), w.toms.size())];
        else if (direction == "zigzag")
            lane = j % 2 == 1 ? w.toms.back() : w.voiceAt(t, "down");
        else if (name == "groups")
            lane = w.voiceAt(cell.group / groupCount, "down");
        else
            lane = w.voiceAt(t, direction);
        w.hit(lane, cell.step, cell.accent);
    }
    if (w.stream->uniform() < 0.5)
        w.kickUnder(cells, true);
}

void figUnison(Writer& w)
{
    const int L = w.length;
    const int q = w.stepsPerQuarter;
    const std::string name = pickWeightedName(*w.stream, {{"steady8", 1.0}, {"accents", 1.2}, {"groups_head", 0.8}});
    const std::string mode = pickWeightedName(*w.stream, {{"move", 0.5}, {"low", 0.3}, {"high_low", 0.2}});
    const auto cells = w.rhythm(name);
    // The uniform is drawn only for zones of two quarters or more, so shorter zones take one draw
    // fewer. A roll fills the last quarter with snare.
    const bool roll = L >= 2 * q && w.stream->uniform() < 0.35;
    const int rollStart = L - q;
    for (std::size_t j = 0; j < cells.size(); ++j)
    {
        const int s = cells[j].step;
        // Cells in the roll's quarter are skipped so the roll does not collide with unison hits.
        if (roll && s >= rollStart)
            continue;
        std::string tom;
        if (mode == "move")
            tom = w.voiceAt(static_cast<double>(s) / L, "down");
        else if (mode == "low")
            tom = w.toms.back();
        else
            tom = j % 2 == 1 ? w.toms.back() : w.toms.front();
        w.hit("snare", s, true);
        w.hit(tom, s, true);
        if (w.hasKick)
            w.hit("kick", s, true, 1, 0.0, 5);
    }
    if (roll)
        for (int s = rollStart; s < L; ++s)
            w.hit("snare", s, s == rollStart);
}

void figKickSnare(Writer& w)
{
    // Drawn even for a single-quarter zone, where the roll can never happen.
    const bool roll = w.stream->uniform() < 0.5;
    const auto parts = w.quarters();
    for (std::size_t index = 0; index < parts.size(); ++index)
    {
        const auto [start, size] = parts[index];
        if (roll && index + 1 == parts.size() && parts.size() >= 2)
        {
            for (int s = start; s < start + size; ++s)
                w.hit("snare", s, s == start);
            continue;
        }
        // A cell is four characters; a quarter of another length reads them
        // spread over its steps.
        const std::string& cell = kickSnareCells[static_cast<std::size_t>(w.stream->uniformInt(0, 9))];
        for (int j = 0; j < size; ++j)
        {
            // A 2-step quarter reads cell characters 0 and 2; a 3-step quarter reads 0, 1 and 2; a
            // 4-step quarter reads all four.
            const char voice = cell[static_cast<std::size_t>((4 * j / size) % 4)];
            if (voice == 'K')
                w.hit("kick", start + j, j == 0, 1, 0.0, 5);
            else if (voice == 'S')
                w.hit("snare", start + j, j == 0);
        }
    }
}

void figRoll32(Writer& w)
{
    const int L = w.length;
    const int q = w.stepsPerQuarter;
    int doubledFrom = 0;
    // With 16 steps at 4 per quarter, double strokes begin at step 12 or step 8. Shorter zones
    // take no draw and play single strokes throughout.
    if (L >= 2 * q && w.stream->uniform() < 0.6)
        doubledFrom = w.stream->uniform() < 0.5 ? L - q : L / 2;
    for (int i = 0; i < L; ++i)
        w.hit("snare", i, i % q == 0, i < doubledFrom ? 1 : 2);
}

void figTriplet(Writer& w)
{
    const int L = w.length;
    const int q = w.stepsPerQuarter;
    const std::string voice = pickWeightedName(*w.stream, {{"snare_toms", 1.0}, {"toms", 0.6}, {"unison_beat", 0.5}});
    const std::string direction = pickWeightedName(*w.stream, {{"down", 0.8}, {"up", 0.2}});
    for (const auto& [start, size] : w.quarters())
    {
        // Only full quarters on a four-step grid get the triplet; any other quarter is played as
        // plain snare.
        if (size == 4 && q == 4)
        {
            // Quarter-note triplet on a sixteenth grid: steps 0, 1 and 3 pushed
            // a third of a step later and earlier.
            const std::string first = w.voiceAt(static_cast<double>(start) / L, direction);
            if (voice == "toms")
                w.hit(first, start, true);
            else
            {
                w.hit("snare", start, true);
                if (voice == "unison_beat")
                {
                    w.hit(first, start, true);
                    if (w.hasKick)
                        w.hit("kick", start, true, 1, 0.0, 5);
                }
            }
            // Step 1 pushed a third of a step later sits at 4/3, and step 3 pulled a third earlier
            // sits at 8/3, so the three notes divide the quarter into thirds.
            w.hit(w.voiceAt(static_cast<double>(start + 1) / L, direction), start + 1, false, 1, 1.0 / 3.0);
            w.hit(w.voiceAt(static_cast<double>(start + 3) / L, direction), start + 3, false, 1, -1.0 / 3.0);
        }
        else
            for (int s = start; s < start + size; ++s)
                w.hit("snare", s, false);
    }
}

void figAlternate(Writer& w)
{
    const int L = w.length;
    const int q = w.stepsPerQuarter;
    // Parity 0 puts the snare on even steps and toms on odd ones; parity 1 swaps them.
    const int parity = static_cast<int>(w.stream->uniformInt(0, 1));
    const std::string direction = pickWeightedName(*w.stream, {{"down", 0.75}, {"up", 0.25}});
    for (int i = 0; i < L; ++i)
    {
        if (i % 2 == parity)
            w.hit("snare", i, i % q == 0);
        else
            w.hit(w.voiceAt(static_cast<double>(i) / L, direction), i, i % q == 0);
    }
}

void figGroups(Writer& w)
{
    const std::string name = pickWeightedName(*w.stream,
                                              {{"groups", 0.6}, {"groups_head", 0.25}, {"groups_ends", 0.15}});
    // Snare first, then the toms high to low; reversed one time in five so the figure runs upward.
    std::vector<std::string> lanes{"snare"};
    lanes.insert(lanes.end(), w.toms.begin(), w.toms.end());
    if (w.stream->uniform() < 0.2)
        std::reverse(lanes.begin(), lanes.end());
    const auto cells = w.rhythm(name);
    const int groupCount = largestGroup(cells) + 1;
    const int laneCount = static_cast<int>(lanes.size());
    for (const auto& cell : cells)
    {
        // Groups are spread over lanes by index. With three groups and four lanes, groups 0, 1 and
        // 2 land on lanes 0, 1 and 2, so the last lane can go unused.
        const int lane = std::min(cell.group * laneCount / groupCount, laneCount - 1);
        w.hit(lanes[static_cast<std::size_t>(lane)], cell.step, cell.accent);
    }
    if (w.stream->uniform() < 0.5)
        w.kickUnder(cells, true);
}

void figAccents(Writer& w)
{
    const int L = w.length;
    const auto cells = w.rhythm("accents");
    for (const auto& cell : cells)
    {
        const int s = cell.step;
        w.hit("snare", s, true);
        if (!w.toms.empty())
        {
            // This uniform is drawn for each cell only when toms exist, so the draw count depends
            // on both voices and cells.
            const std::string tom = w.stream->uniform() < 0.5 ? w.voiceAt(static_cast<double>(s) / L, "down")
                                                              : w.toms.back();
            w.hit(tom, s, true);
        }
        if (w.hasKick)
            w.hit("kick", s, true, 1, 0.0, 5);
    }
    if (w.stream->uniform() < 0.3 && L > 3)
    {
        // These unaccented snares replace any accented snare already on the last two steps.
        w.hit("snare", L - 2, false);
        w.hit("snare", L - 1, false);
    }
}

void figPickup(Writer& w)
{
    const int L = w.length;
    const int q = w.stepsPerQuarter;
    // The uniform is drawn only for zones of two quarters or more. The zone is capped at the fill
    // length.
    const int quarterCount = L >= 2 * q && w.stream->uniform() < 0.4 ? 2 : 1;
    const int zone = std::min(L, quarterCount * q);
    const int zoneStart = L - zone;
    const bool tomsMode = !w.toms.empty() && w.stream->uniform() < 0.4;
    const int tomCount = static_cast<int>(w.toms.size());
    for (int s = zoneStart; s < L; s += q)
    {
        const int size = std::min(L - s, q);
        // Four-step quarters take a random pickup cell; quarters of any other size play every
        // step.
        const std::string cell = size == 4 ? pickupCells[static_cast<std::size_t>(w.stream->uniformInt(0, 7))]
                                           : std::string(static_cast<std::size_t>(size), 'x');
        for (int j = 0; j < size; ++j)
        {
            if (cell[static_cast<std::size_t>(j)] != 'x')
                continue;
            if (tomsMode)
            {
                // High to low across the zone.
                const int i = std::min(tomCount * (s + j - zoneStart) / zone, tomCount - 1);
                w.hit(w.toms[static_cast<std::size_t>(i)], s + j, j == 0);
            }
            else
                w.hit("snare", s + j, j == 0);
        }
    }
}

} // namespace rv
