/*
 * Turns the internal keys of drum lanes, style controls, fill types, crash modes and groove
 * characters into texts for the interface. Each kind of key has its own lookup table of English
 * texts, built on first use. displayText passes a found text through rv::tr, so the table entries
 * also serve as the source texts for translation. displayNameTexts lists those source texts. The
 * standalone help texts further down go through rv::tr directly and are not in any table.
 */
#include "text/DisplayNames.h"

#include "text/Translation.h"

#include <algorithm>

namespace rv {
namespace {

// A function-local static is built on the first call and shared by all later calls, so every
// lookup returns the same map without copying it.
const std::map<std::string, std::string>& laneNames()
{
    // Keys match exactly, so a key spelled or cased differently is not found and shows as the raw
    // key.
    static const std::map<std::string, std::string> texts{
        {"kick", "Kick"},
        {"snare", "Snare"},
        {"rim", "Rimshot"},
        {"clap", "Clap"},
        {"hat_closed", "Closed hi-hat"},
        {"hat_pedal", "Pedal hi-hat"},
        {"hat_open", "Open hi-hat"},
        {"tom_low", "Low tom"},
        {"tom_mid", "Mid tom"},
        {"tom_high", "High tom"},
        {"crash", "Crash"},
        {"ride", "Ride"},
        {"perc", "Percussion"},
    };
    return texts;
}

const std::map<std::string, std::string>& controlNames()
{
    static const std::map<std::string, std::string> texts{
        {"density", "Density"},   {"syncopation", "Syncopation"}, {"ghosts", "Ghost notes"},  {"swing", "Swing"},
        {"humanize", "Humanize"}, {"intensity", "Intensity"},     {"variation", "Variation"}, {"movement", "Movement"},
    };
    return texts;
}

// The help texts are whole sentences. Each one is a single translation entry, so a change to its
// wording changes the text that rv::tr looks up.
const std::map<std::string, std::string>& controlHelps()
{
    static const std::map<std::string, std::string> texts{
        {"density", "How many optional notes are played. The style gives each step a probability: Density "
                    "raises or lowers them all. Notes the style always plays (kick on 1, backbeat) stay, "
                    "steps it never plays stay empty. The section energy adds to it."},
        {"syncopation", "How often kick, snare, clap, toms and percussion land off the beat (8th upbeats, 16ths). "
                        "50 % = as written in the style."},
        {"ghosts", "Soft notes between the main hits, mostly on the snare. 0 % = none, 50 % = as written in "
                   "the style, 100 % = twice as many."},
        {"swing", "Delays every second 16th: 0 % = straight, 100 % = triplet feel."},
        {"humanize", "Random spread of velocity and timing, like a drummer. 0 % = machine-tight, 50 % = as "
                     "written in the style, 100 % = twice as loose."},
        {"intensity", "How hard the whole song is hit, your motif included: every velocity is scaled from ×0.7 "
                      "(0 %) to ×1.3 (100 %); at 50 % the motif plays at the velocities written in the grid. "
                      "The section energy adds to it."},
        {"variation", "How much bars and sections stray from the motif: small changes every 2 or 4 bars, a "
                      "little more on repeated sections. 0 % = every bar plays the groove as is."},
        {"movement", "How the motif's notes play from bar to bar, as the style suggests: some now and then "
                     "only (a chance), a few in 2 to 4 strokes (ratchet), a few in one bar of 2, 4 or 8 only "
                     "(cycle). 0 % = every note plays every bar, 50 % = as written in the style, 100 % = "
                     "livelier. Each note's conditions can be changed in the grid."},
    };
    return texts;
}

// Long names pair the fill with its length after a marker, which fillShortName cuts off. For
// example, "small" shows as "small · 1 beat" here and as "small" there.
const std::map<std::string, std::string>& fillNames()
{
    static const std::map<std::string, std::string> texts{
        {"none", "none"},           {"small", "small · 1 beat"}, {"medium", "medium · 2 beats"},
        {"large", "large · 1 bar"}, {"build", "build · 2 bars"}, {"stop", "stop · band break"},
        {"drop", "drop · 1 bar"},
    };
    return texts;
}

const std::map<std::string, std::string>& fillHelps()
{
    static const std::map<std::string, std::string> texts{
        {"none", "No fill: the next section follows straight away"},
        {"small", "Fill on the last beat of the section"},
        {"medium", "Fill on the last two beats"},
        {"large", "Fill over the whole last bar"},
        {"build", "Build over the last 2 bars: the snare speeds up (quarters, 8ths, 16ths, then 32nds) and "
                  "gets louder, into a big section"},
        {"stop", "Stop: the band cuts on the last 8th, beat or half bar, then lands together on the next "
                 "section"},
        {"drop", "Drop: the last bar is stripped down (no kick, hi-hats alone, or half time) before the "
                 "next section comes back in full"},
    };
    return texts;
}

// The internal mode "on" shows as "Always" and "off" as "Never", so the text shown does not repeat
// the key.
const std::map<std::string, std::string>& crashModeNames()
{
    static const std::map<std::string, std::string> texts{
        {"auto", "Auto"},
        {"on", "Always"},
        {"off", "Never"},
    };
    return texts;
}

const std::map<std::string, std::string>& characterNames()
{
    static const std::map<std::string, std::string> texts{
        {"hats_16", "16th hi-hats"},         {"hats_8", "8th hi-hats"},
        {"hats_upbeat", "off-beat hi-hats"}, {"ride", "ride instead of hi-hats"},
        {"pedal", "pedal hi-hat"},           {"kick_push", "syncopated kick"},
        {"ghosts", "ghost notes"},           {"clap", "clap added or removed"},
        {"tambourine", "tambourine"},        {"tom_accent", "tom accent at the end of the bar"},
        {"snare_pickup", "snare pickup"},    {"open_lift", "open hi-hat at the end of the bar"},
    };
    return texts;
}

} // namespace

// Looks up the English text for the key and translates it. A key missing from the table is shown
// as it stands. For example, an unknown lane key "cowbell" comes back as "cowbell", untranslated.
juce::String displayText(const std::map<std::string, std::string>& table, const std::string& key)
{
    const auto found = table.find(key);
    if (found != table.end())
        return rv::tr(found->second);
    // The key's bytes are read as UTF-8 with an explicit length, so the conversion does not depend
    // on a terminating byte.
    return juce::String::fromUTF8(key.data(), static_cast<int>(key.size()));
}

juce::String laneDisplayName(const std::string& laneKey)
{
    return displayText(laneNames(), laneKey);
}

juce::String controlDisplayName(const std::string& controlKey)
{
    return displayText(controlNames(), controlKey);
}

juce::String controlHelpText(const std::string& controlKey)
{
    return displayText(controlHelps(), controlKey);
}

// Gives the long form of the name. The lookup and translation happen before fillShortName trims
// the result.
juce::String fillDisplayName(const std::string& type)
{
    return displayText(fillNames(), type);
}

juce::String fillHelpText(const std::string& type)
{
    return displayText(fillHelps(), type);
}

juce::String crashModeName(const std::string& mode)
{
    return displayText(crashModeNames(), mode);
}

juce::String characterDisplayName(const std::string& key)
{
    return displayText(characterNames(), key);
}

// These help texts are not held in any table, so displayNameTexts does not list them. Only the
// rv::tr call makes them translatable.
juce::String energyHelpText()
{
    return rv::tr("How busy and loud the section plays: 50 % = the motif as written. Above, more optional "
                  "notes and harder hits, and from the style's “high” level the hi-hats open up (or go to "
                  "the ride). Below, fewer notes and softer hits, and under the style's “low” level the "
                  "hi-hats thin out. A crash marks the start of a section from 50 % (70 % for the first "
                  "one) or after a fill (see Crash). Quiet sections get lighter fills.");
}

juce::String crashHelpText()
{
    return rv::tr("Crash (with a kick) on the first downbeat of the section, first bar only. Auto: after a "
                  "fill, or when the energy is 50 % or more (70 % for the first section).");
}

juce::String complexityHelpText()
{
    return rv::tr("From a bare beat (0 %: kick, backbeat and steady hi-hats only) through the style as "
                  "written (50 %) to a busy groove (100 %). Moves Density, Syncopation, Ghost notes, "
                  "Variation and Movement together, and the motif follows: your edits and the padlocked "
                  "rows stay (Ctrl+Z to go back).");
}

// The flag selects one of two complete sentences, and each is passed whole to rv::tr. The two
// variants are therefore separate translation entries that differ only in their last sentence.
juce::String keepTakeHelpText(bool standalone)
{
    // The takes are kept with the plug-in's state: the host's project, or
    // what the standalone program keeps for its next start.
    return rv::tr(standalone ? "Keeps this take (Ctrl+B), to come back to it after trying others: the Take readout "
                               "goes from one to the next (‹ ›, the wheel) or lists them (click). A take holds the "
                               "whole song: motif, structure and retouches, style, seed and controls. The kept takes "
                               "stay with Tembrio for its next start."
                             : "Keeps this take (Ctrl+B), to come back to it after trying others: the Take readout "
                               "goes from one to the next (‹ ›, the wheel) or lists them (click). A take holds the "
                               "whole song: motif, structure and retouches, style, seed and controls. The kept takes "
                               "are saved with the host's project.");
}

// Collects the English texts of the seven tables in table order, and within a table in std::map
// key order. Repeats are dropped by a linear search, so only the first occurrence of a text stays.
// The comparison is exact: "Ghost notes" and "ghost notes" are both kept.
std::vector<std::string> displayNameTexts()
{
    std::vector<std::string> texts;
    for (const auto* table : {&laneNames(), &controlNames(), &controlHelps(), &fillNames(), &fillHelps(),
                              &crashModeNames(), &characterNames()})
        for (const auto& [key, text] : *table)
            if (std::find(texts.begin(), texts.end(), text) == texts.end())
                texts.push_back(text);
    return texts;
}

// The name is translated before it is cut, so the marker is searched for in the translated text.
juce::String fillShortName(const std::string& type)
{
    const juce::String name = fillDisplayName(type);
    const int cut = name.indexOf(juce::String::fromUTF8(" \xc2\xb7"));
    // When the marker is absent, indexOf returns -1 and the whole translated name is returned.
    // Otherwise the text up to the marker is kept, so "large · 1 bar" becomes "large".
    return cut < 0 ? name : name.substring(0, cut);
}

} // namespace rv
