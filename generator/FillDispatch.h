#pragma once

#include "generator/FillFigures.h"
#include "generator/FillRequest.h"
#include "generator/FillResult.h"
#include "generator/Random.h"
#include "model/Json.h"
#include "model/Pattern.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rv {

// One figure of the figure fills ("small", "medium", "large"): its name (which
// enters nothing but the choice) and the function that writes it.
struct FillFigure
{
    std::string name;
    void (*draw)(Writer& writer);
};

// The ten figures, in the order their weights are drawn: "snare_roll",
// "tom_run", "unison", "kick_snare", "roll32", "triplet", "alternate",
// "groups", "accents", "pickup".
const std::vector<FillFigure>& fillFigures();
// The voice families a figure needs: "tom" (a tom among the voices) or "kick".
extern const std::map<std::string, std::vector<std::string>> figureFamilies;
// Factors on figure weights below energy 0.4 and above 0.7; a figure not
// listed keeps its weight.
extern const WeightedNames lowEnergyFigureFactors;
extern const WeightedNames highEnergyFigureFactors;
// Lanes a figure fill empties in its zone: all of them, or, under "pickup",
// only snare, clap, rim and toms, so the groove's kick, hats and cymbals go on.
extern const std::vector<std::string> fillZoneLanes;
extern const std::vector<std::string> pickupZoneLanes;

// The fill of one bar: "none" gives no fill and draws nothing; "build", "drop"
// and "stop" rewrite the bar; "small", "medium" and "large" lay a figure over
// its end, drawing again (up to request.tries times) while the fill's key is
// in request.avoid. Throws std::invalid_argument "unknown fill type 'X'" for a
// type outside fillTypes; JsonError for a figure weight that is not a number or
// a voice that is not a string.
std::optional<FillResult> renderFill(const Pattern& bar, const std::string& type, Pcg32& fillStream,
                                     const FillRequest& request);

// Steps a fill takes at the end of its bar. Throws std::invalid_argument "no
// fixed length for fill 'X'" for "none", "stop" and unknown types.
int fillStepCount(const std::string& type, int stepsPerBar, int stepsPerQuarter);
// Bars a fill takes at a section's end: 0 for "none", up to 2 for "build",
// else 1 (unknown types too).
int fillBarCount(const std::string& type, int sectionBars);
// "build", "stop" and "drop" rewrite the whole bar; their keys are not avoided.
bool fillReplacesBar(const std::string& type);

// One figure-fill attempt: the velocity shape, the figure, the figure's notes
// and the ending touches, all drawn from the stream in that order.
FillResult figureFill(const Pattern& bar, const std::string& type, Pcg32& stream, const Json& settings, double humanize,
                      double intensity, double energy);
// The figures a fill may draw with their weights, in table order; never empty.
WeightedNames figureWeights(const Json& settings, const Writer& writer, double energy);

} // namespace rv
