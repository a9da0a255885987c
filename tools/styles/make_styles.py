#!/usr/bin/env python3
"""Writes the 40 built-in style documents to resources/styles/<name>.json.

The documents are checked in; run this script after changing a style here and
check the output in with it:

    python3 tools/styles/make_styles.py [output folder]

Reading the grids
-----------------
A lane's per-step values are written as a grid, one character per step, with
blanks between the beats for the eye (blanks are dropped):

    '.' 0.0    'o' 0.05    '1'..'9' 0.1..0.9    'X' 1.0

With 4 steps per quarter a beat reads "1 e + a"; with 6 steps per quarter
(the shuffle, swing and one-drop styles) a beat is a sextuplet "1 . t . t .",
so steps 0, 2 and 4 of a beat are the eighth-note triplet and steps 0 and 4
the shuffle pair. Those styles carry their lilt in the grid, so their default
swing is 0.

How the generator reads the numbers (worth knowing when editing):
- a step probability of 0.9 or more is played as written, whatever Density and
  Syncopation say. Every style builds its defining figure (the "figure" note
  next to it) from such steps, mostly 1.0, so it is always there;
- probabilities below 0.9 are the style's colour: Density thins or fills them,
  and Syncopation boosts the off-beat ones of kick, snare, clap, rim, perc and
  the toms;
- "ghost"."prob" is the ghost-note chance at Ghosts 0.5 (it doubles at 1);
- "prob" is drawn once per motif, so a colour written as a low "prob" plays in
  every bar of a song or in none. A colour that should come and go is written
  as a sure step ('X') with a "play"."chance": that is drawn bar by bar;
- ghost notes that come and go are written the same way on the ghost side: a
  sure "ghost"."prob" ('X') with a "ghost"."chance". 'X' is sure from Ghosts
  0.5 up, so such a style's default Ghosts is at least 0.5; Ghosts 0 still
  silences them, and between 0 and 0.5 each is drawn once per motif. Above
  0.5 they cannot grow: the chance per bar is the style's, not the control's.
  A soft note of the snare, the rim or the hats (below velocity 50, where
  the views draw a ghost) is written so too, never as a plain hit with a low
  accent, which Ghosts would not reach. A style whose default Ghosts is 0.5
  for such notes and lower for its other ghost notes scales the "prob" of
  those down (a list of values where the grid has none), so that they keep
  their chance at the default;
- "play"."chance" makes a hit conditional (it plays in some bars only),
  "play"."ratchet" turns a hit into a quick double/triple stroke, and a
  "play"."cycles" entry plays a hit on one bar of every few; all three grow
  with Movement;
- "push" moves a step late (+) or early (-) by a fraction of a step;
- "accent" is added to the lane's mean velocity on each step.
"""

import json
import os
import sys

LANE_KEY_ORDER = ["prob", "vel", "accent", "ghost", "jitter", "ties", "play", "push"]

GRID_VALUES = {".": 0.0, "o": 0.05, "X": 1.0}
GRID_VALUES.update({str(d): d / 10.0 for d in range(1, 10)})


def grid(text, n):
    """The per-step values of a grid string (see above)."""
    cells = [c for c in text if c not in " |"]
    if len(cells) != n:
        raise ValueError("grid %r has %d steps, expected %d" % (text, len(cells), n))
    return [GRID_VALUES[c] for c in cells]


def per_beat(values, n):
    """One beat's values repeated over the bar."""
    if n % len(values) != 0:
        raise ValueError("%d values do not divide a bar of %d steps" % (len(values), n))
    return [values[i % len(values)] for i in range(n)]


def at(n, values, default=0):
    """A bar of `default` with the given {step: value} entries."""
    out = [default] * n
    for step, value in values.items():
        out[step] = value
    return out


def lane(n, prob, vel, jitter, accent=None, ghost=None, ties=None, play=None, push=None):
    """One lane object; grids and lists are checked against the bar length."""
    doc = {"prob": grid(prob, n), "vel": list(vel)}
    if accent is not None:
        if len(accent) != n:
            raise ValueError("accent needs %d values" % n)
        doc["accent"] = list(accent)
    if ghost is not None:
        gp = ghost["prob"]
        if not isinstance(gp, str) and len(gp) != n:
            raise ValueError("ghost prob needs %d values" % n)
        g = {"prob": grid(gp, n) if isinstance(gp, str) else list(gp), "vel": list(ghost.get("vel", (35, 6)))}
        if "chance" in ghost:
            g["chance"] = ghost["chance"]
        doc["ghost"] = g
    doc["jitter"] = jitter
    if ties is not None:
        doc["ties"] = ties
    if play is not None:
        p = {}
        if "chance" in play:
            c = play["chance"]
            p["chance"] = grid(c, n) if isinstance(c, str) else c
        if "ratchet" in play:
            r = play["ratchet"]
            p["ratchet"] = grid(r, n) if isinstance(r, str) else r
        if "strokes" in play:
            p["strokes"] = list(play["strokes"])
        if "cycles" in play:
            p["cycles"] = [{"step": s, "every": e, "on": o, "prob": pr} for (s, e, o, pr) in play["cycles"]]
        doc["play"] = p
    if push is not None:
        doc["push"] = push
    return {k: doc[k] for k in LANE_KEY_ORDER if k in doc}


CONTROL_KEYS = ["density", "syncopation", "ghosts", "swing", "humanize", "intensity", "variation", "movement"]
FIGURES = ["snare_roll", "tom_run", "unison", "kick_snare", "roll32", "triplet", "alternate", "groups", "accents",
           "pickup"]

STYLES = []


def style(name, label, category, bpm, description, figure, defaults, energy, fill, variations, lanes,
          time_signature=(4, 4), steps_per_quarter=None):
    """Registers one style; `figure` is the groove every motif of it keeps."""
    assert set(defaults) == set(CONTROL_KEYS), name
    assert set(fill["figures"]) == set(FIGURES), name
    # A build rises from well below the style's fill level: in proportion to
    # it, so a ballad's build starts softer than a rock one.
    fill.setdefault("build_vel_start", round(fill["vel_start"] * 0.8))
    doc = {
        "name": name,
        "label": label,
        "category": category,
        "description": description,
        "time_signature": list(time_signature),
    }
    if steps_per_quarter is not None:
        doc["steps_per_quarter"] = steps_per_quarter
    else:
        doc["steps_per_bar"] = time_signature[0] * 16 // time_signature[1]
    # The generator scales velocities by the intensity factor; a lane whose
    # loudest step already clips at the style's own intensity loses its accents.
    factor = defaults["intensity"] * 0.6 + 0.7
    for key, lane in lanes:
        loudest = (lane["vel"][0] + max(lane.get("accent") or [0])) * factor + lane["vel"][1]
        if loudest > 127:
            raise ValueError("%s %s: velocity %.1f clips at the style's intensity" % (name, key, loudest))
    check_headroom(name, defaults, energy, lanes)
    for key, lane in lanes:
        if key == "snare":
            for step, p in enumerate(lane["prob"]):
                accent = lane["accent"][step] if "accent" in lane else 0
                if p > 0 and (lane["vel"][0] + accent) * factor < 50:
                    raise ValueError("%s snare step %d: a soft note written as a plain hit, out of Ghosts' reach"
                                     % (name, step))
        if "ghost" in lane and max(lane["ghost"]["prob"]) >= 1.0 and defaults["ghosts"] < 0.5:
            raise ValueError("%s %s: sure ghost notes sound only from Ghosts 0.5, the default is %.2f"
                             % (name, key, defaults["ghosts"]))
    doc["bpm_range"] = list(bpm)
    doc["defaults"] = {k: defaults[k] for k in CONTROL_KEYS}
    doc["lanes"] = dict(lanes)
    doc["energy"] = {
        "low": energy[0],
        "high": energy[1],
        "high_cymbal": energy[2],
        "density_swing": energy[3],
        "intensity_swing": energy[4],
    }
    doc["fill"] = {
        "voices": list(fill["voices"]),
        "figures": {k: fill["figures"][k] for k in FIGURES},
        "vel_start": fill["vel_start"],
        "vel_end": fill["vel_end"],
        "build_vel_start": fill["build_vel_start"],
    }
    doc["variations"] = dict(variations)
    STYLES.append((name, figure, doc))


# The loudest section of the example song; a chorus at this energy must keep
# its backbeat below the velocity ceiling, or every accent on it is lost.
LOUDEST_ENERGY = 0.9
BACKBEAT_LANES = ["snare", "clap", "rim"]


def check_headroom(name, defaults, energy, lanes):
    """A sure backbeat hit, two standard deviations up, stays below
    127 in the loudest section: the section's intensity scales every velocity
    of the motif, and a backbeat pinned at the ceiling has no accent left."""
    intensity = min(max(defaults["intensity"] + energy[4] * (LOUDEST_ENERGY - 0.5), 0.0), 1.0)
    factor = intensity * 0.6 + 0.7
    # The motif's velocity spread is the lane's sd × 2 × Humanize; two of them.
    spread = 2.0 * 2.0 * defaults["humanize"]
    for key, lane in lanes:
        if key not in BACKBEAT_LANES:
            continue
        for step, p in enumerate(lane["prob"]):
            if p < 0.9:
                continue
            accent = lane["accent"][step] if "accent" in lane else 0
            loudest = (lane["vel"][0] + accent + spread * lane["vel"][1]) * factor
            if loudest > 126:
                raise ValueError("%s %s step %d: velocity %.1f at energy %.1f leaves no headroom (mean at most %.0f)"
                                 % (name, key, step, loudest, LOUDEST_ENERGY,
                                    126 / factor - accent - spread * lane["vel"][1]))


def shaker(vel, jitter, accents, chances):
    """A shaker at 4 steps per quarter: the eighths in every bar, the 16ths
    between them ("e" and "a", with the given chances; None: not played) in
    some bars only, so it moves from bar to bar instead of one figure drawn
    for the whole song."""
    beat = "X%sX%s" % tuple("." if c is None else "X" for c in chances)
    return lane(N16, " ".join([beat] * 4), vel, jitter, accent=per_beat(accents, N16),
                play={"chance": per_beat([1.0, chances[0] or 1.0, 1.0, chances[1] or 1.0], N16)})


def controls(density, syncopation, ghosts, swing, humanize, intensity, variation, movement):
    return dict(zip(CONTROL_KEYS, [density, syncopation, ghosts, swing, humanize, intensity, variation, movement]))


def figures(snare_roll, tom_run, unison, kick_snare, roll32, triplet, alternate, groups, accents, pickup):
    return dict(zip(FIGURES, [snare_roll, tom_run, unison, kick_snare, roll32, triplet, alternate, groups, accents,
                              pickup]))


