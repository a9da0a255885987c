#pragma once

#include "generator/Random.h"
#include "model/Pattern.h"
#include "model/TimeSignature.h"

#include <string>
#include <vector>

namespace rv::test {

// One hit of a hand-written bar: plain unless an offset is given.
struct Note
{
    std::string lane;
    int step;
    int velocity;
    double offset = 0.0;
};

// A bar holding exactly the notes, in the meter (4/4, 4 steps per quarter by default).
inline Pattern bar(const std::vector<Note>& notes, const TimeSignature& meter = TimeSignature())
{
    Pattern pattern(meter);
    for (const Note& note : notes)
        pattern = pattern.withHit(note.lane, note.step, Hit(note.velocity, note.offset));
    return pattern;
}

// The stream after `outputs` more 32-bit outputs: what a transform must leave
// behind when it draws exactly that many.
inline Pcg32 advanced(Pcg32 stream, int outputs)
{
    for (int i = 0; i < outputs; ++i)
        stream.next();
    return stream;
}

// The velocity of every step of a lane, 0 where the step is empty.
inline std::vector<int> velocities(const Pattern& pattern, const std::string& lane)
{
    std::vector<int> result;
    for (const auto& step : pattern.laneSteps(lane))
        result.push_back(step ? step->velocity : 0);
    return result;
}

} // namespace rv::test
