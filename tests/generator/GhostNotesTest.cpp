#include "RendererTestSupport.h"
#include "StyleFigures.h"

#include "generator/Style.h"
#include "model/Controls.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace rv;
using rv::figures::exampleSong;
using rv::figures::renderAsPlugin;
using rv::figures::songSeeds;
using rv::test::builtinLibrary;
using rv::test::eventsHash;

// Below this velocity the views draw a note as a ghost note; every ghost note
// the generator makes or a variation or character adds is at most 49.
constexpr int ghostLevel = 50;

// Soft notes some styles once wrote as sure plain hits, by lane and step in
// the style's own bar: Ghost notes governs them as it governs every other
// ghost note.
struct SoftNotes
{
    std::string style;
    std::string lane;
    std::vector<int> steps;
};

const std::vector<SoftNotes> softNotes{
    {"lofi_hip_hop", "rim", {2, 7, 13}}, {"lofi_hip_hop", "hat_closed", {3, 7, 11, 15}},
    {"dance_pop", "snare", {7}},         {"disco", "snare", {7, 15}},
    {"outrun_four", "snare", {7, 15}},   {"pop_straight", "snare", {7, 15}},
    {"synthwave_basic", "snare", {15}},  {"synthwave_drive", "snare", {14}},
};

// The lanes where a style's song can hold ghost notes: the snare, where the
// "ghosts" variation and character add theirs, every lane the style gives
// ghost notes of its own, and the lanes of its soft notes.
std::vector<std::string> ghostLanes(const Style& style)
{
    std::vector<std::string> lanes{"snare"};
    for (const auto& [key, spec] : style.lanes)
        if (std::any_of(spec.ghostProb.begin(), spec.ghostProb.end(), [](double p) { return p > 0.0; })
            && !contains(lanes, key))
            lanes.push_back(key);
    for (const SoftNotes& soft : softNotes)
        if (soft.style == style.name && !contains(lanes, soft.lane))
            lanes.push_back(soft.lane);
    return lanes;
}

// Whether the style's soft notes hold this step of a bar in `meter`: their
// steps are moved to the meter as the style's lanes are.
bool softNote(const Style& style, const std::string& lane, const TimeSignature& meter, int step)
{
    for (const SoftNotes& soft : softNotes)
    {
        if (soft.style != style.name || soft.lane != lane)
            continue;
        Pattern bar(style.meter);
        for (const int s : soft.steps)
            bar = bar.withHit(lane, s, Hit(100));
        for (const PlacedHit& placed : bar.toMeter(meter).hits())
            if (placed.step == step)
                return true;
    }
    return false;
}

// The example song as the plug-in plays it, with Ghost notes at `ghosts`.
// With `ownSeeds`, every section has a variation seed of its own, as "Another
// variation" gives it, so that the characters play as well.
RenderedSong renderWithGhosts(const Style& style, std::int64_t seed, double ghosts, bool ownSeeds)
{
    Song song = exampleSong(builtinLibrary());
    if (ownSeeds)
        for (std::size_t i = 0; i < song.sections.size(); ++i)
            song.sections[i].variationSeed = seed * 31 + static_cast<std::int64_t>(i) + 1;
    Controls knobs;
    setControl(knobs, "ghosts", ghosts);
    return renderAsPlugin(song, style, seed, &knobs);
}

struct GhostNote
{
    std::string section;
    int bar = 0;
    std::string lane;
    int step = 0;
    int velocity = 0;
};

// Whether a character that draws its own velocities made the note: the
// "snare_pickup" strikes the bar's last two snare steps round 72 and 58, the
// "tambourine" plays the perc lane, its sixteenths round 52. They are a pickup
// and a tambourine, not ghost notes, even where a soft draw brings one below
// the level.
bool characterNote(const RenderedSong& song, const SongBar& bar, const PlacedHit& placed)
{
    const auto plays = [&](const char* character) {
        return std::any_of(song.sections.begin(), song.sections.end(), [&](const SectionSpan& section) {
            return section.name == bar.section && contains(section.characters, character);
        });
    };
    if (placed.lane == "snare" && placed.step >= bar.pattern.meter.stepsPerBar() - 2)
        return plays("snare_pickup");
    return placed.lane == "perc" && plays("tambourine");
}