ALL_TOMS = ["snare", "tom_high", "tom_mid", "tom_low", "kick"]
ROCK_FIGURES = figures(1.0, 1.2, 0.6, 0.7, 0.4, 0.3, 0.5, 0.7, 0.6, 0.6)
ELECTRONIC_FIGURES = figures(1.2, 0.0, 0.0, 0.6, 0.8, 0.2, 0.0, 0.4, 0.6, 0.8)
SYNTH_FIGURES = figures(0.9, 1.2, 0.7, 0.5, 0.3, 0.3, 0.6, 0.6, 0.6, 0.5)
# On the triplet grid no figure offers the triplet (it needs a quarter of four
# sixteenths), and the long rolls run through every sextuplet: these styles
# lean on pickups and accents, the shortest figures that keep the lilt.
TRIPLET_FIGURES = figures(0.3, 0.4, 0.2, 0.3, 0.0, 0.0, 0.0, 0.2, 0.9, 1.6)
# Four-on-the-floor styles keep the kick going under their fills: the pickup
# leaves the kick alone, the accents put one under every stroke.
FLOOR_FIGURES = figures(0.1, 0.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.1, 0.6, 2.0)
# A jazz drummer sets up a phrase with a kick-snare figure, a pickup or a
# short run round the toms, never a rudimental roll or a unison. With the kick
# among the voices the "accents" figure doubles every accent on the kick, so
# it is left out: the kick-snare cells trade the two instead.
JAZZ_FIGURES = figures(0.0, 0.6, 0.0, 1.8, 0.0, 0.0, 0.0, 0.0, 0.0, 1.6)

# Hat accents at 4 steps per quarter: strong on the beat, the "+" next, the
# 16ths below.
HAT16 = [8, -14, 0, -12]
# Hat accents on the sextuplet grid: the beat, the shuffle note, the rest.
HAT_SHUFFLE = [8, -14, -14, -14, -4, -14]


def on_triplet_grid(weights, keep_ride=True):
    """Style weights for a groove written on the triplet grid (6 steps per
    quarter). Several variations and characters place notes by step arithmetic
    that only suits a straight grid: a shift or a doubled kick lands one
    sextuplet away, added ghosts, 16th or off-beat hats, a half-beat pedal and a
    tambourine fall on the straight eighths and sextuplets, and the kick push,
    tom accent and snare pickup sit a sextuplet or a straight eighth before the
    beat. On a shuffle or swing feel each of those sounds like a wrong note, so
    they are switched off here and the groove's own ghosts, chances and cycles
    (all on the triplets) carry the variety. A shuffle also keeps its hats: the
    ride character would leave only the quarter notes of them."""
    out = dict(weights)
    for name in ["double_kick", "shift", "ghosts", "hats_16", "hats_8", "hats_upbeat", "pedal", "kick_push",
                 "tambourine", "tom_accent", "snare_pickup"]:
        out[name] = 0.0
    if not keep_ride:
        out["ride"] = 0.0
    return out

N16 = 16
N24 = 24
N18 = 18

# ---------------------------------------------------------------- Synthwave

style(
    "chillwave", "Chillwave", "Synthwave", (75, 95),
    "Hazy, laid-back backbeat: soft kick on 1 and the \"+\" of 3, a snare that sits a hair late, "
    "gentle eighth hats and a shaker drifting on the sixteenths.",
    "kick on 1 and the + of 3, late-sitting snare on 2 and 4, eighth hats, 16th shaker",
    controls(0.45, 0.4, 0.45, 0.15, 0.55, 0.4, 0.4, 0.4),
    (0.35, 0.8, "hat_closed", 0.5, 0.5),
    {"voices": ["snare", "tom_mid", "tom_low", "kick"], "figures": SYNTH_FIGURES, "vel_start": 52, "vel_end": 92},
    {"hats_16": 0.4, "hats_8": 1.0, "ride": 0.3, "tambourine": 1.2, "kick_push": 0.6, "open_lift": 1.2,
     "double_kick": 0.6},
    [
        ("kick", lane(N16, "X... .... ..X. ...2", (96, 6), 0.02,
                      accent=at(N16, {10: -6, 15: -14}),
                      play={"cycles": [(7, 4, 2, 0.3)]})),
        ("snare", lane(N16, "..o. X... .... X...", (92, 6), 0.02,
                       ghost={"prob": ".2.. .... .1.. ..2.", "vel": (30, 5), "chance": 0.6},
                       ties=[[4, 12]], push=at(N16, {4: 0.08, 12: 0.08}, 0.0))),
        ("rim", lane(N16, ".... ...X .... ..X.", (70, 6), 0.02, play={"chance": 0.3})),
        ("hat_open", lane(N16, ".... .... .... ..X.", (78, 6), 0.02, play={"chance": 0.4})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (76, 6), 0.025, accent=per_beat([6, 0, -8, 0], N16))),
        ("perc", shaker((58, 6), 0.03, [2, -10, 4, -8], [0.08, 0.1])),
    ],
)

style(
    "darksynth", "Darksynth", "Synthwave", (110, 140),
    "Heavy, menacing drive: a pounding four-on-the-floor kick with 16th pushes, snare and clap "
    "slammed together on 2 and 4, a cold ride on the eighths and a low tom for weight.",
    "four-on-the-floor kick, snare + clap on 2 and 4, ride eighths, low tom stabs",
    controls(0.6, 0.45, 0.25, 0.0, 0.25, 0.45, 0.4, 0.45),
    (0.3, 0.7, "ride", 0.7, 0.5),
    {"voices": ["snare", "tom_mid", "tom_low", "kick"], "figures": FLOOR_FIGURES, "vel_start": 73, "vel_end": 113},
    {"double_kick": 1.5, "hats_16": 0.3, "hats_upbeat": 0.3, "tambourine": 0.0, "ride": 1.2, "tom_accent": 1.4,
     "ghosts": 0.4},
    [
        ("kick", lane(N16, "X... X... X... X..2", (114, 4), 0.008,
                      ghost={"prob": "..1. .... ..1. ...."},
                      play={"cycles": [(14, 4, 4, 0.4)]})),
        ("snare", lane(N16, ".... X... .... X...", (110, 4), 0.01, ties=[[4, 12]],
                       play={"cycles": [(15, 8, 8, 0.35)]})),
        ("clap", lane(N16, ".... X... .... X...", (104, 5), 0.015)),
        ("ride", lane(N16, "X.X. X.X. X.X. X.X.", (98, 5), 0.01, accent=per_beat([6, 0, -6, 0], N16))),
        ("tom_low", lane(N16, ".... ..X. .... ..X.", (104, 6), 0.015, accent=at(N16, {6: -10}),
                         play={"chance": at(N16, {6: 0.25, 14: 0.4}, 1.0)})),
    ],
)

style(
    "dreamwave", "Dreamwave", "Synthwave", (80, 105),
    "Slow-motion eighties: kick on 1 and 3, a big soft-edged snare on 2 and 4, eighth hats, "
    "cross-stick colour and a shaker in the background.",
    "kick on 1 and 3, snare on 2 and 4, eighth hats",
    controls(0.45, 0.4, 0.35, 0.0, 0.4, 0.4, 0.4, 0.4),
    # A slow eighties chorus opens up on the ride.
    (0.35, 0.8, "ride", 0.5, 0.5),
    {"voices": ALL_TOMS, "figures": SYNTH_FIGURES, "vel_start": 70, "vel_end": 112},
    {"hats_16": 0.8, "tambourine": 1.0, "tom_accent": 1.2, "kick_push": 0.6},
    [
        ("kick", lane(N16, "X... .... X... ..3.", (104, 5), 0.015,
                      accent=at(N16, {14: -10}), play={"cycles": [(11, 4, 3, 0.3)]})),
        ("snare", lane(N16, ".... X... .... X...", (108, 5), 0.015, ties=[[4, 12]],
                       ghost={"prob": ".... ...1 .... ..1.", "vel": (32, 5)})),
        ("rim", lane(N16, "..X. ..X. ..X. ....", (52, 6), 0.02, play={"chance": 0.25})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (82, 6), 0.02, accent=per_beat([6, 0, -6, 0], N16))),
        # The shaker in the background: a few of its off-beats in most bars.
        ("perc", lane(N16, "..X. ..X. ..X. ..X.", (62, 6), 0.025, play={"chance": 0.2})),
    ],
)

style(
    "outrun_four", "Outrun Four", "Synthwave", (110, 135),
    "Night-drive pulse: four-on-the-floor kick, snare and clap on 2 and 4, closed hats on every "
    "off-beat eighth and a pedal hat ticking on the quarters.",
    "four-on-the-floor kick, snare + clap on 2 and 4, closed hats on the off-beat eighths, pedal on the beats",
    # Ghosts 0.5: the snare's soft notes are sure ghost notes from there up.
    controls(0.5, 0.35, 0.5, 0.0, 0.3, 0.4, 0.35, 0.4),
    (0.35, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": FLOOR_FIGURES, "vel_start": 68, "vel_end": 110},
    {"hats_upbeat": 1.5, "hats_16": 0.8, "pedal": 0.3, "move_kick": 0.3, "open_hat": 1.8, "open_lift": 1.3},
    [
        ("kick", lane(N16, "X... X... X... X...", (112, 4), 0.008,
                      play={"cycles": [(14, 4, 4, 0.35)]})),
        ("clap", lane(N16, ".... X... .... X...", (100, 5), 0.015)),
        # Soft notes on the "a" of 2 and of 4, in some bars.
        ("snare", lane(N16, ".... X... .... X...", (110, 5), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... ...X .... ...X", "vel": (41, 5),
                              "chance": at(N16, {7: 0.25, 15: 0.4}, 1.0)})),
        ("hat_pedal", lane(N16, "X... X... X... X...", (64, 5), 0.02)),
        ("hat_closed", lane(N16, "..X. ..X. ..X. ..X.", (92, 5), 0.015,
                            ghost={"prob": "...o ...o ...o ...o", "vel": (48, 5)})),
    ],
)

style(
    "synthwave_basic", "Synthwave Basic", "Synthwave", (95, 125),
    "The plain retro backbeat: kick on 1 and 3, snare with a clap on 2 and 4, straight eighth hats "
    "and an open hat lifting the end of the bar.",
    "kick on 1 and 3, snare + clap on 2 and 4, eighth hats",
    # Ghosts 0.5: the snare's soft pickup is a sure ghost note from there up.
    controls(0.5, 0.4, 0.5, 0.0, 0.35, 0.4, 0.4, 0.4),
    (0.35, 0.75, "hat_closed", 0.6, 0.45),
    {"voices": ALL_TOMS, "figures": SYNTH_FIGURES, "vel_start": 65, "vel_end": 108},
    {"hats_16": 1.2, "hats_upbeat": 0.6, "kick_push": 0.8, "open_lift": 1.2},
    [
        ("kick", lane(N16, "X... .... X... ..X.", (112, 5), 0.01,
                      accent=at(N16, {14: -10}), play={"chance": at(N16, {14: 0.4}, 1.0), "cycles": [(7, 4, 2, 0.3)]})),
        ("snare", lane(N16, ".... X... .... X...", (112, 5), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... .... .... ...X", "vel": (40, 5), "chance": at(N16, {15: 0.3}, 1.0)})),
        ("clap", lane(N16, ".... X... .... X...", (96, 6), 0.015)),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (88, 5), 0.015, accent=per_beat([6, 0, -8, 0], N16))),
        ("hat_open", lane(N16, ".... .... .... ..X.", (92, 5), 0.015, play={"chance": 0.45})),
    ],
)

