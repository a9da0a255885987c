#pragma once

#include "model/MidiImport.h"
#include "model/NoteMap.h"
#include "model/RenderedSong.h"
#include "session/Session.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>

namespace rv {

// What one section of a render plays, as a 64-bit FNV-1a hash of its meter,
// tempo, length and events.
std::uint64_t sectionHash(const RenderedSong& render, int index);

// The fingerprint of a section's groove ("variation_seed") or of its end fill
// ("fill_seed"; empty without a fill).
VersionFingerprint versionFingerprint(const RenderedSong& render, int index, const std::string& kind);

// The drum events of a MIDI file through the note map; on failure the reason
// goes to error (why the file is not read, see readRegularFile, or the
// reader's text).
std::optional<MidiImport> readMidiForImport(const juce::File& file, const DrumMapping& noteMap, juce::String& error);

// " — N note(s) ignored, not in the mapping: 49, 57", or empty.
juce::String ignoredNotesMessage(const MidiImport& import);

} // namespace rv