// The ghost notes of a rendered song, read from what each bar plays, whether
// its chance draw plays it or not, outside the fills: notes at ghost level on
// the style's ghost lanes, except on the steps the style always plays (a
// quiet section or a player's touch can bring one of those below the level;
// they are the groove's own notes), unless they are its soft notes, and
// except the notes of a pickup or a tambourine.
std::vector<GhostNote> ghostNotes(const Style& style, const RenderedSong& song)
{
    const std::vector<std::string> lanes = ghostLanes(style);
    std::vector<GhostNote> found;
    for (const SongBar& bar : song.bars)
    {
        const TimeSignature& meter = bar.pattern.meter;
        const LaneSpecs specs = style.lanesFor(meter);
        for (const PlacedHit& placed : bar.pattern.hits())
        {
            if (placed.hit.velocity >= ghostLevel || !contains(lanes, placed.lane)
                || (bar.fillStartStep && placed.step >= *bar.fillStartStep) || characterNote(song, bar, placed))
                continue;
            const LaneSpec* spec = findLaneSpec(specs, placed.lane);
            const bool sure = spec != nullptr && static_cast<std::size_t>(placed.step) < spec->prob.size()
                              && spec->prob[static_cast<std::size_t>(placed.step)] >= 1.0;
            if (sure && !softNote(style, placed.lane, meter, placed.step))
                continue;
            found.push_back(GhostNote{bar.section, bar.barInSection, placed.lane, placed.step, placed.hit.velocity});
        }
    }
    return found;
}

std::string describe(const std::vector<GhostNote>& notes)
{
    std::string text;
    for (std::size_t i = 0; i < notes.size() && i < 4; ++i)
        text += " " + notes[i].section + " bar " + std::to_string(notes[i].bar) + " " + notes[i].lane + " step "
                + std::to_string(notes[i].step) + " v" + std::to_string(notes[i].velocity) + ";";
    return text;
}

// Guards the Ghost notes control turned to 0: no ghost note sounds in any
// style, whoever adds it (the motif's own ghost notes, the "ghosts" variation
// of a section or a bar, the "ghosts" character), including the soft notes a
// style once wrote as plain hits. The "ghosts" variation added its snare
// ghosts whatever the control said.
TEST(GhostNotesControl, ZeroSilencesEveryGhostNoteInEveryStyle)
{
    int stylesWithGhosts = 0;
    for (const std::string& name : builtinLibrary().list("styles"))
    {
        const Style style = loadStyle(builtinLibrary(), name);
        bool heard = false;
        for (const std::int64_t seed : songSeeds())
            for (const bool ownSeeds : {false, true})
            {
                const std::vector<GhostNote> silent = ghostNotes(style, renderWithGhosts(style, seed, 0.0, ownSeeds));
                EXPECT_TRUE(silent.empty()) << name << " seed " << seed << (ownSeeds ? " with section seeds" : "")
                                            << ": " << silent.size() << " ghost notes:" << describe(silent);
                heard = heard || !ghostNotes(style, renderWithGhosts(style, seed, 1.0, ownSeeds)).empty();
            }
        stylesWithGhosts += heard ? 1 : 0;
    }
    // The reading finds ghost notes where they play: at Ghost notes 1 in every
    // style but the three that have none (jazz swing and waltz, one drop).
    EXPECT_GE(stylesWithGhosts, 37);
}

// The renders of a style at one Ghost notes value, one hash: the example song
// with each song seed, as it is and with section seeds of its own.
std::uint64_t rendersHash(const Style& style, double ghosts)
{
    std::uint64_t hash = 0;
    for (const std::int64_t seed : songSeeds())
        for (const bool ownSeeds : {false, true})
            hash = hash * 1099511628211ULL ^ eventsHash(renderWithGhosts(style, seed, ghosts, ownSeeds));
    return hash;
}

