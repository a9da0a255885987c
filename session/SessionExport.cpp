#include "model/MidiWriter.h"
#include "session/PlaybackLog.h"
#include "session/Session.h"
#include "session/files/FileNames.h"
#include "text/Translation.h"

namespace rv {

namespace {

// The file of one section of the render inside folder, written; empty when
// it could not be.
juce::File writeSectionFile(const juce::File& folder, const RenderedSong& render, const DrumMapping& noteMap, int index)
{
    const juce::File file = safeChildFile(folder, juce::String::fromUTF8(midiExportFileName(render, index).c_str()));
    if (file == juce::File() || !writeFileBytes(file, writeMidiFile(render.sectionSong(index), noteMap)))
        return {};
    return file;
}

} // namespace

juce::File Session::exportSongMidi()
{
    if (!rendered)
        return {};
    try
    {
        const juce::String name = juce::String::fromUTF8(song.title.c_str()) + "_"
                                  + juce::String::fromUTF8(styleName.c_str()) + "_" + juce::String(songSeed) + ".mid";
        const juce::File file = safeChildFile(tempFolder(), name);
        if (file == juce::File() || !writeFileBytes(file, writeMidiFile(*rendered, noteMap)))
            return {};
        return file;
    }
    catch (const std::exception&)
    {
        // No file: the caller starts no drag.
        return {};
    }
}

juce::File Session::exportSectionMidi(int index)
{
    if (!rendered || index < 0 || index >= static_cast<int>(rendered->sections.size()))
        return {};
    try
    {
        return writeSectionFile(tempFolder(), *rendered, noteMap, index);
    }
    catch (const std::exception&)
    {
        return {};
    }
}

juce::Array<juce::File> Session::exportSectionsMidi()
{
    juce::Array<juce::File> written;
    if (!rendered)
        return written;
    try
    {
        const juce::File folder = safeChildFile(tempFolder(), juce::String::fromUTF8(song.title.c_str()) + "_sections");
        if (folder == juce::File())
            return written;
        folder.deleteRecursively();
        if (!folder.createDirectory().wasOk())
            return written;
        const int count = static_cast<int>(rendered->sections.size());
        for (int i = 0; i < count; ++i)
        {
            const juce::File file = writeSectionFile(folder, *rendered, noteMap, i);
            if (file != juce::File())
                written.add(file);
        }
        // The files that could be written are handed out; the user learns
        // that the others are missing (none written is the caller's to say).
        const int failed = count - written.size();
        if (failed > 0 && !written.isEmpty())
            postMessage(trArgs(failed == 1 ? "1 of {count} section files could not be written to {folder}"
                                           : "{failed} of {count} section files could not be written to {folder}",
                               {{"failed", juce::String(failed)},
                                {"count", juce::String(count)},
                                {"folder", folder.getFullPathName()}}));
    }
    catch (const std::exception&)
    {
        // What was written so far is handed out.
    }
    return written;
}

} // namespace rv
