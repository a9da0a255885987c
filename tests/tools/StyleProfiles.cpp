/*
 * Tables of what each built-in drum style should play, for the measuring tools. figureChecks()
 * pairs a style and a set of lanes with the steps they play and, as the comments over its entries
 * read, the steps they must leave empty. styleProfiles() gives each style the lanes and steps of
 * its backbeat, its colours and two flags, and styleProfile() finds one profile by name. Step
 * numbers count sixteenths on a 16-step bar, four to a beat, or, for the shuffle, swing and
 * one-drop entries, a 24-step bar with six to a beat. Both tables are built once, on first use,
 * and the small builders lanes() and ghosts() fill in the two trailing Colour flags so the entries
 * stay short.
 */
#include "StyleFigures.h"

#include <stdexcept>

namespace rv::figures {

namespace {

// Steps on the 16-step bar, four per beat, as the half-time check reads step 8 as beat 3:
// eighths16 is every even step, quarters16 each beat, offbeats16 the eighth between beats and
// backbeat16 beats 2 and 4.
const std::vector<int> eighths16{0, 2, 4, 6, 8, 10, 12, 14};
const std::vector<int> quarters16{0, 4, 8, 12};
const std::vector<int> offbeats16{2, 6, 10, 14};
const std::vector<int> backbeat16{4, 12};
// On the 24-step bar, six steps per beat, each beat keeps its downbeat and its last triplet, e.g.
// beat 2 gives 6 and 10, while step 3 of a beat, the straight off-beat, is left out.
const std::vector<int> shuffle24{0, 4, 6, 10, 12, 16, 18, 22};
// Both hat lanes named together, so a single entry covers the closed and the open hat.
const std::vector<std::string> hats{"hat_closed", "hat_open"};

// Every step from 0 to n-1, e.g. allSteps(16) gives 0 to 15, for lanes that strike each sixteenth
// of the bar.
std::vector<int> allSteps(int n)
{
    std::vector<int> steps(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        steps[static_cast<std::size_t>(i)] = i;
    return steps;
}


// Beats 2 and 4 on the 24-step bar: 6 and 18 are the first steps of the second and fourth six-step
// beats.
const std::vector<int> steps24Backbeat{6, 18};

// A colour that is not a ghost note: both trailing flags are false, and the steps stay empty
// unless given; it differs from ghosts() only in the last flag.
Colour lanes(const std::string& name, std::vector<std::string> laneNames, std::vector<int> steps = {})
{
    return Colour{name, std::move(laneNames), std::move(steps), false, false};
}

// Ghost notes of the style: they come and go with the Ghost notes control.
Colour ghosts(const std::string& name, std::vector<std::string> laneNames, std::vector<int> steps)
{
    // Same fields as lanes(), but the last flag is set and the steps must be passed.
    return Colour{name, std::move(laneNames), std::move(steps), false, true};
}

} // namespace

// Each entry names a style, one lane or a lane set, the steps those lanes play and the steps they
// keep clear; a style takes one entry per lane set, and either list may be empty, as with disco's
// closed hats, which are only kept off the off-beats.
const std::vector<FigureCheck>& figureChecks()
{
    // A function-local static, built on the first call and kept for the program's life, so callers
    // may hold the returned reference; entries run by style name in alphabetical order.
    static const std::vector<FigureCheck> checks{
        // Shuffles: hats on the beat and its last triplet, never the straight off-beat.
        {"blues_shuffle", {"hat_closed"}, shuffle24, {3, 9, 15, 21}},
        {"blues_shuffle", {"snare"}, {6, 18}, {0, 12}},
        {"blues_shuffle", {"kick"}, {0, 12}, {}},
        {"boom_bap", {"kick"}, {0, 10}, {}},
        {"boom_bap", {"snare"}, backbeat16, {0, 8}},
        {"boom_bap", hats, eighths16, {}},
        // Bossa: the bass drum's dotted figure, the bossa clave on the cross-stick, pedal on 2 and 4.
        {"bossa_nova", {"kick"}, {0, 6, 8, 14}, {}},
        {"bossa_nova", {"rim"}, {0, 3, 6, 10, 13}, {}},
        {"bossa_nova", {"hat_pedal"}, backbeat16, {}},
        {"breakbeat", {"kick"}, {0, 10}, backbeat16},
        {"breakbeat", {"snare"}, backbeat16, {}},
        {"chillwave", {"kick"}, {0, 10}, {}},
        {"chillwave", {"snare"}, backbeat16, {}},
        {"chillwave", hats, eighths16, {}},
        {"dance_pop", {"kick"}, quarters16, {}},
        {"dance_pop", {"clap"}, backbeat16, {}},
        {"dance_pop", {"hat_open"}, offbeats16, {}},
        {"darksynth", {"kick"}, quarters16, {}},
        {"darksynth", {"snare"}, backbeat16, {}},
        {"darksynth", {"clap"}, backbeat16, {}},
        {"darksynth", {"ride"}, eighths16, {}},
        // Disco: open hats on the off-beats choke the closed hats there.
        {"disco", {"kick"}, quarters16, {}},
        {"disco", {"snare"}, backbeat16, {}},
        {"disco", {"hat_open"}, offbeats16, {}},
        {"disco", {"hat_closed"}, {}, offbeats16},
        {"dreamwave", {"kick"}, {0, 8}, {}},
        {"dreamwave", {"snare"}, backbeat16, {}},
        {"dreamwave", {"hat_closed"}, eighths16, {}},
        {"drum_and_bass", {"kick"}, {0, 10}, {4, 8, 12}},
        {"drum_and_bass", {"snare"}, backbeat16, {}},
        {"drum_and_bass", {"ride"}, eighths16, {}},
        {"electro_80s", {"kick"}, {0, 6, 10}, {}},
        {"electro_80s", {"clap"}, backbeat16, {}},
        {"electro_80s", {"hat_closed"}, allSteps(16), {}},
        {"funk_16ths", hats, allSteps(16), {}},
        {"funk_16ths", {"snare"}, backbeat16, {}},
        {"funk_16ths", {"kick"}, {0, 10}, {}},
        {"hard_rock", {"kick"}, {0, 8}, {}},
        {"hard_rock", {"snare"}, backbeat16, {}},
        {"hard_rock", hats, eighths16, {}},
        {"house", {"kick"}, quarters16, {}},
        {"house", {"clap"}, backbeat16, {}},
        {"house", {"hat_open"}, offbeats16, {}},
        {"italo_disco", {"kick"}, quarters16, {}},
        {"italo_disco", {"snare"}, backbeat16, {}},
        {"italo_disco", {"clap"}, backbeat16, {}},
        {"italo_disco", {"hat_closed"}, offbeats16, {}},
        // Jazz: spang-a-lang on the ride, the pedal on 2 and 4 only.
        {"jazz_swing", {"ride"}, {0, 6, 10, 12, 18, 22}, {}},
        {"jazz_swing", {"hat_pedal"}, {6, 18}, {0, 12}},
        {"jazz_waltz", {"ride"}, {0, 6, 10, 12}, {}},
        {"jazz_waltz", {"hat_pedal"}, {6, 12}, {0}},
        {"lofi_hip_hop", {"kick"}, {0, 10}, {}},
        {"lofi_hip_hop", {"snare"}, backbeat16, {}},
        {"lofi_hip_hop", {"hat_closed"}, eighths16, {}},
        {"metal_double_kick", {"kick"}, allSteps(16), {}},
        {"metal_double_kick", {"snare"}, backbeat16, {}},
        {"neo_soul", {"kick"}, {0}, {}},
        {"neo_soul", {"snare"}, backbeat16, {}},
        {"neo_soul", hats, eighths16, {}},
        {"new_wave", hats, eighths16, {}},
        {"new_wave", {"kick"}, {0, 8}, {}},
        {"new_wave", {"snare"}, backbeat16, {}},
        {"outrun_four", {"kick"}, quarters16, {}},
        {"outrun_four", {"clap"}, backbeat16, {}},
        {"outrun_four", {"snare"}, backbeat16, {}},
        {"outrun_four", {"hat_pedal"}, quarters16, {}},
        {"outrun_four", {"hat_closed"}, offbeats16, {}},
        // Ballad: the cross-stick carries the backbeat, not the snare.
        {"pop_ballad", {"kick"}, {0}, {}},
        {"pop_ballad", {"rim"}, backbeat16, {}},
        {"pop_ballad", {"snare"}, {}, backbeat16},
        {"pop_ballad", {"hat_closed"}, eighths16, {}},
        {"pop_straight", {"kick"}, {0, 8}, {}},
        {"pop_straight", {"snare"}, backbeat16, {}},
        {"pop_straight", {"perc"}, backbeat16, {}},
        {"pop_straight", {"hat_closed"}, eighths16, {}},
        {"power_ballad", {"kick"}, {0}, {}},
        {"power_ballad", {"snare"}, backbeat16, {}},
        {"power_ballad", {"hat_closed"}, eighths16, {}},
        {"punk", {"hat_closed"}, eighths16, {}},
        {"punk", {"kick"}, {0, 8}, {}},
        {"punk", {"snare"}, backbeat16, {}},
        // One drop: beat 1 empty, kick and cross-stick together on beat 3.
        {"reggae_one_drop", {"kick"}, {12}, {0}},
        {"reggae_one_drop", {"rim"}, {12}, {0}},
        {"reggae_one_drop", {"hat_closed"}, {0, 6, 12, 18}, {}},
        // Dembow: kick on every beat, snare on 3, 6, 11 and 14, not on the backbeat.
        {"reggaeton", {"kick"}, quarters16, {}},
        {"reggaeton", {"snare"}, {3, 6, 11, 14}, backbeat16},
        // Half-time: the snare on beat 3 only.
        {"rock_halftime", {"snare"}, {8}, backbeat16},
        {"rock_halftime", {"kick"}, {0}, {}},
        {"rock_halftime", hats, eighths16, {}},
        {"rock_shuffle", {"hat_closed"}, shuffle24, {3, 9, 15, 21}},
        {"rock_shuffle", {"snare"}, {6, 18}, {}},
        {"rock_shuffle", {"kick"}, {0, 12}, {}},
        {"rock_straight", {"kick"}, {0, 8}, {}},
        {"rock_straight", {"snare"}, backbeat16, {}},
        {"rock_straight", hats, eighths16, {}},
        // Four on the snare, the tambourine on 2 and 4.
        {"sixties_soul", {"snare"}, quarters16, {}},
        {"sixties_soul", {"perc"}, backbeat16, {}},
        {"sixties_soul", {"kick"}, {0, 8}, {}},
        {"synthwave_basic", {"kick"}, {0, 8}, {}},
        {"synthwave_basic", {"snare"}, backbeat16, {}},
        {"synthwave_basic", {"clap"}, backbeat16, {}},
        {"synthwave_basic", hats, eighths16, {}},
        {"synthwave_classic", {"kick"}, {0, 8}, {}},
        {"synthwave_classic", {"snare"}, backbeat16, {}},
        {"synthwave_classic", {"clap"}, backbeat16, {}},
        {"synthwave_classic", hats, eighths16, {}},
        {"synthwave_drive", {"kick"}, quarters16, {}},
        {"synthwave_drive", {"snare"}, backbeat16, {}},
        {"synthwave_drive", hats, eighths16, {}},
        {"synthwave_gated", {"kick"}, {0}, {}},
        {"synthwave_gated", {"snare"}, backbeat16, {}},
        {"synthwave_gated", {"clap"}, backbeat16, {}},
        {"synthwave_halftime", {"snare"}, {8}, backbeat16},
        {"synthwave_halftime", {"clap"}, {8}, backbeat16},
        {"synthwave_halftime", {"kick"}, {0}, {}},
        {"techno", {"kick"}, quarters16, {}},
        {"techno", {"hat_closed"}, offbeats16, quarters16},
        {"trap", {"snare"}, {8}, backbeat16},
        {"trap", {"clap"}, {8}, backbeat16},
        {"trap", {"kick"}, {0}, {}},
        {"trap", hats, eighths16, {}},
        // 2-step: kick on 1 and the + of 3, beats 2, 3 and 4 left open.
        {"uk_garage", {"kick"}, {0, 10}, {4, 8, 12}},
        {"uk_garage", {"snare"}, backbeat16, {}},
    };
    // Returns a reference into the static table, so no call copies it.
    return checks;
}


// One profile per style: its name, the lanes and steps of its backbeat, its colours, then two
// flags; the steps read on the style's own grid, e.g. 6 and 18 for the shuffles and jazz_swing, 4
// and 12 for the straight styles.
const std::vector<StyleProfile>& styleProfiles()
{
    // These locals are rebuilt on every call but only read while the static below is first built;
    // each profile that names them holds its own copy.
    const std::vector<std::string> snare{"snare"};
    const std::vector<std::string> snareClap{"snare", "clap"};
    const std::vector<std::string> toms{"tom_high", "tom_mid", "tom_low"};
    // A shaker keeps its eighths; the 16ths between them come and go.
    const Colour shaker16ths = lanes("shaker 16ths", {"perc"}, {1, 3, 5, 7, 9, 11, 13, 15});
    // Built on the first call like the checks, with each style listed once, so a lookup by name
    // has a single match; trap's hat roll is the one colour built directly with the fourth field
    // set, which neither lanes() nor ghosts() can produce.
    static const std::vector<StyleProfile> profiles{
        {"blues_shuffle", snare, steps24Backbeat, {ghosts("ghost triplets", {"snare"}, {4, 10, 16, 22})}, false, false},
        {"boom_bap",
         snare,
         backbeat16,
         {lanes("open hat", {"hat_open"}), ghosts("hat pickups", {"hat_closed"}, {3, 7, 11, 15}),
          lanes("kick skip", {"kick"}, {7})},
         false,
         false},
        {"bossa_nova", {"rim"}, {0, 6, 10}, {}, false, false},
        {"breakbeat", snare, backbeat16, {lanes("open hat", {"hat_open"})}, false, false},
        {"chillwave", snare, backbeat16, {shaker16ths}, false, false},
        {"dance_pop", snareClap, backbeat16, {shaker16ths, ghosts("snare ghost", snare, {7})}, true, true},
        {"darksynth", snareClap, backbeat16, {lanes("low tom", {"tom_low"})}, true, false},
        {"disco", snare, backbeat16, {ghosts("snare ghosts", snare, {7, 15})}, true, true},
        {"dreamwave", snare, backbeat16, {lanes("cross-stick", {"rim"}), lanes("shaker", {"perc"})}, false, false},
        {"drum_and_bass", snare, backbeat16, {shaker16ths}, false, false},
        {"electro_80s", snareClap, backbeat16, {lanes("cowbell", {"perc"}), lanes("toms", toms)}, false, false},
        {"funk_16ths", snare, backbeat16, {}, false, true},
        {"hard_rock", snare, backbeat16, {lanes("open hat", {"hat_open"})}, false, false},
        {"house", {"clap"}, backbeat16, {lanes("rimshot", {"rim"}), shaker16ths}, true, true},
        {"italo_disco", snareClap, backbeat16, {lanes("cowbell", {"perc"}), lanes("toms", toms)}, true, false},
        {"jazz_swing", {"ride"}, steps24Backbeat, {lanes("comping", {"snare"})}, false, false},
        {"jazz_waltz", {"ride"}, {0, 6, 12, 18}, {lanes("comping", {"snare"})}, false, false},
        {"lofi_hip_hop",
         snare,
         backbeat16,
         {ghosts("rimshot", {"rim"}, {}), ghosts("hat pickups", {"hat_closed"}, {3, 7, 11, 15})},
         false,
         false},
        {"metal_double_kick", snare, backbeat16, {}, false, false},
        {"neo_soul", snare, backbeat16, {lanes("cross-stick", {"rim"})}, false, true},
        {"new_wave", snare, backbeat16, {lanes("floor tom", {"tom_low"})}, false, false},
        {"outrun_four", snareClap, backbeat16, {ghosts("snare ghosts", snare, {7, 15})}, true, false},
        {"pop_ballad",
         {"rim"},
         backbeat16,
         {lanes("snare pickup", {"snare"}), lanes("kick answer", {"kick"}, {10})},
         false,
         false},
        {"pop_straight", snareClap, backbeat16, {ghosts("snare ghosts", snare, {7, 15})}, false, false},
        {"power_ballad", snare, backbeat16, {lanes("toms", toms)}, false, false},
        {"punk", snare, backbeat16, {}, false, false},
        {"reggae_one_drop", {"rim"}, {12}, {lanes("skank on 2 and 4", {"hat_closed"}, {10, 22})}, false, false},
        {"reggaeton", snare, {3, 6, 11, 14}, {lanes("clap", {"clap"})}, true, false},
        {"rock_halftime", snare, {8}, {lanes("floor tom", {"tom_low"})}, false, false},
        {"rock_shuffle", snare, steps24Backbeat, {lanes("kick pushes", {"kick"}, {10, 22})}, false, false},
        {"rock_straight", snare, backbeat16, {lanes("open hat", {"hat_open"})}, false, false},
        {"sixties_soul", snare, backbeat16, {}, false, false},
        {"synthwave_basic",
         snareClap,
         backbeat16,
         {lanes("open hat", {"hat_open"}), ghosts("snare ghost", snare, {15})},
         false,
         false},
        {"synthwave_classic", snareClap, backbeat16, {lanes("open hat", {"hat_open"})}, false, false},
        {"synthwave_drive",
         snareClap,
         backbeat16,
         {lanes("open hat", {"hat_open"}), ghosts("snare ghost", snare, {14})},
         true,
         false},
        {"synthwave_gated", snareClap, backbeat16, {lanes("toms", toms)}, false, false},
        {"synthwave_halftime", snareClap, {8}, {lanes("toms", toms)}, false, false},
        {"techno", {"clap"}, backbeat16, {lanes("rimshot", {"rim"}), lanes("ride bell", {"ride"})}, true, false},
        {"trap", snareClap, {8}, {Colour{"hat roll", {"hat_closed"}, {}, true, false}}, false, false},
        {"uk_garage", snare, backbeat16, {shaker16ths}, false, false},
    };
    return profiles;
}

// Linear search by exact name that returns the first matching profile; a name with no profile, the
// empty string included, throws std::out_of_range naming it, e.g. "no profile for style samba".
const StyleProfile& styleProfile(const std::string& style)
{
    for (const StyleProfile& profile : styleProfiles())
        if (profile.style == style)
            return profile;
    throw std::out_of_range("no profile for style " + style);
}

} // namespace rv::figures
