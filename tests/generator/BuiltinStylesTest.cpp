/*
 * Checks the forty built-in drum styles against a fixed table: which documents the library holds,
 * their identity fields and required keys, how energy, fill and default controls merge, and which
 * setting names are allowed. identities() is the one source of expected names, order, meters,
 * tempo ranges and lanes, and every test walks either it or the library's own listing. Documents
 * are loaded through builtinDocument, which reads from one shared library. The generator tests
 * draw motifs with generatePattern over fixed seeds. Figure checks from StyleFigures.h say which
 * steps must hold unconditional hits and which must stay empty, and the accent and laid-back
 * checks average velocities and offsets over forty seeds.
 */
#include "RendererTestSupport.h"
#include "StyleFigures.h"

#include "generator/MotifGenerator.h"
#include "generator/Style.h"

#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/Pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using rv::test::builtinLibrary;

// Looks a style up by name in one library that is built on the first call and reused after that;
// an unknown name throws std::runtime_error, and the text found is parsed as JSON again on each
// call.
rv::Json builtinDocument(const std::string& name)
{
    static const rv::Library library = builtinLibrary();
    const auto text = library.find("styles", name);
    if (!text)
        throw std::runtime_error("no built-in style " + name);
    return rv::parseJson(*text);
}

// Parses a fresh rv::Style on every call, and nothing is cached beyond the library.
rv::Style builtinStyle(const std::string& name)
{
    return rv::parseStyle(builtinDocument(name));
}

// Collects lane keys in the order LaneSpecs iterates. The lane test compares them with rows such
// as kick, snare, hat_closed, which are not alphabetical, so it passes only if that order follows
// the document.
std::vector<std::string> laneNames(const rv::LaneSpecs& lanes)
{
    std::vector<std::string> names;
    for (const auto& [key, spec] : lanes)
        names.push_back(key);
    return names;
}

// Keys come out in asObject's order, and the energy test expects low, high, high_cymbal,
// density_swing, intensity_swing, so it also checks that this order is the document's.
std::vector<std::string> memberNames(const rv::Json& object)
{
    std::vector<std::string> names;
    for (const auto& [key, value] : object.asObject())
        names.push_back(key);
    return names;
}

// One expected row per built-in style, compared against both the raw document and the parsed
// rv::Style.
struct Identity
{
    std::string name;
    std::string label;
    std::string category;
    int numerator;
    int denominator;
    bool stepsPerQuarterGiven; // else "steps_per_bar" 16
    // When stepsPerQuarterGiven is false this is 4 in every row: 16 steps per bar spread over the
    // four quarters of 4/4.
    int stepsPerQuarter;
    // The tempo bounds are whole numbers, so comparing them as exact doubles with the parsed style
    // works.
    double bpmLow;
    double bpmHigh;
    std::vector<std::string> lanes;
};

