#pragma once

#include <juce_core/juce_core.h>

namespace rv {

// Moves the file into the user's trash, where the desktop's trash can shows
// it and puts it back. On Linux that is the freedesktop.org home trash:
// $XDG_DATA_HOME/Trash (~/.local/share/Trash when unset), whose "files" and
// "info" folders are created when missing. The "info/<name>.trashinfo"
// record (the original path and the time of deletion) is written first, under
// a name that neither folder holds yet ("Groove.motif.json", then
// "Groove 2.motif.json", ...), and only then is the file moved. A trash on
// another file system gets a checked copy, and the original is removed only
// once the copy is whole. Whether the file was moved: a file that does not
// exist is not, and a failed move leaves the file where it was.
bool moveToTrash(const juce::File& file);

} // namespace rv
