#pragma once

// The largest songs the session's commands make, each at one of the document
// bounds, built through the commands themselves; and the MIDI files that
// freeze a section with as many notes as a song keeps.
#include "model/DocumentLimits.h"
#include "model/MidiWriter.h"
#include "session/Session.h"
#include "support/LongSong.h"
#include "support/MidiFiles.h"
#include "support/TestFolders.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace rv::test {

// A format 0 file of `count` note-ons on channel 10, each on a tick and drum
// of its own: ten General MIDI drums on every tick, from tick 0 on.
inline std::vector<std::uint8_t> midiWithNotes(std::size_t count)
{
    static constexpr std::uint8_t drums[] = {36, 38, 37, 39, 42, 44, 46, 45, 47, 50};
    std::vector<std::uint8_t> track;
    track.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i)
    {
        appendVarLen(track, i > 0 && i % 10 == 0 ? 1 : 0);
        track.insert(track.end(), {0x99, drums[i % 10], 100});
    }
    return formatZeroFile(track);
}

// midiWithNotes written to a file of the test's own.
inline juce::File midiFileWithNotes(std::size_t count)
{
    const auto bytes = midiWithNotes(count);
    const juce::File file = freshFolder("midi-" + juce::String(static_cast<juce::int64>(count)))
                                .getChildFile(juce::String(static_cast<juce::int64>(count)) + " notes.mid");
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

// `count` sections of four bars, the roles and end fills taking turns.
inline std::vector<Section> sectionsOfFourBars(std::size_t count)
{
    const std::vector<std::string> roles{"intro", "verse", "chorus", "bridge", "outro"};
    std::vector<Section> sections;
    sections.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        Section section;
        section.name = roles[i % roles.size()] + " " + std::to_string(i / roles.size() + 1);
        section.bars = 4;
        section.energy = 0.3 + 0.1 * static_cast<double>(i % 6);
        section.fill = fillTypes[i % fillTypes.size()];
        sections.push_back(section);
    }
    return sections;
}

// One largest song: what it is, and the commands that make it.
struct LargestSong
{
    std::string name;
    std::function<void(Session&)> make;
};

// Named in a test's name and its report.
inline void PrintTo(const LargestSong& song, std::ostream* out)
{
    *out << song.name;
}

inline std::vector<LargestSong> largestSongs()
{
    return {
        {"thousand_sections",
         [](Session& s) { s.commitStructure(sectionsOfFourBars(limits::maxSections), std::nullopt, {}); }},
        // Every section frozen, kept in 49 takes besides the song: the
        // frozen notes are in the state fifty times.
        {"frozen_in_fifty_takes",
         [](Session& s) {
             auto sections = songviews::longRealSongSections();
             sections.resize(24);
             s.commitStructure(sections, std::nullopt, {});
             for (int i = 0; i < static_cast<int>(sections.size()); ++i)
             {
                 s.selectSection(i);
                 s.freezeSection();
             }
             while (s.takes.size() < 49)
             {
                 s.newTake();
                 s.keepTake(false);
             }
             s.newTake();
         }},
        // A section frozen with as many notes as a song keeps, and plays.
        {"frozen_notes_at_the_bound",
         [](Session& s) {
             Section section;
             section.name = "take";
             s.commitStructure({section}, std::nullopt, {});
             s.freezeWithMidi(0, midiFileWithNotes(limits::maxFrozenNotes).getFullPathName());
         }},
        // The text fields take 1,000 characters: here each one takes four
        // bytes in UTF-8.
        {"longest_names",
         [](Session& s) {
             std::string name;
             for (int i = 0; i < 1000; ++i)
                 name += "\xf0\x9f\xa5\x81"; // a drum
             s.setSongSettings(name, s.song.bpm, s.song.numerator, s.song.denominator);
             for (int i = 0; i < static_cast<int>(s.song.sections.size()); ++i)
             {
                 Section section = s.song.sections[static_cast<std::size_t>(i)];
                 section.name = name;
                 s.editSection(i, section);
             }
         }},
    };
}

} // namespace rv::test
