#pragma once

// Measures the built-in styles as the plug-in plays them: the example song,
// rendered with a style, its own default controls and a motif drawn with the
// song seed, read back bar by bar as a drummer would hear it. Built with the
// tests (the listening tool and the style tests share it), not part of the product.

#include "generator/Style.h"
#include "model/Controls.h"
#include "model/Library.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rv::figures {

// One part of a style's defining figure: on these lanes (any of them), the
// listed steps of a bar in the style's own meter hold a hit and the rest steps
// hold none.
struct FigureCheck
{
    std::string style;
    std::vector<std::string> lanes;
    std::vector<int> hits;
    std::vector<int> rests;
};

const std::vector<FigureCheck>& figureChecks();

// A colour: an ornament the style's description names, heard in some bars and
// not in others. Steps empty: any step of the lanes; rolls: only hits of more
// than one stroke count; ghost: the colour is the style's ghost notes, which
// the Ghost notes control governs (none at 0).
struct Colour
{
    std::string name;
    std::vector<std::string> lanes;
    std::vector<int> steps;
    bool rolls = false;
    bool ghost = false;
};

// What the measures need to know about a style beyond its document.
struct StyleProfile
{
    std::string style;
    std::vector<std::string> backbeatLanes; // the loud backbeat voice(s)
    std::vector<int> backbeatSteps;         // in a 4/4 bar of the style's grid
    std::vector<Colour> colours;
    bool fourOnTheFloor = false;
    // The hats themselves are the figure: the ride does not stand in for them.
    bool hatsEssential = false;
};

const std::vector<StyleProfile>& styleProfiles();
// Throws std::out_of_range for a style without a profile.
const StyleProfile& styleProfile(const std::string& style);

// The song seeds every style is measured with.
const std::vector<std::int64_t>& songSeeds();

Song exampleSong(const Library& library);

// The song as the plug-in renders it on start-up with this style: the song's
// seed set, its tempo at the middle of the style's range, the style's default
// controls held as the session holds them (whole percents), one motif drawn at
// neutral intensity with every lane seeded by the song seed. `knobs`, when
// given, are controls the user turned: they override the style's defaults,
// and the motif follows them as it does when a knob is let go.
RenderedSong renderAsPlugin(const Song& example, const Style& style, std::int64_t seed, const Controls* knobs = nullptr);

// One hit as heard in a bar: its cycle matched and its chance draw played.
struct HeardHit
{
    std::string lane;
    int step = 0;
    Hit hit;
};

// Every bar of the song with what was heard in it.
struct HeardBar
{
    const SongBar* bar = nullptr;
    std::vector<HeardHit> hits;
    bool figureFill = false; // a "small", "medium" or "large" fill plays in it
    bool anyFill = false;
};

std::vector<HeardBar> hearBars(const RenderedSong& song);

// What a "small", "medium" or "large" fill bar plays, found by drawing the
// fill again from its stream: its figure ("snare_roll", "pickup", ...), the
// steps of the bar where the figure places an accent (a note at the accent
// level of the fill's velocity shape) and those where the figure itself
// strikes kick and snare together, each in order.
struct FillReading
{
    std::string figure; // empty when the bar holds no figure fill
    std::vector<int> accents;
    std::vector<int> unisons;
};

FillReading readFill(const Style& style, const RenderedSong& song, const SongBar& bar, std::int64_t seed);

// A fill as heard: a figure fill ("small", "medium", "large") or a build bar.
struct PlayedFill
{
    std::string section;
    std::string type;
    std::string figure; // figure fills only
    int notes = 0;      // notes the fill added to the groove
    int loudest = 0;    // their highest velocity
    int unisons = 0;    // steps of the fill where kick and snare sound together
    // Figure fills only: steps holding an accent; of them, those where the
    // figure strikes kick and snare together, and those where its snare meets
    // the groove's kick, which a pickup leaves playing.
    int accents = 0;
    int unisonAccents = 0;
    int grooveKickAccents = 0;
};

struct SectionFigures
{
    std::string name;
    int grooveBars = 0;
    int distinctBars = 0;   // among the groove bars, by the (lane, step) heard
    int commonestBar = 0;   // groove bars sounding like the commonest one
    double figureShare = 0; // groove bars that hold the whole defining figure
};

struct StyleFigures
{
    int chorusBackbeats = 0;
    double chorusAt127 = 0.0;                                 // share of chorus backbeats at velocity 127
    double chorusMinusVerse = 0.0;                            // backbeat mean, chorus minus verse
    std::vector<std::pair<std::string, double>> colourShares; // groove bars a colour plays in
    std::vector<std::pair<std::string, int>> colourNotes;     // a colour's notes outside the fills, whole song
    int notes = 0;                                            // every note the song plays
    std::vector<SectionFigures> sections;
    int fillNotes = 0;        // notes the small, medium and large fills added
    int offGridFillNotes = 0; // of them, off the triplet grid (odd sextuplets)
    int fillBeats = 0;        // beats inside those fill zones
    int kicklessFillBeats = 0;
    double chorusBackbeatMean = 0.0;
    std::vector<PlayedFill> fills; // figure fills and build bars, in song order
};

// The share of the figure fills' notes each figure played, by figure name.
std::vector<std::pair<std::string, double>> figureShares(const StyleFigures& figures);
// The loudest note of the figure fills and builds.
int loudestFill(const StyleFigures& figures);
// A "large" fill that rolls on the snare through the whole bar.
bool wholeBarSnareRoll(const PlayedFill& fill);
// A figure fill that strikes kick and snare together on more than a quarter
// of its accents: the kit struck as one block rather than a phrase.
bool unisonOnTheAccents(const PlayedFill& fill);
// Fill bars (figure fills and build bars) in which kick and snare sound together.
int fillsWithUnisons(const StyleFigures& figures);

// `seed` is the song seed the song was rendered with.
StyleFigures measure(const Style& style, const RenderedSong& song, std::int64_t seed);

} // namespace rv::figures