style(
    "synthwave_classic", "Synthwave Classic", "Synthwave", (90, 120),
    "Drum-machine classic: kick on 1 and 3 with a push into 3, snare and clap on 2 and 4, 16th "
    "hats accented on the eighths and an open hat on the last off-beat.",
    "kick on 1 and 3, snare + clap on 2 and 4, 16th hats accented on the eighths",
    controls(0.5, 0.45, 0.3, 0.05, 0.35, 0.4, 0.4, 0.45),
    (0.35, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": SYNTH_FIGURES, "vel_start": 65, "vel_end": 108},
    {"hats_8": 0.6, "hats_16": 0.3, "kick_push": 1.0, "tom_accent": 1.2},
    [
        ("kick", lane(N16, "X... ...X X... ..X.", (112, 5), 0.01, accent=at(N16, {7: -8, 14: -10}),
                      play={"chance": at(N16, {7: 0.4, 14: 0.3}, 1.0)})),
        ("snare", lane(N16, ".... X... .... X...", (110, 5), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... ..1. .... ...1", "vel": (36, 5)})),
        ("clap", lane(N16, ".... X... .... X...", (98, 5), 0.015)),
        ("hat_closed", lane(N16, "X6X6 X6X6 X6X6 X6X6", (86, 6), 0.015, accent=per_beat(HAT16, N16))),
        ("hat_open", lane(N16, ".... ..X. .... ..X.", (90, 5), 0.015,
                      play={"chance": at(N16, {6: 0.2, 14: 0.45}, 1.0)})),
    ],
)

style(
    "synthwave_drive", "Synthwave Drive", "Synthwave", (110, 140),
    "Full-throttle synthwave: four-on-the-floor kick, snare and clap on 2 and 4, 16th hats "
    "with an open hat sighing on the off-beats.",
    "four-on-the-floor kick, snare + clap on 2 and 4, 16th hats",
    # Ghosts 0.5: the snare's soft note before the pickup is a sure ghost note
    # from there up.
    controls(0.55, 0.4, 0.5, 0.0, 0.3, 0.4, 0.4, 0.45),
    (0.35, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": FLOOR_FIGURES, "vel_start": 69, "vel_end": 111},
    {"hats_8": 0.5, "hats_upbeat": 1.2, "open_hat": 1.6, "tambourine": 0.8, "open_lift": 1.2},
    [
        ("kick", lane(N16, "X... X... X... X...", (114, 4), 0.008, play={"cycles": [(15, 4, 4, 0.3)]})),
        ("snare", lane(N16, ".... X... .... X..X", (114, 4), 0.012, ties=[[4, 12]], accent=at(N16, {15: -60}),
                       ghost={"prob": ".... .... .... ..X.", "vel": (44, 4), "chance": at(N16, {14: 0.25}, 1.0)},
                       play={"chance": at(N16, {15: 0.35}, 1.0)})),
        ("clap", lane(N16, ".... X... .... X...", (100, 5), 0.015)),
        ("hat_closed", lane(N16, "X7X7 X7X7 X7X7 X7X7", (86, 5), 0.012, accent=per_beat(HAT16, N16))),
        ("hat_open", lane(N16, "..X. ..X. ..X. ..X.", (92, 5), 0.015,
                      play={"chance": at(N16, {2: 0.15, 6: 0.15, 10: 0.15, 14: 0.35}, 1.0)})),
    ],
)

style(
    "synthwave_gated", "Synthwave Gated", "Synthwave", (80, 105),
    "Big-room eighties: sparse kick, a huge gated snare on 2 and 4 doubled by a clap, eighth hats "
    "and tom answers at the end of the bar.",
    "sparse kick on 1, huge gated snare on 2 and 4, eighth hats, tom answers on the last beat",
    controls(0.45, 0.4, 0.2, 0.0, 0.3, 0.4, 0.45, 0.45),
    # A big-room chorus opens up on the ride; the figure is the gated backbeat.
    (0.35, 0.75, "ride", 0.6, 0.45),
    {"voices": ["snare", "tom_mid", "tom_low", "kick"], "figures": figures(0.8, 1.6, 1.0, 0.5, 0.2, 0.4, 0.8, 0.7, 0.7, 0.4),
     "vel_start": 74, "vel_end": 116},
    {"tom_accent": 1.8, "hats_16": 0.5, "ride": 0.6, "kick_push": 0.8, "ghosts": 0.5},
    [
        ("kick", lane(N16, "X... .... ..5. ...2", (110, 5), 0.012, accent=at(N16, {10: -8, 15: -12}))),
        ("snare", lane(N16, ".... X... .... X...", (116, 3), 0.01, ties=[[4, 12]])),
        ("clap", lane(N16, ".... X... .... X...", (104, 5), 0.015)),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (84, 5), 0.015, accent=per_beat([6, 0, -8, 0], N16))),
        ("tom_low", lane(N16, ".... .... .... ..X.", (108, 5), 0.012, play={"chance": 0.4})),
        ("tom_mid", lane(N16, ".... .... .... .X..", (106, 5), 0.012, play={"chance": 0.3})),
    ],
)

style(
    "synthwave_halftime", "Synthwave Half-time", "Synthwave", (90, 140),
    "Wide, slow-feeling synthwave at a brisk tempo: the snare and clap land only on beat 3, the "
    "kick sits on 1 with pushes, hats keep the eighths and toms roll in at the end.",
    "half-time: snare + clap on beat 3 only, kick on 1, eighth hats",
    controls(0.5, 0.45, 0.3, 0.0, 0.35, 0.4, 0.45, 0.45),
    (0.35, 0.75, "ride", 0.6, 0.45),
    {"voices": ALL_TOMS, "figures": SYNTH_FIGURES, "vel_start": 67, "vel_end": 111},
    {"move_kick": 1.5, "tom_accent": 1.4, "hats_16": 1.0, "open_lift": 1.2},
    [
        ("kick", lane(N16, "X... .... .... ..3.", (114, 5), 0.01, accent=at(N16, {14: -10}),
                      ghost={"prob": ".... ..1. .... ...."},
                      play={"cycles": [(6, 2, 2, 0.4)]})),
        ("snare", lane(N16, ".... .... X... ....", (114, 4), 0.01,
                       ghost={"prob": ".... .... .... .1.."})),
        ("clap", lane(N16, ".... .... X... ....", (104, 5), 0.015)),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (86, 5), 0.015, accent=per_beat([6, 0, -8, 0], N16))),
        ("hat_open", lane(N16, ".... .... .... ..X.", (92, 5), 0.015, play={"chance": 0.4})),
        ("tom_low", lane(N16, ".... .... .... ...X", (104, 5), 0.015, play={"chance": 0.3})),
        ("tom_mid", lane(N16, ".... .... .... .X..", (102, 5), 0.015, play={"chance": 0.3})),
    ],
)

# ---------------------------------------------------------------- 80s

style(
    "electro_80s", "80s Electro", "80s", (105, 130),
    "Drum-machine electro: a syncopated kick on 1, the \"+\" of 2 and the \"+\" of 3, clap and "
    "snare on 2 and 4, ticking 16th hats, cowbell and tom blips.",
    "electro kick on 1, + of 2 and + of 3, clap + snare on 2 and 4, 16th hats",
    controls(0.55, 0.55, 0.2, 0.1, 0.15, 0.5, 0.4, 0.45),
    (0.25, 0.75, "hat_closed", 0.6, 0.5),
    {"voices": ["snare", "clap", "tom_mid", "tom_low", "kick"],
     "figures": figures(0.9, 1.0, 0.6, 0.8, 0.8, 0.2, 0.8, 0.5, 0.7, 0.6), "vel_start": 69, "vel_end": 109},
    {"double_kick": 1.4, "shift": 1.2, "hats_8": 0.5, "tambourine": 0.4, "tom_accent": 1.2},
    [
        ("kick", lane(N16, "X... ..X. ..X. ...3", (118, 3), 0.004,
                      accent=at(N16, {15: -10}), play={"cycles": [(13, 4, 4, 0.3)]})),
        ("clap", lane(N16, ".... X... .... X...", (108, 4), 0.006)),
        ("snare", lane(N16, ".... X... .... X...", (100, 4), 0.006, ties=[[4, 12]],
                       play={"cycles": [(15, 4, 4, 0.3)]})),
        ("hat_closed", lane(N16, "XXXX XXXX XXXX XXXX", (84, 3), 0.004, accent=per_beat([10, -12, 2, -12], N16))),
        ("perc", lane(N16, ".... ...X .... ..X.", (88, 4), 0.006, play={"chance": 0.35})),
        ("tom_mid", lane(N16, ".... .... .... .X..", (100, 4), 0.006, play={"chance": 0.3})),
        ("tom_low", lane(N16, ".... .... .... ...X", (100, 4), 0.006, play={"chance": 0.3})),
    ],
)