// A function-local static, so the table is built once. Rows are in ascending name order because
// the store test compares the library's listing with this order exactly.
const std::vector<Identity>& identities()
{
    static const std::vector<Identity> rows{
        {"blues_shuffle", "Blues Shuffle", "Jazz & Blues", 4, 4, true, 6, 80, 120, {"kick", "snare", "hat_closed"}},
        {"boom_bap", "Boom Bap", "Hip-Hop", 4, 4, false, 4, 85, 98, {"kick", "snare", "hat_closed", "hat_open"}},
        {"bossa_nova",
         "Bossa Nova",
         "Latin & Caribbean",
         4,
         4,
         false,
         4,
         120,
         140,
         {"kick", "rim", "hat_closed", "hat_pedal"}},
        {"breakbeat", "Breakbeat", "Electronic", 4, 4, false, 4, 125, 140, {"kick", "snare", "hat_closed", "hat_open"}},
        {"chillwave",
         "Chillwave",
         "Synthwave",
         4,
         4,
         false,
         4,
         75,
         95,
         {"kick", "snare", "rim", "hat_open", "hat_closed", "perc"}},
        {"dance_pop",
         "Dance Pop",
         "Pop",
         4,
         4,
         false,
         4,
         115,
         128,
         {"kick", "clap", "snare", "hat_closed", "hat_open", "perc"}},
        {"darksynth", "Darksynth", "Synthwave", 4, 4, false, 4, 110, 140, {"kick", "snare", "clap", "ride", "tom_low"}},
        {"disco", "Disco", "Funk & Soul", 4, 4, false, 4, 110, 130, {"kick", "snare", "hat_closed", "hat_open", "perc"}},
        {"dreamwave", "Dreamwave", "Synthwave", 4, 4, false, 4, 80, 105, {"kick", "snare", "rim", "hat_closed", "perc"}},
        {"drum_and_bass", "Drum & Bass", "Electronic", 4, 4, false, 4, 165, 178, {"kick", "snare", "ride", "perc"}},
        {"electro_80s",
         "80s Electro",
         "80s",
         4,
         4,
         false,
         4,
         105,
         130,
         {"kick", "clap", "snare", "hat_closed", "perc", "tom_mid", "tom_low"}},
        {"funk_16ths", "Funk 16ths", "Funk & Soul", 4, 4, false, 4, 90, 115, {"kick", "snare", "hat_closed", "hat_open"}},
        {"hard_rock", "Hard Rock", "Rock", 4, 4, false, 4, 110, 145, {"kick", "snare", "hat_closed", "hat_open"}},
        {"house", "House", "Electronic", 4, 4, false, 4, 118, 128, {"kick", "clap", "hat_open", "perc", "rim"}},
        {"italo_disco",
         "Italo Disco",
         "80s",
         4,
         4,
         false,
         4,
         110,
         130,
         {"kick", "snare", "clap", "hat_closed", "perc", "tom_high", "tom_low"}},
        {"jazz_swing", "Jazz Swing", "Jazz & Blues", 4, 4, true, 6, 120, 220, {"ride", "hat_pedal", "kick", "snare"}},
        {"jazz_waltz", "Jazz Waltz", "Jazz & Blues", 3, 4, true, 6, 110, 180, {"ride", "hat_pedal", "kick", "snare"}},
        {"lofi_hip_hop", "Lo-fi Hip-Hop", "Hip-Hop", 4, 4, false, 4, 70, 90, {"kick", "snare", "rim", "hat_closed"}},
        {"metal_double_kick", "Metal Double Kick", "Rock", 4, 4, false, 4, 100, 160, {"kick", "snare", "hat_closed"}},
        {"neo_soul", "Neo Soul", "Funk & Soul", 4, 4, false, 4, 70, 95, {"kick", "snare", "rim", "hat_closed", "hat_open"}},
        {"new_wave", "New Wave", "80s", 4, 4, false, 4, 130, 165, {"kick", "snare", "hat_closed", "tom_low", "hat_open"}},
        {"outrun_four",
         "Outrun Four",
         "Synthwave",
         4,
         4,
         false,
         4,
         110,
         135,
         {"kick", "clap", "snare", "hat_pedal", "hat_closed"}},
        {"pop_ballad", "Pop Ballad", "Pop", 4, 4, false, 4, 60, 85, {"kick", "rim", "snare", "hat_closed"}},
        {"pop_straight", "Pop Straight", "Pop", 4, 4, false, 4, 95, 125, {"kick", "snare", "clap", "hat_closed", "perc"}},
        {"power_ballad",
         "Power Ballad",
         "80s",
         4,
         4,
         false,
         4,
         65,
         95,
         {"kick", "snare", "hat_closed", "tom_low", "tom_high"}},
        {"punk", "Punk", "Rock", 4, 4, false, 4, 160, 200, {"kick", "snare", "hat_closed"}},
        {"reggae_one_drop",
         "Reggae One Drop",
         "Latin & Caribbean",
         4,
         4,
         true,
         6,
         70,
         85,
         {"kick", "rim", "hat_closed", "hat_open"}},
        {"reggaeton", "Reggaeton", "Latin & Caribbean", 4, 4, false, 4, 88, 100, {"kick", "snare", "clap", "hat_closed"}},
        {"rock_halftime",
         "Rock Half-time",
         "Rock",
         4,
         4,
         false,
         4,
         120,
         160,
         {"kick", "snare", "hat_closed", "hat_open", "tom_low"}},
        {"rock_shuffle", "Rock Shuffle", "Rock", 4, 4, true, 6, 95, 130, {"kick", "snare", "hat_closed"}},
        {"rock_straight", "Rock Straight", "Rock", 4, 4, false, 4, 100, 140, {"kick", "snare", "hat_closed", "hat_open"}},
        {"sixties_soul", "Sixties Soul", "Funk & Soul", 4, 4, false, 4, 95, 125, {"kick", "snare", "perc", "hat_closed"}},
        {"synthwave_basic",
         "Synthwave Basic",
         "Synthwave",
         4,
         4,
         false,
         4,
         95,
         125,
         {"kick", "snare", "clap", "hat_closed", "hat_open"}},
        {"synthwave_classic",
         "Synthwave Classic",
         "Synthwave",
         4,
         4,
         false,
         4,
         90,
         120,
         {"kick", "snare", "clap", "hat_closed", "hat_open"}},
        {"synthwave_drive",
         "Synthwave Drive",
         "Synthwave",
         4,
         4,
         false,
         4,
         110,
         140,
         {"kick", "snare", "clap", "hat_closed", "hat_open"}},
        {"synthwave_gated",
         "Synthwave Gated",
         "Synthwave",
         4,
         4,
         false,
         4,
         80,
         105,
         {"kick", "snare", "clap", "hat_closed", "tom_low", "tom_mid"}},
        {"synthwave_halftime",
         "Synthwave Half-time",
         "Synthwave",
         4,
         4,
         false,
         4,
         90,
         140,
         {"kick", "snare", "clap", "hat_closed", "hat_open", "tom_low", "tom_mid"}},
        {"techno", "Techno", "Electronic", 4, 4, false, 4, 125, 140, {"kick", "hat_closed", "rim", "clap", "ride"}},
        {"trap", "Trap", "Hip-Hop", 4, 4, false, 4, 130, 160, {"kick", "snare", "clap", "hat_closed", "hat_open"}},
        {"uk_garage",
         "UK Garage 2-step",
         "Electronic",
         4,
         4,
         false,
         4,
         128,
         136,
         {"kick", "snare", "rim", "hat_closed", "perc"}},
    };
    return rows;
}

