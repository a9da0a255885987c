#pragma once

#include "generator/FillFigures.h"
#include "generator/FillResult.h"
#include "generator/Random.h"
#include "model/Json.h"
#include "model/Pattern.h"

#include <string>
#include <vector>

namespace rv {

// Lanes a build empties over its whole bar.
extern const std::vector<std::string> buildClearLanes;
// Hi-hats and ride: the time-keeping lanes a fill may cut or keep.
extern const std::vector<std::string> hatRideLanes;

// One stage of a build's crescendo: a quarter whose place in the build (0..1)
// lies below `position` (and not below an earlier stage's) plays at `level`:
// 0 quarters, 1 eighths, 2 sixteenths, 3 sixteenths of two strokes, -1
// quarter-note triplets (as heard at 4 steps per quarter).
struct BuildStage
{
    double position = 0.0;
    int level = 0;

    bool operator==(const BuildStage&) const = default;
};

struct BuildSchedule
{
    std::string name;
    std::vector<BuildStage> stages;

    bool operator==(const BuildSchedule&) const = default;
};

extern const std::vector<BuildSchedule> buildVariants;
extern const WeightedNames buildVariantWeights;

// A velocity on the fill's ramp at x (0..1), plus add, with its noise (one
// normal draw): (noise + (velEnd - velStart) * x + velStart + add) * intensity.
int rampVelocity(double x, const Json& settings, Pcg32& stream, double humanize, double intensity, double add = 0.0);

// Bar barIndex of a build over barCount bars: snare notes that get denser and
// louder to the end. The plan (schedule, voice, kick, hats, tail, start
// velocity) comes from the plan stream, which every bar of one build receives
// in the same state; each note's noise comes from the bar's own fill stream.
FillResult buildFill(const Pattern& bar, int barIndex, int barCount, Pcg32& fillStream, Pcg32& planStream,
                     const Json& settings, double humanize, double intensity);
// A thinned-out bar, with an optional short ending.
FillResult dropFill(const Pattern& bar, Pcg32& fillStream, const Json& settings, double humanize, double intensity);
// A band break at the end of the bar after one last hit; startStep is the
// break's first step.
FillResult stopFill(const Pattern& bar, Pcg32& fillStream, const Json& settings, double humanize, double intensity);

} // namespace rv