// Guards every other value of the control: silencing the ghost notes at 0
// changes no note of any render at another value, in every style whose
// document kept its lanes. The hashes pin the renders as they were while the
// "ghosts" variation still played at 0.
TEST(GhostNotesControl, OtherValuesRenderAsTheyDid)
{
    struct Case
    {
        const char* style;
        std::uint64_t atThreeTenths;
        std::uint64_t atWhole;
    };
    const std::vector<Case> cases{
        {"blues_shuffle", 11295329891417963702ULL, 11283557166060541928ULL},
        {"boom_bap", 13708191451540752207ULL, 6423834152249214339ULL},
        {"bossa_nova", 16619574331236012287ULL, 10915552154723447706ULL},
        {"breakbeat", 4531330364935272362ULL, 7985284136529596155ULL},
        {"chillwave", 6948636441119937361ULL, 14792498492947163976ULL},
        {"darksynth", 5638586773425339238ULL, 14158879712314654998ULL},
        {"dreamwave", 890114048657705808ULL, 16138639178370825076ULL},
        {"drum_and_bass", 1945920811625186938ULL, 3601456359993937705ULL},
        {"electro_80s", 16819068653315589681ULL, 11151322492749415760ULL},
        {"funk_16ths", 12766384797406966924ULL, 6088197036856433854ULL},
        {"hard_rock", 16620620833392084855ULL, 7239325948824995023ULL},
        {"house", 10636730895090791564ULL, 9434170208836082727ULL},
        {"italo_disco", 17577315364426359896ULL, 8973884019404034878ULL},
        {"jazz_swing", 14796036016656772486ULL, 14796036016656772486ULL},
        {"jazz_waltz", 14013957754197395320ULL, 14013957754197395320ULL},
        {"metal_double_kick", 5107265515579113275ULL, 8254990491890587433ULL},
        {"neo_soul", 5902654085459187499ULL, 10207074378674971108ULL},
        {"new_wave", 8747067872206347828ULL, 4790692171972934670ULL},
        {"pop_ballad", 7994059165802276009ULL, 12930077456603442974ULL},
        {"power_ballad", 9782372723076201713ULL, 7160561249629655714ULL},
        {"punk", 3517015795014722223ULL, 7025921812435526572ULL},
        {"reggae_one_drop", 13817255605673546546ULL, 13817255605673546546ULL},
        {"reggaeton", 1784663971588637681ULL, 6607293540780267822ULL},
        {"rock_halftime", 5343266748954341195ULL, 7020636633884369088ULL},
        {"rock_shuffle", 402364627507869528ULL, 444708598881629366ULL},
        {"rock_straight", 12013181215453178757ULL, 750799555875451012ULL},
        {"sixties_soul", 16481436745179980997ULL, 3144577133252104683ULL},
        {"synthwave_classic", 5998286049959069085ULL, 18414902923537288409ULL},
        {"synthwave_gated", 13260694967572654238ULL, 4090826905381267352ULL},
        {"synthwave_halftime", 17074251195858958794ULL, 16183941672020332327ULL},
        {"techno", 13304967321300179219ULL, 12847812121581568350ULL},
        {"trap", 9298252511970036410ULL, 14489606682585928703ULL},
        {"uk_garage", 9950145854920866387ULL, 11278091397387109979ULL},
    };
    std::vector<std::string> restyled;
    for (const SoftNotes& soft : softNotes)
        if (!contains(restyled, soft.style))
            restyled.push_back(soft.style);
    std::size_t compared = 0;
    for (const std::string& name : builtinLibrary().list("styles"))
    {
        if (contains(restyled, name))
            continue;
        const Style style = loadStyle(builtinLibrary(), name);
        const std::uint64_t low = rendersHash(style, 0.3);
        const std::uint64_t high = rendersHash(style, 1.0);
        const auto recorded = std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.style == name; });
        if (recorded == cases.end())
        {
            ADD_FAILURE() << "no recorded hashes: {\"" << name << "\", " << low << "ULL, " << high << "ULL},";
            continue;
        }
        ++compared;
        EXPECT_EQ(low, recorded->atThreeTenths) << name << " at Ghost notes 0.3";
        EXPECT_EQ(high, recorded->atWhole) << name << " at Ghost notes 1";
    }
    EXPECT_EQ(compared, 33u);
}

} // namespace