// Guards the shipped style set: exactly these 40 documents, in the store's
// category "styles", and nothing else.
TEST(BuiltinStyles, StoreHoldsExactlyTheFortyStyles)
{
    // The expected listing comes from the table, so adding, removing or reordering a style in only
    // one place fails here.
    std::vector<std::string> expected;
    for (const auto& row : identities())
        expected.push_back(row.name);
    EXPECT_EQ(builtinLibrary().list("styles"), expected);
}

// Guards every style's identity and form: each document parses, carries every
// top-level key (and no "meters"), and its name, label, category, meter, step
// grid, tempo range and lanes are the fixed ones.
TEST(BuiltinStyles, EveryStyleParsesWithItsFixedIdentity)
{
    // The eleven keys every document must carry; a document may still have others, but meters is
    // ruled out below.
    const std::vector<std::string> requiredKeys{"name",           "label",     "category",  "description",
                                                "time_signature", "bpm_range", "defaults",  "lanes",
                                                "energy",         "fill",      "variations"};
    for (const auto& row : identities())
    {
        SCOPED_TRACE(row.name);
        const rv::Json document = builtinDocument(row.name);
        for (const auto& key : requiredKeys)
            EXPECT_TRUE(document.has(key)) << key;
        EXPECT_FALSE(document.has("meters"));
        // Exactly one step-grid key must appear: steps_per_quarter for the five triplet rows, all
        // 6, and steps_per_bar 16 for the rest.
        if (row.stepsPerQuarterGiven)
        {
            EXPECT_EQ(document.at("steps_per_quarter").asInt(), row.stepsPerQuarter);
            EXPECT_FALSE(document.has("steps_per_bar"));
        }
        else
        {
            EXPECT_EQ(document.at("steps_per_bar").asInt(), 16);
            EXPECT_FALSE(document.has("steps_per_quarter"));
        }

        rv::Style style;
        // ASSERT_NO_THROW ends the whole test on a throw, so in that run the styles after the
        // failing one go unchecked.
        ASSERT_NO_THROW(style = rv::parseStyle(document));
        EXPECT_EQ(style.name, row.name);
        EXPECT_EQ(style.label, row.label);
        EXPECT_EQ(style.category, row.category);
        // Both branches end in one TimeSignature: 4, 4, 6 for blues_shuffle, and 4, 4, 4 for
        // boom_bap, whose 16 steps per bar give 4 per quarter.
        EXPECT_EQ(style.meter, rv::TimeSignature(row.numerator, row.denominator, row.stepsPerQuarter));
        EXPECT_EQ(style.bpmLow, row.bpmLow);
        EXPECT_EQ(style.bpmHigh, row.bpmHigh);
        EXPECT_EQ(laneNames(style.lanes), row.lanes);
        EXPECT_FALSE(style.description.empty());
        EXPECT_TRUE(style.meters.empty());
    }
}

