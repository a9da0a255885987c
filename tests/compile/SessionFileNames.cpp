// Built and linked on the layer of the session's files, never run: the file
// functions the session's commands, the motif library and the favourites
// share, and the user folder.
#include "NameChecks.h"

#include "model/Json.h"
#include "session/files/FileNames.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Never called: keeps every function in the program, with its signature.
void keepSessionFileNames();
void keepSessionFileNames()
{
    using rv::names::keep;
    keep<juce::File (*)()>(&rv::appDataFolder);
    keep<bool (*)(const juce::File&, const rv::Json&)>(&rv::writeJsonFile);
    keep<bool (*)(const juce::File&, const std::vector<std::uint8_t>&)>(&rv::writeFileBytes);
    keep<juce::File (*)(const juce::File&, const juce::String&)>(&rv::withExtension);
    keep<juce::String (*)(const std::string&)>(&rv::documentKindName);
    keep<juce::String (*)(const juce::File&, const std::optional<std::string>&, const std::string&)>(
        &rv::checkDocumentKind);
}
