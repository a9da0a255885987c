/*
 * Helpers over the song model that need more than a field: a section's role taken from its name,
 * the time signature a section plays in, and step edits between two bars of a groove. applyEdits
 * and diffEdits work on one bar and assume both patterns share one meter. songStructure strips a
 * song down to its layout by resetting fields on a copy.
 */
#include "model/Song.h"

#include "model/Rounding.h"

#include <set>
#include <string_view>

namespace rv {

std::string Section::baseName() const
{
    // Trailing numbering: "verse 2", "chorus_10", "pre-chorus-".
    constexpr std::string_view numbering = "0123456789_- ";
    // Only trailing numbering characters are cut: "verse 2" ends its letters at index 4 and gives
    // "verse", and "pre-chorus-" gives "pre-chorus" with its inner dash kept.
    const auto last = name.find_last_not_of(numbering);
    // An empty name, or one made only of digits, spaces, dashes and underscores, has no letter to
    // cut back to and is kept whole.
    if (last == std::string::npos)
        return name;
    return name.substr(0, last + 1);
}

TimeSignature Song::sectionMeter(const Section& section, int defaultStepsPerQuarter) const
{
    const int sectionNumerator = section.meter ? section.meter->numerator : numerator;
    const int sectionDenominator = section.meter ? section.meter->denominator : denominator;
    // Steps per quarter come from the song alone, since a section stores no grid of its own; only
    // the meter may differ per section.
    const int steps = stepsPerQuarter ? *stepsPerQuarter : defaultStepsPerQuarter;
    // No check happens before this point: an invalid numerator, denominator or grid from the
    // section or the song is refused by the TimeSignature constructor.
    return TimeSignature(sectionNumerator, sectionDenominator, steps);
}

Pattern applyEdits(Pattern pattern, const std::vector<StepEdit>& edits)
{
    if (edits.empty())
        return pattern;
    // All edits written in one copy of the bar: a song may hold tens of
    // thousands of them, and a copy per edit would cost their number times the bar.
    const int stepsPerBar = pattern.meter.stepsPerBar();
    std::vector<CellWrite> writes;
    writes.reserve(edits.size());
    for (const StepEdit& edit : edits)
    {
        // Steps outside the bar are skipped quietly, so an edit left over from a longer meter does
        // no harm after a meter change.
        if (edit.step < 0 || edit.step >= stepsPerBar)
            continue;
        std::optional<Hit> cell;
        // A velocity of 0 or less leaves the cell empty, and writing an empty cell clears it. The
        // offset is clamped and quantised first, while the other hit fields go to the Hit
        // constructor as stored, to be checked there.
        if (edit.vel > 0)
            cell = Hit(edit.vel, quantiseOffset(edit.offset), edit.repeat, edit.chance, edit.every, edit.on,
                       std::vector<int>(edit.levels.begin(), edit.levels.end()));
        writes.push_back(CellWrite{edit.lane, edit.step, std::move(cell)});
    }
    return pattern.withHits(writes);
}

std::vector<StepEdit> diffEdits(const Pattern& base, const Pattern& target)
{
    // The set merges and deduplicates the lane names of both patterns, so a lane that only one of
    // them has still gets its cells compared.
    std::set<std::string> lanes; // std::string orders bytewise
    for (const Lane& lane : base.lanes)
        lanes.insert(lane.name);
    for (const Lane& lane : target.lanes)
        lanes.insert(lane.name);

    std::vector<StepEdit> edits;
    // Only base's meter sets the bar length: steps that target has beyond it produce no edit.
    const int stepsPerBar = base.meter.stepsPerBar();
    for (const std::string& lane : lanes)
        for (int step = 0; step < stepsPerBar; ++step)
        {
            const std::optional<Hit> from = base.hit(lane, step);
            const std::optional<Hit> to = target.hit(lane, step);
            // Two empty cells, or two equal hits, need no edit.
            if (from == to)
                continue;
            StepEdit edit;
            edit.lane = lane;
            edit.step = step;
            // When target's cell is empty, the edit keeps vel 0, which applyEdits reads as
            // clearing the cell.
            if (to)
            {
                edit.vel = to->velocity;
                edit.offset = to->offset;
                edit.repeat = to->repeat;
                edit.chance = to->chance;
                edit.every = to->every;
                edit.on = to->on;
                edit.levels.assign(to->levels.begin(), to->levels.end());
            }
            edits.push_back(std::move(edit));
        }
    return edits;
}

Song songStructure(const Song& song)
{
    // Title, tempo, meter and each section's name, bars, energy, fill and crash settings stay;
    // only the listed members are reset.
    Song structure = song;
    structure.style.reset();
    structure.seed = 0;
    structure.params.clear();
    structure.chanceSeed.reset();
    for (Section& section : structure.sections)
    {
        section.variationSeed.reset();
        section.fillSeed.reset();
        section.chanceSeed.reset();
        section.frozen.reset();
        section.edits.clear();
        section.fillEdits.clear();
    }
    return structure;
}

} // namespace rv