// Guards that parsing merges every style's "energy", "fill" and "defaults"
// exactly as setting their members one by one over the defaults does, key
// order included.
TEST(BuiltinStyles, MembersMergeAsWhenSetOneByOne)
{
    // merged is taken by value, so each call starts from a fresh copy of the defaults, and set
    // then writes each of the document's members over it.
    const auto setOneByOne = [](rv::Json merged, const rv::Json& members) {
        for (const auto& [key, value] : members.asObject())
            merged.set(key, value);
        return merged;
    };
    for (const auto& name : builtinLibrary().list("styles"))
    {
        const rv::Json document = builtinDocument(name);
        const rv::Style style = rv::parseStyle(document);
        EXPECT_EQ(style.energy.dump(), setOneByOne(rv::energyDefaults(), document.at("energy")).dump()) << name;
        EXPECT_EQ(style.fill.dump(), setOneByOne(rv::fillDefaults(), document.at("fill")).dump()) << name;
        // Controls start from controlDefaults and take, one at a time through setControl, each
        // entry that readControls finds in defaults.
        rv::Controls defaults = rv::controlDefaults;
        for (const auto& [key, value] : rv::readControls(document.at("defaults")))
            rv::setControl(defaults, key, value);
        EXPECT_EQ(style.defaults, defaults) << name;
    }
}

// Guards the energy treatment of loud sections: the cymbal each style moves to
// and how many styles use each one.
TEST(BuiltinStyles, HighCymbalCounts)
{
    // Counts how many styles name each high cymbal. The expected 17, 14 and 9 add up to 40, so
    // every style uses one of these three values.
    std::map<std::string, int> counts;
    for (const auto& row : identities())
    {
        const rv::Style style = builtinStyle(row.name);
        // Every style writes out all five energy settings rather than leaning on defaults.
        EXPECT_EQ(memberNames(builtinDocument(row.name).at("energy")),
                  (std::vector<std::string>{"low", "high", "high_cymbal", "density_swing", "intensity_swing"}))
            << row.name;
        // For every style, low must sit strictly below high.
        EXPECT_LT(style.energy.at("low").asDouble(), style.energy.at("high").asDouble()) << row.name;
        ++counts[style.energy.at("high_cymbal").asString()];
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{"ride", 17}, {"hat_closed", 14}, {"hat_open_offbeats", 9}}));
}

// Guards against silent typos in the data: a misspelt variation, character,
// fill figure, fill voice or control name is ignored by the generator, so the
// style would quietly lose what its author meant.
TEST(BuiltinStyles, EveryNamedSettingIsOneTheGeneratorKnows)
{
    // ghosts is listed once even though it is both a variation name and a character name, since
    // contains only needs it to be present.
    const std::vector<std::string> weightNames{
        "move_kick", "double_kick", "shift",       "remove",       "open_hat",  "ghosts", // variations
        "hats_16",   "hats_8",      "hats_upbeat", "ride",         "pedal",     "kick_push",
        "clap",      "tambourine",  "tom_accent",  "snare_pickup", "open_lift", // characters ("ghosts" is both)
    };
    const std::vector<std::string> figureNames{"snare_roll", "tom_run",   "unison", "kick_snare", "roll32",
                                               "triplet",    "alternate", "groups", "accents",    "pickup"};
    const std::vector<std::string> controls{"density",  "syncopation", "ghosts",    "swing",
                                            "humanize", "intensity",   "variation", "movement"};
    for (const auto& row : identities())
    {
        SCOPED_TRACE(row.name);
        const rv::Json document = builtinDocument(row.name);
        const rv::Style style = rv::parseStyle(document);
        // Every parsed variation name and every fill figure name must be in the lists above.
        for (const auto& [name, weight] : style.variations)
            EXPECT_TRUE(rv::contains(weightNames, name)) << name;
        for (const auto& name : memberNames(style.fill.at("figures")))
            EXPECT_TRUE(rv::contains(figureNames, name)) << name;
        for (const auto& voice : style.fill.at("voices").asArray())
            EXPECT_LT(rv::laneIndex(voice.asString()), 13) << voice.asString();
        // A fill's vel_start must be strictly below its vel_end.
        EXPECT_LT(style.fill.at("vel_start").asDouble(), style.fill.at("vel_end").asDouble());
        // The defaults object must list exactly these eight controls in this order, not a subset.
        EXPECT_EQ(memberNames(document.at("defaults")), controls);
    }
}