style(
    "italo_disco", "Italo Disco", "80s", (110, 130),
    "Euro dance floor: four-on-the-floor kick, snare and clap on 2 and 4, closed hats on every "
    "off-beat with 16ths between, cowbell or tambourine colour and tom runs at the bar's end.",
    "four-on-the-floor kick, snare + clap on 2 and 4, closed hats on the off-beat eighths",
    controls(0.5, 0.4, 0.25, 0.05, 0.25, 0.45, 0.4, 0.45),
    (0.35, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": FLOOR_FIGURES, "vel_start": 65, "vel_end": 107},
    {"hats_upbeat": 1.4, "open_hat": 1.6, "tambourine": 1.2, "tom_accent": 1.3, "move_kick": 0.3},
    [
        ("kick", lane(N16, "X... X... X... X...", (112, 4), 0.008)),
        ("snare", lane(N16, ".... X... .... X...", (108, 5), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... .... .... ..1.", "vel": (40, 5)})),
        ("clap", lane(N16, ".... X... .... X...", (98, 5), 0.015)),
        ("hat_closed", lane(N16, ".4X4 .4X4 .4X4 .4X4", (88, 5), 0.012, accent=per_beat([0, -14, 4, -12], N16))),
        ("perc", lane(N16, "..X. ..X. ..X. ..X.", (76, 5), 0.015, play={"chance": 0.2})),
        ("tom_high", lane(N16, ".... .... .... X...", (100, 5), 0.015, play={"chance": 0.3})),
        ("tom_low", lane(N16, ".... .... .... ..X.", (100, 5), 0.015, play={"chance": 0.3})),
    ],
)

style(
    "new_wave", "New Wave", "80s", (130, 165),
    "Nervous, driving new wave: relentless eighth hats, kick on 1 and 3 with a skip into beat 4, "
    "a dry snare on 2 and 4 and a floor tom doubling the beats now and then.",
    "driving eighth hats, kick on 1 and 3, snare on 2 and 4",
    controls(0.55, 0.4, 0.2, 0.0, 0.3, 0.4, 0.4, 0.4),
    (0.35, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": ROCK_FIGURES, "vel_start": 80, "vel_end": 120},
    {"hats_16": 0.6, "hats_upbeat": 1.2, "open_hat": 1.4, "tom_accent": 1.2},
    [
        ("kick", lane(N16, "X... .... X... X.2.", (112, 5), 0.012, accent=at(N16, {12: -8, 14: -10}),
                      play={"chance": at(N16, {12: 0.7}, 1.0)})),
        ("snare", lane(N16, ".... X... .... X...", (112, 5), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... ...1 .... ..1."})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (92, 5), 0.012, accent=per_beat([4, 0, 0, 0], N16))),
        ("tom_low", lane(N16, "X... X... X... X...", (96, 5), 0.015, play={"chance": 0.15})),
        ("hat_open", lane(N16, ".... .... .... ..X.", (96, 5), 0.015, play={"chance": 0.4})),
    ],
)

style(
    "power_ballad", "Power Ballad", "80s", (65, 95),
    "Arena slow-burner: kick on 1 and the \"+\" of 3, an enormous snare on 2 and 4, steady eighth "
    "hats and rolling toms that swell at the bar's end.",
    "kick on 1, enormous snare on 2 and 4, eighth hats, tom swells",
    controls(0.45, 0.35, 0.25, 0.0, 0.4, 0.4, 0.45, 0.4),
    (0.3, 0.8, "ride", 0.5, 0.4),
    {"voices": ALL_TOMS, "figures": figures(0.8, 1.8, 1.0, 0.5, 0.3, 0.6, 0.6, 0.8, 0.6, 0.5),
     "vel_start": 80, "vel_end": 127},
    {"tom_accent": 1.6, "hats_16": 0.3, "ride": 1.2, "ghosts": 0.6},
    [
        ("kick", lane(N16, "X... .... ..7. ....", (110, 5), 0.015, accent=at(N16, {10: -6}),
                      play={"cycles": [(8, 2, 2, 0.35)]})),
        ("snare", lane(N16, ".... X... .... X...", (116, 3), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... .... .... ...1", "vel": (38, 6)})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (84, 6), 0.02, accent=per_beat([6, 0, -6, 0], N16))),
        ("tom_low", lane(N16, ".... .... .... ..X.", (110, 5), 0.015, play={"chance": 0.35})),
        ("tom_high", lane(N16, ".... .... .... X...", (104, 5), 0.015, play={"chance": 0.3})),
    ],
)

# ---------------------------------------------------------------- Pop

style(
    "dance_pop", "Dance Pop", "Pop", (115, 128),
    "Radio dance floor: four-on-the-floor kick, clap and snare together on 2 and 4, open hats on "
    "the off-beats, 16th closed hats and a shaker.",
    "four-on-the-floor kick, clap + snare on 2 and 4, open hats on the off-beat eighths",
    # Ghosts 0.5: the snare's soft note is a sure ghost note from there up.
    controls(0.5, 0.4, 0.5, 0.05, 0.2, 0.5, 0.35, 0.4),
    # The off-beat open hats are the genre: even a quiet intro keeps them.
    (0.25, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ["snare", "clap", "kick"], "figures": FLOOR_FIGURES, "vel_start": 63, "vel_end": 108},
    {"hats_16": 1.2, "clap": 0.6, "tambourine": 1.3, "move_kick": 0.2, "snare_pickup": 1.4},
    [
        ("kick", lane(N16, "X... X... X... X...", (114, 3), 0.006, play={"cycles": [(14, 8, 8, 0.3)]})),
        ("clap", lane(N16, ".... X... .... X...", (108, 4), 0.01)),
        ("snare", lane(N16, ".... X... .... X..X", (98, 4), 0.01, accent=at(N16, {15: -30}),
                       ghost={"prob": ".... ...X .... ....", "vel": (40, 4), "chance": at(N16, {7: 0.25}, 1.0)},
                       play={"chance": at(N16, {15: 0.4}, 1.0)})),
        ("hat_closed", lane(N16, "X5.5 X5.5 X5.5 X5.5", (80, 5), 0.01, accent=per_beat([6, -12, 0, -10], N16))),
        ("hat_open", lane(N16, "..X. ..X. ..X. ..X.", (94, 4), 0.01)),
        ("perc", shaker((60, 5), 0.015, [0, -8, 4, -8], [0.08, 0.1])),
    ],
)

style(
    "pop_ballad", "Pop Ballad", "Pop", (60, 85),
    "Gentle pop ballad: kick on 1 with a soft answer on the \"+\" of 3, cross-stick on 2 and 4, "
    "soft eighth hats, and the full snare saved for a pickup now and then.",
    "kick on 1, cross-stick on 2 and 4, soft eighth hats",
    controls(0.4, 0.35, 0.3, 0.0, 0.45, 0.4, 0.35, 0.4),
    (0.3, 0.8, "ride", 0.5, 0.5),
    # A ballad's fills are tom runs, triplets round the kit, pickups and
    # accents on snare and toms; without the kick among the voices a build
    # does not pound four on the floor under them.
    {"voices": ["snare", "tom_high", "tom_mid", "tom_low"],
     "figures": figures(0.0, 1.2, 0.0, 0.0, 0.0, 0.5, 0.1, 0.0, 1.0, 1.4),
     "vel_start": 48, "vel_end": 84, "build_vel_start": 34},
    {"hats_16": 0.2, "hats_upbeat": 0.4, "ride": 1.0, "pedal": 0.8, "snare_pickup": 1.4, "double_kick": 0.5},
    [
        # The soft answer on the "+" of 3 comes in some bars, not others.
        ("kick", lane(N16, "X... .... ..X. ....", (98, 6), 0.02, accent=at(N16, {10: -10}),
                      play={"chance": at(N16, {10: 0.55}, 1.0), "cycles": [(8, 2, 2, 0.3)]})),
        ("rim", lane(N16, ".... X... .... X...", (84, 5), 0.02, ties=[[4, 12]])),
        # The full snare saved for a pickup into the next bar, now and then.
        ("snare", lane(N16, ".... .... .... ..XX", (88, 6), 0.02, accent=at(N16, {14: -14}),
                       ghost={"prob": ".... ...1 .... ....", "vel": (30, 5), "chance": 0.6},
                       play={"chance": at(N16, {14: 0.15, 15: 0.3}, 1.0)})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (72, 6), 0.025, accent=per_beat([6, 0, -8, 0], N16))),
    ],
)

style(
    "pop_straight", "Pop Straight", "Pop", (95, 125),
    "Straight-ahead pop: kick on 1 and 3 with a push on the \"+\" of 3, snare and clap on 2 and 4, "
    "eighth hats and a tambourine on the backbeat.",
    "kick on 1 and 3, snare + clap on 2 and 4, eighth hats, tambourine on 2 and 4",
    # Ghosts 0.5: the snare's soft notes are sure ghost notes from there up.
    controls(0.5, 0.4, 0.5, 0.0, 0.35, 0.4, 0.4, 0.4),
    # The chorus moves the eighths to the ride, as a pop drummer would.
    (0.35, 0.75, "ride", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": ROCK_FIGURES, "vel_start": 60, "vel_end": 104},
    {"hats_16": 1.2, "tambourine": 0.6, "kick_push": 1.0, "snare_pickup": 1.2},
    [
        ("kick", lane(N16, "X... .... X.X. ....", (110, 5), 0.012, accent=at(N16, {10: -8}),
                      play={"chance": at(N16, {10: 0.5}, 1.0), "cycles": [(7, 4, 2, 0.3)]})),
        ("snare", lane(N16, ".... X... .... X...", (110, 5), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... ...X .... ...X", "vel": (37, 5),
                              "chance": at(N16, {7: 0.25, 15: 0.3}, 1.0)})),
        ("clap", lane(N16, ".... 6... .... 6...", (90, 6), 0.015, ties=[[4, 12]])),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (86, 5), 0.015, accent=per_beat([6, 0, -6, 0], N16),
                            ghost={"prob": at(N16, {3: 0.06, 7: 0.06, 11: 0.06, 15: 0.06}, 0.0), "vel": (46, 5)})),
        ("perc", lane(N16, ".... X... .... X...", (80, 5), 0.02)),
    ],
)

# ---------------------------------------------------------------- Rock

style(
    "hard_rock", "Hard Rock", "Rock", (110, 145),
    "Big, loud rock: kick on 1 and 3 with eighth-note pushes, a cracking snare on 2 and 4, "
    "heavy eighth hats that open up at the end of the bar.",
    "kick on 1 and 3, cracking snare on 2 and 4, eighth hats",
    controls(0.55, 0.45, 0.25, 0.0, 0.35, 0.4, 0.4, 0.45),
    (0.3, 0.7, "ride", 0.6, 0.45),
    {"voices": ALL_TOMS, "figures": ROCK_FIGURES, "vel_start": 82, "vel_end": 125},
    {"double_kick": 1.3, "open_hat": 1.3, "ride": 1.2, "tom_accent": 1.3, "tambourine": 0.2},
    [
        ("kick", lane(N16, "X... ...X X.X. ...X", (112, 4), 0.012, accent=at(N16, {7: -10, 10: -6, 15: -10}),
                      play={"chance": at(N16, {7: 0.2, 10: 0.55, 15: 0.25}, 1.0), "cycles": [(6, 2, 2, 0.3)]})),
        ("snare", lane(N16, ".... X... .... X...", (114, 4), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... ...1 .... ..1.", "vel": (40, 6)})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (96, 5), 0.015, accent=per_beat([6, 0, 0, 0], N16))),
        ("hat_open", lane(N16, ".... .... .... ..X.", (104, 5), 0.015, play={"chance": 0.45})),
    ],
)

style(
    "metal_double_kick", "Metal Double Kick", "Rock", (100, 160),
    "Double-bass metal: an unbroken carpet of 16th kicks under a snare on 2 and 4 and hats on "
    "the quarters.",
    "double-kick 16ths on every step, snare on 2 and 4, hats on the beats",
    controls(0.6, 0.3, 0.1, 0.0, 0.2, 0.4, 0.35, 0.4),
    (0.25, 0.7, "ride", 0.5, 0.5),
    {"voices": ALL_TOMS, "figures": figures(0.8, 1.4, 1.2, 0.6, 0.8, 0.5, 0.6, 1.0, 0.9, 0.4),
     "vel_start": 90, "vel_end": 124},
    {"move_kick": 0.0, "double_kick": 0.0, "ghosts": 0.2, "kick_push": 0.0, "hats_16": 0.2, "hats_8": 1.4,
     "tambourine": 0.0, "ride": 1.4, "tom_accent": 1.4},
    [
        ("kick", lane(N16, "XXXX XXXX XXXX XXXX", (108, 3), 0.004, accent=per_beat([6, -4, 2, -4], N16))),
        ("snare", lane(N16, ".... X... .... X..X", (114, 3), 0.008, ties=[[4, 12]], accent=at(N16, {15: -24}),
                       play={"chance": at(N16, {15: 0.3}, 1.0)})),
        ("hat_closed", lane(N16, "X... X.X. X... X.X.", (98, 4), 0.01, accent=at(N16, {6: -12, 14: -12}),
                            play={"chance": at(N16, {6: 0.3, 14: 0.3}, 1.0)})),
    ],
)

style(
    "punk", "Punk", "Rock", (160, 200),
    "Fast and raw: straight eighth hats hammered all the way, kick on 1 and 3 with eighth-note "
    "doubles, snare on 2 and 4.",
    "hammered eighth hats, kick on 1 and 3, snare on 2 and 4 at full tilt",
    controls(0.55, 0.35, 0.1, 0.0, 0.35, 0.4, 0.35, 0.35),
    (0.3, 0.7, "ride", 0.5, 0.45),
    {"voices": ALL_TOMS, "figures": figures(1.2, 1.0, 0.9, 0.9, 0.2, 0.2, 0.4, 0.5, 0.8, 0.8),
     "vel_start": 88, "vel_end": 124},
    {"double_kick": 1.5, "ghosts": 0.2, "hats_16": 0.0, "ride": 1.2, "tambourine": 0.0, "snare_pickup": 1.3},
    [
        ("kick", lane(N16, "X... ..X. X.X. ....", (114, 4), 0.012, accent=at(N16, {6: -6, 10: -6}),
                      play={"chance": at(N16, {6: 0.35, 10: 0.45}, 1.0)})),
        ("snare", lane(N16, ".... X... .... X...", (114, 4), 0.012, ties=[[4, 12]],
                       play={"cycles": [(14, 4, 4, 0.3)]})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (100, 4), 0.012, accent=per_beat([4, 0, 0, 0], N16))),
    ],
)

style(
    "rock_halftime", "Rock Half-time", "Rock", (120, 160),
    "Heavy half-time rock: the snare falls only on beat 3, the kick holds beat 1 and pushes "
    "around it, eighth hats ride over the top and the floor tom thunders in.",
    "half-time: snare on beat 3 only, kick on 1, eighth hats",
    controls(0.5, 0.45, 0.2, 0.0, 0.35, 0.4, 0.4, 0.45),
    (0.3, 0.7, "ride", 0.6, 0.4),
    {"voices": ALL_TOMS, "figures": ROCK_FIGURES, "vel_start": 82, "vel_end": 125},
    {"move_kick": 1.5, "double_kick": 1.2, "ride": 1.2, "tom_accent": 1.5, "hats_16": 0.3},
    [
        ("kick", lane(N16, "X... ..3. .... ..4.", (112, 4), 0.012, accent=at(N16, {6: -8, 14: -6}),
                      ghost={"prob": "...1 .... ...1 ....", "vel": (70, 8)},
                      play={"cycles": [(3, 2, 2, 0.35)]})),
        ("snare", lane(N16, ".... .... X... ....", (116, 3), 0.01,
                       ghost={"prob": ".... .... .... .1.1", "vel": (38, 6)})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (94, 5), 0.015, accent=per_beat([6, 0, -4, 0], N16))),
        ("hat_open", lane(N16, ".... .... .... ..X.", (102, 5), 0.015, play={"chance": 0.35})),
        ("tom_low", lane(N16, ".... .... .... X.X.", (108, 5), 0.015, accent=at(N16, {14: -8}),
                         play={"chance": at(N16, {12: 0.3, 14: 0.2}, 1.0)})),
    ],
)

style(
    "rock_shuffle", "Rock Shuffle", "Rock", (95, 130),
    "Driving rock shuffle on the triplet grid: hats on each beat and its last triplet, kick on 1 "
    "and 3 with triplet pushes, a hard snare on 2 and 4.",
    "shuffle hats (beat + last triplet), kick on 1 and 3, snare on 2 and 4",
    controls(0.5, 0.4, 0.3, 0.0, 0.35, 0.4, 0.4, 0.4),
    # Loud sections keep the shuffle hats (see blues_shuffle).
    (0.3, 0.7, "hat_closed", 0.6, 0.45),
    {"voices": ALL_TOMS, "figures": TRIPLET_FIGURES, "vel_start": 72, "vel_end": 110},
    on_triplet_grid({"hats_16": 0.0, "hats_8": 0.0, "hats_upbeat": 0.0, "open_hat": 0.0, "ride": 1.4,
                     "double_kick": 0.8, "tambourine": 0.5}, keep_ride=False),
    [
        ("kick", lane(N24, "X... .. .... X. X... .. .... X.", (114, 4), 0.012,
                      accent=at(N24, {10: -8, 22: -8}),
                      play={"chance": at(N24, {10: 0.35, 22: 0.45}, 1.0), "cycles": [(16, 4, 2, 0.3)]})),
        ("snare", lane(N24, ".... .. X... .. .... .. X... ..", (114, 4), 0.012, ties=[[6, 18]],
                       ghost={"prob": ".... 1. .... 1. .... 1. .... 2.", "vel": (38, 6), "chance": 0.6})),
        ("hat_closed", lane(N24, "X... X. X... X. X... X. X... X.", (94, 5), 0.015,
                            accent=per_beat(HAT_SHUFFLE, N24))),
    ],
    steps_per_quarter=6,
)

style(
    "rock_straight", "Rock Straight", "Rock", (100, 140),
    "The essential rock beat: kick on 1 and 3 (and often the \"+\" of 3), snare on 2 and 4, "
    "straight eighth hats with an open hat at the turn.",
    "kick on 1 and 3, snare on 2 and 4, straight eighth hats",
    controls(0.5, 0.4, 0.3, 0.0, 0.35, 0.4, 0.4, 0.4),
    (0.35, 0.75, "ride", 0.6, 0.45),
    {"voices": ALL_TOMS, "figures": ROCK_FIGURES, "vel_start": 78, "vel_end": 120},
    {"double_kick": 1.2, "open_hat": 1.2, "ride": 1.0, "tom_accent": 1.2},
    [
        ("kick", lane(N16, "X... .... X.X. ...X", (112, 5), 0.012, accent=at(N16, {10: -6, 15: -14}),
                      play={"chance": at(N16, {10: 0.5, 15: 0.25}, 1.0), "cycles": [(7, 4, 2, 0.3)]})),
        ("snare", lane(N16, ".... X... .... X...", (114, 4), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... ...1 .... ..1.", "vel": (36, 6)})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (92, 5), 0.015, accent=per_beat([6, 0, -4, 0], N16))),
        ("hat_open", lane(N16, ".... .... .... ..X.", (100, 5), 0.015, play={"chance": 0.4})),
    ],
)

# ---------------------------------------------------------------- Funk & Soul

style(
    "disco", "Disco", "Funk & Soul", (110, 130),
    "Classic disco: four-on-the-floor kick, snare on 2 and 4, the open hat sizzling on every "
    "off-beat with closed 16ths around it, and a tambourine on top.",
    "four-on-the-floor kick, open hat on every off-beat eighth, snare on 2 and 4",
    # Ghosts 0.5: the snare's soft notes are sure ghost notes from there up.
    controls(0.5, 0.4, 0.5, 0.1, 0.3, 0.45, 0.4, 0.4),
    # The off-beat open hats are the genre: even a quiet intro keeps them.
    (0.25, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": FLOOR_FIGURES, "vel_start": 75, "vel_end": 118},
    {"hats_16": 0.5, "hats_upbeat": 1.5, "open_hat": 0.5, "tambourine": 1.4, "move_kick": 0.2, "ride": 0.2},
    [
        ("kick", lane(N16, "X... X... X... X...", (114, 4), 0.008)),
        ("snare", lane(N16, ".... X... .... X...", (108, 5), 0.012, ties=[[4, 12]],
                       ghost={"prob": at(N16, {7: 1.0, 10: 0.06, 15: 1.0}, 0.0), "vel": (45, 5),
                              "chance": at(N16, {7: 0.3, 15: 0.4}, 1.0)})),
        ("hat_closed", lane(N16, "X6.6 X6.6 X6.6 X6.6", (80, 5), 0.012, accent=per_beat([6, -12, 0, -8], N16))),
        ("hat_open", lane(N16, "..X. ..X. ..X. ..X.", (96, 4), 0.01)),
        ("perc", lane(N16, ".... X... .... X...", (78, 5), 0.015,
                      ghost={"prob": at(N16, {2: 0.12, 6: 0.12, 10: 0.12, 14: 0.12}, 0.0), "vel": (56, 5)})),
    ],
)

style(
    "funk_16ths", "Funk 16ths", "Funk & Soul", (90, 115),
    "Tight 16th funk: one hand on the hats for every 16th, accents on the beats, a syncopated "
    "kick around 1 and the \"+\" of 3, a snapping backbeat with ghost notes in between.",
    "16th hats accented on the beats, kick on 1 and the + of 3, snare on 2 and 4 with ghosts",
    controls(0.55, 0.6, 0.65, 0.1, 0.4, 0.4, 0.45, 0.45),
    (0.25, 0.75, "hat_closed", 0.6, 0.5),
    {"voices": ALL_TOMS, "figures": figures(1.0, 0.8, 0.5, 1.0, 0.8, 0.3, 0.8, 0.8, 0.8, 0.8),
     "vel_start": 72, "vel_end": 116},
    {"ghosts": 1.4, "move_kick": 1.4, "shift": 1.2, "kick_push": 1.3, "hats_8": 0.2, "ride": 0.3, "open_hat": 1.3},
    [
        ("kick", lane(N16, "X..4 ..X. ..X. .X..", (108, 5), 0.012, accent=at(N16, {3: -8, 6: -6, 13: -10}),
                      play={"chance": at(N16, {6: 0.4, 13: 0.35}, 1.0), "cycles": [(7, 2, 2, 0.35)]})),
        ("snare", lane(N16, ".... X... .... X...", (112, 4), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".3.3 ..3. 3.3. .3.2", "vel": (32, 5)})),
        ("hat_closed", lane(N16, "XXXX XXXX XXXX XXXX", (78, 5), 0.012, accent=per_beat([12, -12, 2, -10], N16))),
        ("hat_open", lane(N16, ".... ..X. .... ..X.", (90, 5), 0.012,
                      play={"chance": at(N16, {6: 0.2, 14: 0.4}, 1.0)})),
    ],
)

style(
    "neo_soul", "Neo Soul", "Funk & Soul", (70, 95),
    "Loose, warm neo soul: a late, lazy snare on 2 and 4, a kick that stumbles around 1 and 3, "
    "swung 16th hats with ghosted in-betweens and a cross-stick murmur.",
    "lazy late snare on 2 and 4, kick on 1 with stumbling pushes, swung hats",
    controls(0.5, 0.55, 0.6, 0.45, 0.6, 0.4, 0.45, 0.45),
    # The ghosted 16th hats are the feel: a loud section keeps them.
    (0.35, 0.8, "hat_closed", 0.5, 0.4),
    {"voices": ["snare", "tom_high", "tom_low", "kick"], "figures": figures(0.8, 0.8, 0.3, 0.8, 0.6, 0.6, 0.6, 0.8, 0.6, 1.0),
     "vel_start": 56, "vel_end": 102},
    {"ghosts": 1.4, "kick_push": 1.3, "move_kick": 1.3, "shift": 1.3, "pedal": 0.8, "hats_16": 0.3},
    [
        ("kick", lane(N16, "X... ...3 ..6. ..2.", (102, 6), 0.025, accent=at(N16, {7: -10, 10: -4, 14: -10}),
                      play={"chance": at(N16, {14: 0.6}, 1.0)})),
        ("snare", lane(N16, ".... X... .... X...", (104, 6), 0.02, ties=[[4, 12]],
                       ghost={"prob": "..2. ...2 .2.. ..2.", "vel": (30, 5)},
                       push=at(N16, {4: 0.12, 12: 0.12}, 0.0))),
        ("rim", lane(N16, ".... ..X. .... ..X.", (48, 6), 0.025, play={"chance": 0.3})),
        ("hat_closed", lane(N16, "X4X4 X4X4 X4X4 X4X4", (76, 6), 0.025, accent=per_beat([6, -14, 0, -12], N16))),
        ("hat_open", lane(N16, ".... .... .... ..X.", (80, 6), 0.02, play={"chance": 0.3})),
    ],
)

style(
    "sixties_soul", "Sixties Soul", "Funk & Soul", (95, 125),
    "Motor-city soul: the snare on all four beats, heavier on 2 and 4, doubled by a tambourine on "
    "the backbeat, a bouncing kick and eighth hats.",
    "snare on every beat (2 and 4 louder), tambourine on 2 and 4, kick on 1 and 3",
    controls(0.5, 0.45, 0.3, 0.1, 0.45, 0.4, 0.4, 0.4),
    (0.35, 0.75, "ride", 0.6, 0.5),
    {"voices": ["snare", "tom_high", "tom_low", "kick"], "figures": figures(1.2, 0.8, 0.5, 0.6, 0.3, 0.6, 0.4, 0.6, 0.6, 1.0),
     "vel_start": 72, "vel_end": 114},
    {"tambourine": 0.0, "clap": 0.3, "ghosts": 0.6, "hats_16": 0.2, "snare_pickup": 1.4},
    [
        ("kick", lane(N16, "X... ..X. X... ..X.", (106, 5), 0.018, accent=at(N16, {6: -8, 14: -8}),
                      play={"chance": at(N16, {6: 0.4, 14: 0.35}, 1.0)})),
        ("snare", lane(N16, "X... X... X... X...", (108, 5), 0.015, accent=at(N16, {0: -18, 8: -18}),
                       ghost={"prob": ".... .... .... ..1.", "vel": (34, 5)})),
        ("perc", lane(N16, ".... X... .... X...", (92, 5), 0.015,
                      ghost={"prob": "..2. ..2. ..2. ..2.", "vel": (58, 5)})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (78, 6), 0.02, accent=per_beat([6, 0, -6, 0], N16))),
    ],
)

# ---------------------------------------------------------------- Hip-Hop

style(
    "boom_bap", "Boom Bap", "Hip-Hop", (85, 98),
    "Dusty nineties hip-hop: a fat kick on 1 and the \"+\" of 3 with a skip before it, a hard "
    "snare on 2 and 4, eighth hats with swung 16th pickups and an open hat on the last off-beat.",
    "kick on 1 and the + of 3, hard snare on 2 and 4, eighth hats with swung 16th pickups",
    # Ghosts 0.5: the hat pickups are sure ghost notes from there up.
    controls(0.5, 0.55, 0.5, 0.45, 0.45, 0.4, 0.4, 0.4),
    (0.35, 0.75, "hat_closed", 0.5, 0.4),
    # Boom bap sets up a phrase with kick-snare cells or a pickup; the
    # "accents" figure would double every accent on the kick.
    {"voices": ["snare", "kick"], "figures": figures(0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.8),
     "vel_start": 70, "vel_end": 106},
    {"move_kick": 1.4, "double_kick": 1.3, "hats_16": 0.5, "ride": 0.1, "tambourine": 0.3, "clap": 0.4,
     "tom_accent": 0.0},
    [
        ("kick", lane(N16, "X... ...X ..X. .2..", (114, 5), 0.015, accent=at(N16, {7: -10, 13: -12}),
                      play={"chance": at(N16, {7: 0.45}, 1.0), "cycles": [(9, 4, 2, 0.35)]})),
        ("snare", lane(N16, ".... X... .... X...", (114, 4), 0.012, ties=[[4, 12]],
                       ghost={"prob": ".... ...1 .... ..1.", "vel": (38, 6)})),
        # The swung 16th pickups are ghost notes on the "a" that come and go
        # from bar to bar.
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (86, 6), 0.02, accent=per_beat([6, 0, -6, 0], N16),
                            ghost={"prob": "...X ...X ...X ...X", "vel": (44, 6),
                                   "chance": per_beat([1.0, 1.0, 1.0, 0.12], N16)})),
        ("hat_open", lane(N16, ".... .... .... ..X.", (88, 5), 0.02, play={"chance": 0.4})),
    ],
)

style(
    "lofi_hip_hop", "Lo-fi Hip-Hop", "Hip-Hop", (70, 90),
    "Sleepy lo-fi beat: a soft kick on 1 and the \"+\" of 3, a snare dragging behind 2 and 4, "
    "hats with heavily swung 16th pickups and rimshot crackle.",
    "soft kick on 1 and the + of 3, late snare on 2 and 4, eighth hats with heavily swung 16th pickups",
    # Ghosts 0.5: the rimshot crackle and the hat pickups are sure ghost notes
    # from there up.
    controls(0.45, 0.5, 0.5, 0.55, 0.55, 0.4, 0.4, 0.4),
    (0.35, 0.8, "hat_closed", 0.5, 0.4),
    # Kick-snare cells under the dragging snare, or a pickup; no "accents"
    # figure, which would double every accent on the kick.
    {"voices": ["snare", "kick"], "figures": figures(0.0, 0.0, 0.0, 1.6, 0.0, 0.0, 0.0, 0.0, 0.0, 2.0),
     "vel_start": 54, "vel_end": 84, "build_vel_start": 34},
    {"move_kick": 1.3, "kick_push": 1.2, "hats_16": 0.2, "ride": 0.0, "tom_accent": 0.0, "tambourine": 0.4,
     "ghosts": 1.2},
    [
        ("kick", lane(N16, "X... .... ..X. ...3", (98, 6), 0.02, accent=at(N16, {15: -12}),
                      play={"cycles": [(7, 4, 2, 0.35)]})),
        ("snare", lane(N16, ".... X... .... X...", (100, 5), 0.02, ties=[[4, 12]],
                       push=at(N16, {4: 0.1, 12: 0.1}, 0.0))),
        # The rimshot crackle: soft ghost notes, a different few in each bar.
        ("rim", lane(N16, ".... .... .... ....", (44, 6), 0.025,
                     ghost={"prob": "..X. ...X .... .X..", "vel": (44, 6), "chance": 0.2})),
        # The swung 16th pickups are ghost notes on the "a" that come and go
        # from bar to bar.
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (72, 6), 0.025, accent=per_beat([4, 0, -6, 0], N16),
                            ghost={"prob": "...X ...X ...X ...X", "vel": (42, 6),
                                   "chance": per_beat([1.0, 1.0, 1.0, 0.12], N16)})),
    ],
)

style(
    "trap", "Trap", "Hip-Hop", (130, 160),
    "Modern trap in half-time: snare and clap together on beat 3, a sliding 808 kick on 1 and "
    "syncopated 16ths, eighth hats that break into rolls and triplets.",
    "half-time: snare + clap on beat 3 only, kick on 1, eighth hats with ratchet rolls",
    controls(0.5, 0.55, 0.2, 0.0, 0.15, 0.4, 0.45, 0.6),
    (0.35, 0.75, "hat_closed", 0.6, 0.5),
    {"voices": ["snare", "clap", "kick"], "figures": figures(0.6, 0.0, 0.0, 0.6, 1.2, 0.8, 0.0, 0.4, 0.5, 0.8),
     "vel_start": 78, "vel_end": 120},
    {"move_kick": 1.5, "double_kick": 1.2, "hats_16": 1.4, "hats_8": 0.6, "hats_upbeat": 0.2, "ride": 0.0,
     "tambourine": 0.0, "pedal": 0.0, "tom_accent": 0.0},
    [
        ("kick", lane(N16, "X... ..5. ..7. ...3", (112, 4), 0.006, accent=at(N16, {6: -4, 10: -4, 15: -8}),
                      play={"cycles": [(3, 2, 2, 0.4)]})),
        ("snare", lane(N16, ".... .... X... ....", (116, 4), 0.006,
                       ghost={"prob": ".... .... .... ..1.", "vel": (52, 6)})),
        ("clap", lane(N16, ".... .... X... ....", (110, 4), 0.006)),
        ("hat_closed", lane(N16, "XXXX XXXX XXXX XXXX", (86, 6), 0.006, accent=per_beat([6, -18, -4, -16], N16),
                            # rolls on the 16ths between the eighths, a different few in each bar
                            play={"chance": per_beat([1.0, 0.15, 1.0, 0.2], N16),
                                  "ratchet": per_beat([0.0, 1.0, 0.0, 1.0], N16), "strokes": [2, 3, 4]})),
        ("hat_open", lane(N16, ".... .... .... ..X.", (88, 5), 0.006, play={"chance": 0.3})),
    ],
)

# ---------------------------------------------------------------- Electronic

style(
    "breakbeat", "Breakbeat", "Electronic", (125, 140),
    "Chopped funk break: kick on 1 and the \"+\" of 3 with a double after beat 1, snare on 2 and 4 "
    "with broken 16ths around it, eighth hats and open-hat breaths.",
    "break kick on 1 and the + of 3, snare on 2 and 4 with broken 16ths",
    controls(0.55, 0.6, 0.5, 0.1, 0.35, 0.4, 0.5, 0.5),
    (0.35, 0.75, "hat_closed", 0.6, 0.45),
    {"voices": ["snare", "kick"], "figures": figures(0.8, 0.0, 0.0, 1.2, 1.0, 0.3, 0.0, 0.6, 0.8, 0.8),
     "vel_start": 80, "vel_end": 122},
    {"move_kick": 0.6, "shift": 1.0, "double_kick": 0.0, "ghosts": 1.2, "open_hat": 1.2, "ride": 0.2},
    [
        ("kick", lane(N16, "X.X. .... ..XX ....", (114, 4), 0.01, accent=at(N16, {2: -8, 11: -10}),
                      play={"chance": at(N16, {2: 0.5, 11: 0.5}, 1.0), "cycles": [(15, 4, 4, 0.3)]})),
        ("snare", lane(N16, ".... X..3 .4.. X..3", (114, 4), 0.01, accent=at(N16, {7: -24, 9: -14, 15: -24}),
                       ties=[[4, 12]], ghost={"prob": ".1.. ..1. .... .1..", "vel": (36, 5)})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (88, 5), 0.012, accent=per_beat([6, 0, -6, 0], N16),
                            ghost={"prob": "...2 ...2 ...2 ...2", "vel": (50, 5)})),
        ("hat_open", lane(N16, "..X. .... ..X. ....", (92, 5), 0.012, play={"chance": 0.3})),
    ],
)

style(
    "drum_and_bass", "Drum & Bass", "Electronic", (165, 178),
    "Rolling drum & bass: the two-step kick on 1 and the \"+\" of 3, snare cracking on 2 and 4, "
    "ride on the eighths and a shaker filling the 16ths.",
    "two-step kick on 1 and the + of 3, snare on 2 and 4, ride eighths",
    controls(0.55, 0.55, 0.5, 0.0, 0.3, 0.4, 0.5, 0.5),
    (0.35, 0.75, "ride", 0.6, 0.5),
    {"voices": ["snare", "kick"], "figures": figures(1.0, 0.0, 0.0, 1.0, 1.4, 0.3, 0.0, 0.6, 0.8, 0.8),
     "vel_start": 80, "vel_end": 124},
    {"move_kick": 0.0, "shift": 0.0, "double_kick": 0.0, "ghosts": 1.3, "ride": 1.0, "hats_16": 1.2, "tambourine": 1.0},
    [
        ("kick", lane(N16, "X... .... ..X. .X..", (112, 4), 0.006, accent=at(N16, {13: -10}),
                      play={"chance": at(N16, {13: 0.45}, 1.0), "cycles": [(3, 4, 4, 0.3)]})),
        ("snare", lane(N16, ".... X... .... X...", (112, 4), 0.006, ties=[[4, 12]],
                       ghost={"prob": ".1.2 ..1. .2.. ..1.", "vel": (40, 6)})),
        ("ride", lane(N16, "X.X. X.X. X.X. X.X.", (90, 5), 0.008, accent=per_beat([6, 0, -4, 0], N16))),
        ("perc", shaker((60, 5), 0.01, [0, -8, 4, -8], [0.1, 0.1])),
    ],
)

style(
    "house", "House", "Electronic", (118, 128),
    "Four-on-the-floor house: the kick on every beat, claps on 2 and 4, the open hat on every "
    "off-beat, a shaker in the 16ths and rimshots popping in between.",
    "four-on-the-floor kick, clap on 2 and 4, open hat on every off-beat eighth",
    controls(0.5, 0.45, 0.2, 0.15, 0.2, 0.5, 0.35, 0.45),
    # The off-beat open hat is the genre: even a quiet intro keeps it.
    (0.25, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ["snare", "clap", "kick"], "figures": FLOOR_FIGURES, "vel_start": 72, "vel_end": 118},
    {"move_kick": 0.2, "double_kick": 0.3, "hats_16": 0.6, "hats_upbeat": 0.4, "tambourine": 1.4, "clap": 0.2,
     "ride": 0.4, "tom_accent": 0.0, "snare_pickup": 1.2},
    [
        ("kick", lane(N16, "X... X... X... X...", (118, 3), 0.004, play={"cycles": [(14, 8, 8, 0.3)]})),
        ("clap", lane(N16, ".... X... .... X..1", (108, 4), 0.008, accent=at(N16, {15: -24}))),
        ("hat_open", lane(N16, "..X. ..X. ..X. ..X.", (96, 4), 0.006)),
        ("perc", shaker((62, 5), 0.01, [-4, -6, 6, -6], [0.08, 0.1])),
        ("rim", lane(N16, "...X .... ...X .X..", (82, 5), 0.008, play={"chance": 0.2})),
    ],
)

style(
    "techno", "Techno", "Electronic", (125, 140),
    "Hypnotic techno: a relentless kick on every beat, closed hats on every off-beat eighth with "
    "16th ticks, a clap on 2 and 4, rimshot syncopations and a ride bell.",
    "four-on-the-floor kick, closed hats on every off-beat eighth, clap on 2 and 4",
    controls(0.55, 0.5, 0.15, 0.05, 0.15, 0.6, 0.4, 0.55),
    (0.35, 0.75, "hat_open_offbeats", 0.6, 0.5),
    {"voices": ["snare", "clap", "kick"], "figures": FLOOR_FIGURES, "vel_start": 78, "vel_end": 120},
    {"move_kick": 0.0, "double_kick": 0.4, "hats_upbeat": 1.6, "hats_16": 1.0, "ride": 1.0, "clap": 0.5,
     "tom_accent": 0.0, "ghosts": 0.2},
    [
        ("kick", lane(N16, "X... X... X... X...", (114, 3), 0.003)),
        ("hat_closed", lane(N16, ".3X3 .3X3 .3X3 .3X3", (86, 5), 0.006, accent=per_beat([0, -16, 6, -12], N16))),
        ("rim", lane(N16, "...X ..X. .X.. ...X", (84, 5), 0.006, play={"chance": 0.15})),
        ("clap", lane(N16, ".... X... .... X...", (100, 5), 0.008, ties=[[4, 12]])),
        ("ride", lane(N16, "..X. ..X. ..X. ..X.", (78, 5), 0.006, play={"chance": 0.2})),
    ],
)

style(
    "uk_garage", "UK Garage 2-step", "Electronic", (128, 136),
    "Shuffled UK garage: the two-step kick on 1 and the \"+\" of 3 with beats 2, 3 and 4 left "
    "open, snare and rim on 2 and 4, swung skipping hats and shaker.",
    "2-step kick on 1 and the + of 3 (no kick on 2, 3 or 4), snare on 2 and 4, swung hats",
    controls(0.5, 0.6, 0.45, 0.55, 0.3, 0.4, 0.45, 0.5),
    (0.35, 0.75, "hat_closed", 0.6, 0.5),
    # Garage fills stay in the swing: kick-snare cells and pickups, no
    # "accents" figure, which would double every accent on the kick.
    {"voices": ["snare", "kick"], "figures": figures(0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.6),
     "vel_start": 70, "vel_end": 108},
    {"move_kick": 1.3, "shift": 1.3, "double_kick": 0.8, "hats_16": 0.6, "hats_upbeat": 1.0, "tambourine": 1.2,
     "ride": 0.2, "tom_accent": 0.0, "kick_push": 1.3},
    [
        ("kick", lane(N16, "X... ...X ..X. ...2", (116, 4), 0.008, accent=at(N16, {7: -10, 15: -12}),
                      play={"chance": at(N16, {7: 0.4}, 1.0), "cycles": [(13, 4, 2, 0.35)]})),
        ("snare", lane(N16, ".... X... .... X...", (112, 4), 0.008, ties=[[4, 12]],
                       ghost={"prob": ".... ..1. .... .1..", "vel": (40, 6)})),
        ("rim", lane(N16, "...X X... ..X. X...", (80, 5), 0.01, accent=at(N16, {3: -26, 10: -26}),
                     play={"chance": at(N16, {3: 0.3, 10: 0.3}, 1.0)})),
        ("hat_closed", lane(N16, "..X7 ..X7 ..X7 ..X7", (84, 5), 0.01, accent=per_beat([0, 0, 4, -14], N16),
                            ghost={"prob": "1... 1... 1... 1...", "vel": (50, 5)})),
        ("perc", shaker((60, 5), 0.01, [-4, 0, 4, -6], [None, 0.2])),
    ],
)

# ---------------------------------------------------------------- Latin & Caribbean

style(
    "bossa_nova", "Bossa Nova", "Latin & Caribbean", (120, 140),
    "Bossa nova: the bass drum's dotted figure on 1, the \"+\" of 2, 3 and the \"+\" of 4, "
    "the bossa clave on the cross-stick, eighth hats and the pedal on 2 and 4.",
    "kick on 1, + of 2, 3, + of 4; cross-stick bossa clave; pedal hat on 2 and 4",
    controls(0.45, 0.4, 0.35, 0.0, 0.4, 0.4, 0.3, 0.35),
    (0.35, 0.8, "ride", 0.4, 0.4),
    # A bossa player leads into a phrase with a pickup, a few accents or a
    # short tom figure, no rolls; without the kick among the voices a build
    # does not pound four on the floor under them.
    {"voices": ["snare", "tom_high", "tom_low"], "figures": figures(0.0, 0.5, 0.0, 0.0, 0.0, 0.3, 0.0, 0.0, 1.2, 1.5),
     "vel_start": 52, "vel_end": 84, "build_vel_start": 34},
    {"move_kick": 0.2, "double_kick": 0.2, "open_hat": 0.2, "hats_16": 0.4, "hats_upbeat": 0.0, "pedal": 0.0,
     "clap": 0.0, "tambourine": 0.0, "kick_push": 0.2, "ride": 1.0, "ghosts": 0.6},
    [
        ("kick", lane(N16, "X... X.X. X... X.X.", (88, 5), 0.015, accent=at(N16, {0: 4, 4: -30, 8: 4, 12: -30}),
                      play={"chance": at(N16, {4: 0.2, 12: 0.25}, 1.0)})),
        ("rim", lane(N16, "X..X ..X. ..X. .X..", (82, 5), 0.012,
                     play={"cycles": [(9, 2, 2, 0.25)]})),
        ("hat_closed", lane(N16, "X.XX X.X. X.XX X.X.", (64, 6), 0.02, accent=per_beat([4, 0, -6, -24], N16),
                            play={"chance": at(N16, {3: 0.3, 11: 0.3}, 1.0)})),
        ("hat_pedal", lane(N16, ".... X... .... X...", (66, 5), 0.02)),
    ],
)

style(
    "reggae_one_drop", "Reggae One Drop", "Latin & Caribbean", (70, 85),
    "Roots reggae one drop on the triplet grid: beat 1 stays empty and kick and cross-stick drop "
    "together on beat 3, the hats skank on the shuffled eighths.",
    "one drop: kick + cross-stick on beat 3 only, nothing on beat 1, shuffled eighth hats",
    controls(0.45, 0.35, 0.35, 0.0, 0.45, 0.45, 0.35, 0.4),
    (0.35, 0.8, "hat_closed", 0.4, 0.5),
    # Roots fills: a pickup, a few accents or a run down the toms into the drop.
    {"voices": ["snare", "tom_high", "tom_mid", "tom_low"],
     "figures": figures(0.0, 0.7, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.6), "vel_start": 62, "vel_end": 98,
     "build_vel_start": 34},
    on_triplet_grid({"move_kick": 0.0, "double_kick": 0.0, "kick_push": 0.0, "hats_16": 0.2, "hats_8": 0.6,
                     "hats_upbeat": 1.0, "ride": 0.3, "pedal": 0.6, "clap": 0.0, "tambourine": 0.3, "ghosts": 0.5},
                    keep_ride=False),
    [
        ("kick", lane(N24, ".... .. .... .. X... .. .... ..", (108, 4), 0.012)),
        ("rim", lane(N24, ".... .. .... X. X... .. .... X.", (96, 4), 0.012, accent=at(N24, {10: -44, 22: -44}),
                     play={"chance": at(N24, {10: 0.3, 22: 0.3}, 1.0)})),
        # The skank on the shuffled "+": after 1 and 3 nearly always, after 2
        # and 4 in some bars, so the hats breathe from bar to bar.
        ("hat_closed", lane(N24, "X... X. X... X. X... X. X... X.", (82, 5), 0.015,
                            accent=per_beat(HAT_SHUFFLE, N24),
                            play={"chance": at(N24, {4: 0.85, 10: 0.45, 16: 0.85, 22: 0.45}, 1.0)})),
        ("hat_open", lane(N24, ".... .. .... .. .... .. .... X.", (86, 5), 0.015, play={"chance": 0.3})),
    ],
    steps_per_quarter=6,
)

style(
    "reggaeton", "Reggaeton", "Latin & Caribbean", (88, 100),
    "Reggaeton's dembow: the kick on every beat and the snare answering on the \"a\" of 1, the "
    "\"+\" of 2, the \"a\" of 3 and the \"+\" of 4, doubled now and then by a clap, over 8th hats.",
    "dembow: kick on every beat, snare on steps 3, 6, 11 and 14",
    controls(0.5, 0.45, 0.2, 0.0, 0.2, 0.55, 0.35, 0.45),
    (0.35, 0.75, "hat_closed", 0.6, 0.5),
    {"voices": ["snare", "clap", "kick"], "figures": FLOOR_FIGURES, "vel_start": 78, "vel_end": 118},
    {"move_kick": 0.0, "double_kick": 0.3, "shift": 0.3, "remove": 0.3, "hats_16": 1.0, "ride": 0.0,
     "tom_accent": 0.0, "clap": 0.2, "tambourine": 0.6},
    [
        ("kick", lane(N16, "X... X... X... X...", (116, 3), 0.006)),
        ("snare", lane(N16, "...X ..X. ...X ..X.", (106, 4), 0.006,
                       ghost={"prob": ".... .... .... ...1", "vel": (50, 5)})),
        ("clap", lane(N16, "...X ..X. ...X ..X.", (96, 5), 0.008, play={"chance": 0.2})),
        ("hat_closed", lane(N16, "X.X. X.X. X.X. X.X.", (82, 5), 0.008, accent=per_beat([6, 0, -4, 0], N16),
                            ghost={"prob": "...1 ...1 ...1 ...1", "vel": (50, 5)},
                            play={"ratchet": ".... .... .... ..2.", "strokes": [2, 3]})),
    ],
)

# ---------------------------------------------------------------- Jazz & Blues

style(
    "blues_shuffle", "Blues Shuffle", "Jazz & Blues", (80, 120),
    "Slow-to-medium blues shuffle on the triplet grid: hats on each beat and its last triplet, "
    "kick on 1 and 3, the backbeat on 2 and 4 with ghosted triplets leading into it.",
    "shuffle hats (beat + last triplet), kick on 1 and 3, snare on 2 and 4",
    controls(0.45, 0.35, 0.5, 0.0, 0.45, 0.4, 0.35, 0.4),
    # Loud sections keep the shuffle hats: moving them to the ride would keep only
    # their quarter notes and lose the shuffle.
    (0.25, 0.75, "hat_closed", 0.5, 0.45),
    {"voices": ALL_TOMS, "figures": TRIPLET_FIGURES, "vel_start": 64, "vel_end": 104},
    on_triplet_grid({"hats_16": 0.0, "hats_8": 0.0, "hats_upbeat": 0.0, "open_hat": 0.0, "clap": 0.0, "ride": 1.4,
                     "ghosts": 1.2, "tambourine": 0.3}, keep_ride=False),
    [
        # The kick's pushes into beats 3 and 1 come and go from bar to bar.
        ("kick", lane(N24, "X... .. .... X. X... .. .... X.", (104, 5), 0.015, accent=at(N24, {10: -16, 22: -14}),
                      play={"chance": at(N24, {10: 0.3, 22: 0.4}, 1.0)})),
        # The ghosted triplets before each beat, a different few in each bar.
        ("snare", lane(N24, ".... .. X... .. .... .. X... ..", (110, 5), 0.015, ties=[[6, 18]],
                       ghost={"prob": ".... X. .... X. .... X. .... X.", "vel": (34, 5),
                              "chance": at(N24, {4: 0.15, 10: 0.15, 16: 0.15, 22: 0.25}, 1.0)})),
        ("hat_closed", lane(N24, "X... X. X... X. X... X. X... X.", (84, 5), 0.018,
                            accent=per_beat(HAT_SHUFFLE, N24))),
    ],
    steps_per_quarter=6,
)

style(
    "jazz_swing", "Jazz Swing", "Jazz & Blues", (120, 220),
    "Swinging jazz time on the triplet grid: the ride's spang-a-lang (every beat, with the skip "
    "note on the last triplet of 2 and 4), the hi-hat pedal on 2 and 4, a feathered bass drum and "
    "comping on the snare.",
    "ride spang-a-lang (beats + last triplet of 2 and 4), hat pedal on 2 and 4",
    controls(0.45, 0.5, 0.6, 0.0, 0.55, 0.45, 0.55, 0.5),
    (0.35, 0.8, "ride", 0.4, 0.5),
    {"voices": ["snare", "tom_high", "tom_low", "kick"], "figures": JAZZ_FIGURES, "vel_start": 50, "vel_end": 88,
     "build_vel_start": 34},
    on_triplet_grid({"move_kick": 0.4, "double_kick": 0.0, "remove": 0.3, "open_hat": 0.0, "ghosts": 1.4,
                     "hats_16": 0.0, "hats_8": 0.0, "hats_upbeat": 0.0, "ride": 0.0, "pedal": 0.0, "clap": 0.0,
                     "tambourine": 0.0, "kick_push": 0.8, "tom_accent": 0.4}),
    [
        # Spang-a-lang: every beat, leaning on 2 and 4 with the pedal, the skip
        # notes on the last triplet of 2 and 4 played lighter.
        ("ride", lane(N24, "X... .. X... X. X... .. X... X.", (86, 5), 0.02,
                      accent=at(N24, {0: 2, 6: 6, 10: -10, 12: 2, 18: 6, 22: -10}))),
        ("hat_pedal", lane(N24, ".... .. X... .. .... .. X... ..", (70, 5), 0.02, ties=[[6, 18]])),
        # The bass drum feathered on all four beats, thinned from bar to bar.
        ("kick", lane(N24, "X... .. X... .. X... .. X... ..", (46, 5), 0.02, accent=at(N24, {0: 4, 12: 2}),
                      play={"chance": 0.7})),
        # Comping on the triplets: a different few in each bar.
        ("snare", lane(N24, ".... X. .... X. ..X. X. .... X.", (64, 8), 0.025, accent=at(N24, {4: -8, 14: -10}),
                       play={"chance": 0.2, "cycles": [(22, 4, 4, 0.35)]})),
    ],
    steps_per_quarter=6,
)

style(
    "jazz_waltz", "Jazz Waltz", "Jazz & Blues", (110, 180),
    "Jazz in three on the triplet grid: the ride on every beat with the skip note leading into "
    "beat 3, the hi-hat pedal on 2 and 3, a light bass drum on 1 and snare comping.",
    "3/4 ride on every beat with the skip before 3, hat pedal on 2 and 3",
    controls(0.45, 0.5, 0.55, 0.0, 0.55, 0.45, 0.5, 0.5),
    (0.35, 0.8, "ride", 0.4, 0.5),
    {"voices": ["snare", "tom_high", "tom_low", "kick"], "figures": JAZZ_FIGURES, "vel_start": 50, "vel_end": 88,
     "build_vel_start": 34},
    on_triplet_grid({"move_kick": 0.4, "double_kick": 0.0, "open_hat": 0.0, "ghosts": 1.4, "hats_16": 0.0,
                     "hats_8": 0.0, "hats_upbeat": 0.0, "ride": 0.0, "pedal": 0.0, "clap": 0.0, "tambourine": 0.0,
                     "tom_accent": 0.4}),
    [
        ("ride", lane(N18, "X... .. X... X. X... 3.", (86, 5), 0.02, accent=per_beat([4, 0, 0, 0, -10, 0], N18))),
        ("hat_pedal", lane(N18, ".... .. X... .. X... ..", (68, 5), 0.02)),
        # A light bass drum on 1, feathered on 2 and 3 now and then.
        ("kick", lane(N18, "X... .. X... .. X... ..", (52, 5), 0.02, accent=at(N18, {6: -8, 12: -8}),
                      play={"chance": at(N18, {0: 0.8, 6: 0.3, 12: 0.3}, 1.0)})),
        # Comping on the triplets: a different few in each bar.
        ("snare", lane(N18, ".... X. .... X. ..X. X.", (64, 8), 0.025, accent=at(N18, {4: -8, 14: -10}),
                       play={"chance": 0.2, "cycles": [(16, 4, 4, 0.35)]})),
    ],
    time_signature=(3, 4),
    steps_per_quarter=6,
)


# ---------------------------------------------------------------- writing


def format_value(value, depth):
    """The indent-1 form of the JSON writer for objects, with arrays kept on one
    line (", " between elements) so a bar reads across."""
    if isinstance(value, dict):
        if not value:
            return "{}"
        pad = " " * (depth + 1)
        members = ["%s%s: %s" % (pad, json.dumps(k), format_value(v, depth + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(members) + "\n" + " " * depth + "}"
    if isinstance(value, list):
        return "[" + ", ".join(format_inline(v) for v in value) + "]"
    return format_inline(value)


def format_inline(value):
    if isinstance(value, dict):
        return "{" + ", ".join("%s: %s" % (json.dumps(k), format_inline(v)) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(format_inline(v) for v in value) + "]"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return repr(value)  # shortest round-trip digits, always with a point or an exponent
    if isinstance(value, int):
        return str(value)
    return json.dumps(value, ensure_ascii=False)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "styles")
    os.makedirs(out_dir, exist_ok=True)
    names = [name for name, _, _ in STYLES]
    if len(names) != len(set(names)):
        raise SystemExit("duplicate style name")
    for name, _, doc in STYLES:
        with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(format_value(doc, 0) + "\n")
    print("wrote %d styles to %s" % (len(STYLES), os.path.normpath(out_dir)))


if __name__ == "__main__":
    main()
