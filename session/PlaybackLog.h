#pragma once

#include <juce_core/juce_core.h>

namespace rv {

// The program's own temporary folder: the playback log and the MIDI files
// written for dragging. Other users of the machine must neither read it nor
// plant files in it, so it is a per-user folder of mode 0700: "Tembrio" under
// $XDG_RUNTIME_DIR when that is set, else "Tembrio-<uid>" in the system's
// temporary folder ($TMPDIR, else /tmp). A folder of that name that belongs to
// someone else, or is not a plain folder, is refused (a private folder with a
// unique name is made instead, once per process); one of ours with wider
// permissions is emptied and made again. The folder exists when this returns;
// an empty juce::File means no private folder could be had.
// Tests point it elsewhere through those environment variables.
juce::File tempFolder();

// One line of the diagnostic log "playback.log" in the temp folder: local time
// "%Y-%m-%d %H:%M:%S ", the text, "\n", carriage returns dropped. A log past
// 262144 bytes is started afresh. Never fails loudly.
void appendPlaybackLog(const juce::String& text);

} // namespace rv