// Guards the shuffle, swing and one-drop styles: their lilt is written on the
// triplet grid, so a default swing on top would drag it twice.
TEST(BuiltinStyles, TripletGridStylesDoNotSwingByDefault)
{
    for (const auto& row : identities())
    {
        // A value of 6 picks out the five triplet-grid rows: blues_shuffle, jazz_swing,
        // jazz_waltz, reggae_one_drop and rock_shuffle.
        if (row.stepsPerQuarter != 6)
            continue;
        EXPECT_EQ(rv::controlValue(builtinStyle(row.name).defaults, "swing"), 0.0) << row.name;
    }
}

// Guards the documented lane of the blues shuffle, field by field: the
// backbeat, and the ghosted triplets before each beat as sure ghost notes
// (from Ghost notes 0.5, the style's default, up) that play in some bars only.
TEST(BuiltinStyles, BluesShuffleSnareIsExact)
{
    // The lane has 24 steps, four quarters of 6. prob and ghostProb start at 0 and ghostChance at
    // 1 everywhere, so only the steps set below differ.
    rv::LaneSpec expected;
    expected.prob.assign(24, 0.0);
    expected.ghostProb.assign(24, 0.0);
    expected.ghostChance.assign(24, 1.0);
    // Steps 6 and 18 begin beats 2 and 4.
    for (const int step : {6, 18})
        expected.prob[static_cast<std::size_t>(step)] = 1.0;
    // Steps 4, 10, 16 and 22 each sit two steps before a beat: 6, 12, 18 and the next bar's 0.
    // Step 22's chance is 0.25 and the others are 0.15.
    for (const int step : {4, 10, 16, 22})
    {
        expected.ghostProb[static_cast<std::size_t>(step)] = 1.0;
        expected.ghostChance[static_cast<std::size_t>(step)] = step == 22 ? 0.25 : 0.15;
    }
    expected.ghostVelMean = 34.0;
    expected.ghostVelSd = 5.0;
    expected.velMean = 110.0;
    expected.velSd = 5.0;
    expected.jitter = 0.015;
    expected.ties = {{6, 18}};

    const rv::Style style = builtinStyle("blues_shuffle");
    const rv::LaneSpec* snare = rv::findLaneSpec(style.lanes, "snare");
    ASSERT_NE(snare, nullptr);
    // The whole LaneSpec is compared, so every field not set here must also be at its default in
    // the parsed style.
    EXPECT_EQ(*snare, expected);
}

using rv::figures::figureChecks;

// Step indices on a 16-step bar: quarters16 holds each beat and backbeat16 holds beats 2 and 4.
const std::vector<int> quarters16{0, 4, 8, 12};
const std::vector<int> backbeat16{4, 12};

// True when any of the listed lanes has a hit at the step that is not conditional. A conditional
// hit may stay silent, so it does not count as sure, and an empty lane list gives false.
bool sureHitOn(const rv::Pattern& pattern, const std::vector<std::string>& lanes, int step)
{
    for (const auto& lane : lanes)
    {
        const auto hit = pattern.hit(lane, step);
        if (hit && !hit->isConditional())
            return true;
    }
    return false;
}

// Conditional hits count here too, so a rest fails even when the hit there plays only sometimes.
bool anyHitOn(const rv::Pattern& pattern, const std::vector<std::string>& lanes, int step)
{
    for (const auto& lane : lanes)
        if (pattern.hit(lane, step))
            return true;
    return false;
}

// Ten fixed seeds, so each figure check looks at ten motifs.
const std::vector<std::int64_t> seeds{1, 2, 3, 7, 42, 99, 1234, 65537, 424242, 999999};

