#pragma once

#include "model/Json.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rv {

// The user folder: "Tembrio" in the user's application-data folder (on Linux
// ~/.config/Tembrio), not created here. It holds the user's documents by
// category, the motif library and the settings file.
juce::File appDataFolder();

// The settings file: "Tembrio.settings" in the user folder, opened explicitly
// there (JUCE's default place on Linux would be a different folder).
juce::File settingsFile();

// The file named name directly inside folder, or an empty file when there is
// none to be had: an empty folder or a name with nothing legal in it. Every
// name that comes from a user, a song file or a host state goes through here
// before a file is written, deleted or moved. The name is made legal, and a
// leading "~" or "." becomes "_": JUCE reads "~x" as a path of its own (a
// home folder, or a relative path when no such user exists) and "." or ".."
// as the folder itself or its parent. The suffix (an extension) is appended
// after that, so a long name is cut without losing it.
juce::File safeChildFile(const juce::File& folder, const juce::String& name, const juce::String& suffix = {});

// Whether file lies directly inside folder, both absolute; compared as text,
// since JUCE's File::isAChildOf never ends on a relative path starting with "~".
bool isDirectChild(const juce::File& folder, const juce::File& file);

// Creates the file's folder when missing and writes the document, indent 1,
// as its whole content (replaceFileContent: the old content stays whole when
// the write fails). Whether that succeeded.
bool writeJsonFile(const juce::File& file, const Json& document);

// The same for raw bytes.
bool writeFileBytes(const juce::File& file, const std::vector<std::uint8_t>& bytes);

// The file itself when its name ends with ext (case-sensitive), else the file
// beside it named its name without its last extension followed by ext:
// "song" and "song.json" both become "song.rhyvo.json" for ".rhyvo.json".
juce::File withExtension(const juce::File& file, const juce::String& ext);

// "Cannot write {file}": what every command that writes a file reports when
// it could not, file as shown (the full path where there is one).
juce::String cannotWriteMessage(const juce::String& file);

// The translated name of a document kind: "project", "motif", else "structure".
juce::String documentKindName(const std::string& kind);

// The message for a document of the wrong kind (kind set) or of no kind.
juce::String checkDocumentKind(const juce::File& file, const std::optional<std::string>& kind,
                               const std::string& expected);

} // namespace rv
