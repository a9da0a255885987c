#include "ui/main/FileCommands.h"

#include "session/FileNames.h"
#include "session/PlaybackLog.h"

namespace rv::ui {

bool hasRetouchedSections(const Song& song)
{
    for (const Section& s : song.sections)
        if (s.variationSeed || s.fillSeed || s.chanceSeed || !s.edits.empty() || s.frozen)
            return true;
    return false;
}

juce::File midiTarget(const juce::File& chosen)
{
    return withExtension(chosen, ".mid");
}

juce::String copyExportedMidi(const juce::File& exported, const juce::File& target)
{
    if (exported == juce::File() || !exported.existsAsFile())
        return cannotWriteMessage(tempFolder().getFullPathName());
    if (!exported.copyFileTo(target))
        return cannotWriteMessage(target.getFullPathName());
    return {};
}

} // namespace rv::ui
