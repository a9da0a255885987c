#pragma once

#include "generator/Random.h"
#include "model/Json.h"
#include "model/Pattern.h"

#include <string>
#include <utility>
#include <vector>

namespace rv {

// (name, weight) pairs: a choice drawn by weight.
using WeightedNames = std::vector<std::pair<std::string, double>>;

// The tom lanes from high to low: the order in which fills run across the toms.
extern const std::vector<std::string> tomLanes;

// Velocity shapes of a figure fill: "crescendo", "accents", "flat", "late".
extern const WeightedNames velocityShapes;
// Note cells: "x" a note, "." a rest; in kickSnareCells "K" a kick, "S" a snare.
extern const std::vector<std::string> accentCells4;
extern const std::vector<std::string> accentCells8;
extern const std::vector<std::string> densityCells;
extern const std::vector<std::string> pickupCells;
extern const std::vector<std::string> kickSnareCells;

// One note position of a rhythm: its step in the fill, its accent and the
// index of the group (quarter or note group) it belongs to.
struct FillCell
{
    int step = 0;
    bool accent = false;
    int group = 0;

    bool operator==(const FillCell&) const = default;
};

// Collects the notes of one figure fill. Steps count from the first step of the
// fill zone (0 .. length - 1). Every draw of a figure goes through `stream`, in
// a fixed order: the same stream state always gives the same notes.
struct Writer
{
    Pcg32* stream;
    int length;
    int stepsPerQuarter;
    std::vector<std::string> toms; // among the voices, always high to low
    bool hasKick;
    bool hasClap;
    const Json* settings;
    double humanize;
    double intensity;
    double energy; // 0..1
    std::string shape;
    double velStart;
    double velEnd;
    std::vector<PlacedHit> placed; // one per (lane, step)

    // Draws the velocity shape (one draw).
    Writer(Pcg32& stream, int length, int stepsPerQuarter, const std::vector<std::string>& voices, const Json& settings,
           double humanize, double intensity, double energy);

    // Writes one note; a note already placed on (lane, step) is replaced in
    // place. Always two normal draws of twelve outputs: the offset noise, then
    // the velocity noise, also when humanize is 0.
    void hit(const std::string& lane, int step, bool accent, int strokes = 1, double offset = 0.0, int drop = 0);
    // The shaped velocity of a step, with its noise (one normal draw).
    int velocity(int step, bool accent);
    // The tom at x (0..1) across the toms: "down" runs high to low, anything
    // else low to high. Needs at least one tom.
    const std::string& voiceAt(double x, const std::string& direction) const;
    // A kick (drop 8) under every cell, or under the accented ones only; only
    // when the voices have the kick.
    void kickUnder(const std::vector<FillCell>& cells, bool accentedOnly);
    // The fill cut into quarters: (start, length).
    std::vector<std::pair<int, int>> quarters() const;
    // The fill cut into groups of consecutive steps (2, 3 or 4 steps when the
    // fill is longer than 4).
    std::vector<std::vector<int>> groups();
    // Sorted offsets 0..n-1 spread over n steps at a density.
    std::vector<int> subdivide(int n, double density);
    // The cells of a named rhythm ("steady16", "steady8", "groups",
    // "groups_head", "groups_ends", "accents", "rise", "fall", or any other
    // name, which plays like "late").
    std::vector<FillCell> rhythm(const std::string& name);
};

// One cell of densityCells drawn near a density (one draw).
const std::string& densityCell(Pcg32& stream, double density);
// The toms of tomLanes that the voices name, in tomLanes' order.
std::vector<std::string> tomsAmong(const std::vector<std::string>& voices);
// The strings of a JSON array; any other value gives an empty list. An element
// that is not a string throws JsonError.
std::vector<std::string> readStringArray(const Json& value);
// The member `key` of the fill settings when it is a number (integer or
// double), else the fallback.
double settingNumber(const Json& settings, const std::string& key, double fallback);
// One name drawn by weight among the entries weighing more than 0 (one draw).
std::string pickWeightedName(Pcg32& stream, const WeightedNames& choices);

void figSnareRoll(Writer& writer);
void figTomRun(Writer& writer);
void figUnison(Writer& writer);
void figKickSnare(Writer& writer);
void figRoll32(Writer& writer);
void figTriplet(Writer& writer);
void figAlternate(Writer& writer);
void figGroups(Writer& writer);
void figAccents(Writer& writer);
void figPickup(Writer& writer);

} // namespace rv
