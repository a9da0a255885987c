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

// The outermost folder on the way to file that does not exist (the first
// one a write would have to make), or an empty file when the file's folder
// exists. A file standing where a folder should be is no missing folder.
juce::File missingFolder(const juce::File& file);

// "Cannot write {file}: the folder {folder} does not exist", both in full,
// when the folder of a file the user chose to write is missing; else empty.
// Such a folder is never made: a "/" typed in a name would make one unasked.
juce::String missingFolderMessage(const juce::File& file);

// The parser's reasons for a text that is no JSON ("invalid JSON: unexpected
// end", ...), each a key of the translation documents.
const std::vector<const char*>& jsonErrorTexts();

// A reader's detail as the user reads it: one of the parser's reasons in the
// user's language, any other (a reader's own, naming a member or a value) as
// the reader wrote it.
juce::String readerDetail(const juce::String& detail);

// The translated name of a document kind: "project", "motif", else "structure".
juce::String documentKindName(const std::string& kind);

// The message for a document of the wrong kind (kind set) or of no kind.
juce::String checkDocumentKind(const juce::File& file, const std::optional<std::string>& kind,
                               const std::string& expected);

} // namespace rv