// Guards what makes each style sound like its genre: in every motif drawn at
// the style's own controls the defining figure is there, and the steps that
// must stay empty for it (beat 1 of a one drop, 2 and 4 of a half-time) are.
TEST(BuiltinStyles, EveryStyleKeepsItsDefiningFigure)
{
    // Every style starts uncovered. A check that names a style missing from the table adds a new
    // entry already marked covered, and that is not reported.
    std::map<std::string, bool> covered;
    for (const auto& row : identities())
        covered[row.name] = false;

    for (const auto& check : figureChecks())
    {
        const rv::Style style = builtinStyle(check.style);
        covered[check.style] = true;
        for (const auto seed : seeds)
        {
            const rv::Pattern motif = rv::generatePattern(style, seed);
            // Only the steps in check.hits need a sure hit, and only those in check.rests must be
            // empty; every other step is left unchecked.
            for (const int step : check.hits)
                EXPECT_TRUE(sureHitOn(motif, check.lanes, step))
                    << check.style << " " << check.lanes.front() << " step " << step << " seed " << seed;
            for (const int step : check.rests)
                EXPECT_FALSE(anyHitOn(motif, check.lanes, step))
                    << check.style << " " << check.lanes.front() << " step " << step << " seed " << seed;
        }
    }
    for (const auto& [name, seen] : covered)
        EXPECT_TRUE(seen) << name << " has no figure check";
}

// A plain average that returns 0 for an empty list instead of dividing by zero.
double meanOf(const std::vector<double>& values)
{
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// Guards the feel around the figure: accented steps are clearly louder than
// the steps between them, and laid-back snares sit late, on average over many
// motifs at the style's own controls.
TEST(BuiltinStyles, AccentsAndLaidBackBackbeats)
{
    // One accent check: in one lane, the strong steps' mean velocity must clearly exceed the weak
    // steps' mean velocity.
    struct Shape
    {
        std::string style;
        std::string lane;
        std::vector<int> strong;
        std::vector<int> weak;
    };
    // funk_16ths and metal_double_kick compare quarters with odd 16ths. blues_shuffle compares
    // each beat with the step two before the next beat. jazz_swing's weak steps 10 and 22 sit two
    // steps before beat 3 and before the next bar's beat 1.
    const std::vector<Shape> accents{
        {"sixties_soul", "snare", backbeat16, {0, 8}},
        {"funk_16ths", "hat_closed", quarters16, {1, 3, 5, 7, 9, 11, 13, 15}},
        {"blues_shuffle", "hat_closed", {0, 6, 12, 18}, {4, 10, 16, 22}},
        {"jazz_swing", "ride", {0, 6, 12, 18}, {10, 22}},
        {"metal_double_kick", "kick", quarters16, {1, 3, 5, 7, 9, 11, 13, 15}},
    };
    for (const auto& shape : accents)
    {
        const rv::Style style = builtinStyle(shape.style);
        std::vector<double> strong;
        std::vector<double> weak;
        for (std::int64_t seed = 1; seed <= 40; ++seed)
        {
            const rv::Pattern motif = rv::generatePattern(style, seed);
            for (const int step : shape.strong)
                if (const auto hit = motif.hit(shape.lane, step))
                    strong.push_back(hit->velocity);
            for (const int step : shape.weak)
                if (const auto hit = motif.hit(shape.lane, step))
                    weak.push_back(hit->velocity);
        }
        // Both lists must be non-empty before averaging, because meanOf would return 0 and empty
        // the comparison of meaning.
        ASSERT_FALSE(strong.empty()) << shape.style;
        ASSERT_FALSE(weak.empty()) << shape.style;
        // Strong must beat weak by more than 5: means of 100 against 96 fail, and 100 against 94
        // pass.
        EXPECT_GT(meanOf(strong), meanOf(weak) + 5.0) << shape.style << " " << shape.lane;
    }

    // For three styles, the snare offsets on steps 4 and 12 of 40 motifs go into one pool per
    // style.
    for (const std::string name : {"lofi_hip_hop", "neo_soul", "chillwave"})
    {
        const rv::Style style = builtinStyle(name);
        std::vector<double> offsets;
        for (std::int64_t seed = 1; seed <= 40; ++seed)
        {
            const rv::Pattern motif = rv::generatePattern(style, seed);
            for (const int step : backbeat16)
                offsets.push_back(motif.hit("snare", step)->offset);
        }
        // The pooled mean offset must be above 0.05, and a positive mean is what this test treats
        // as late.
        EXPECT_GT(meanOf(offsets), 0.05) << name;
    }
}

} // namespace
