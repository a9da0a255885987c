/*
 * Brings drum notes from a MIDI file into the session, either as the frozen notes of one song
 * section or as the motif. readMidiForImport reads the file and maps its notes through the
 * session's note map; on failure it returns nothing and leaves the reason in an error text, which
 * importFile shows. Both commands run inside runCommand and check the import before calling
 * pushUndo. Only then do they change the song and publish it, so a refused import leaves no undo
 * step. Notes without a mapping are counted and listed by ignoredNotesMessage, whose text is
 * appended to each result message.
 */
#include "session/SessionSections.h"

#include "model/DocumentLimits.h"
#include "model/MidiImport.h"
#include "session/SessionSupport.h"
#include "session/files/ReadFile.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

namespace rv {

using sessionSupport::utf8;

namespace {

// A path as the caller gives it; a relative one is taken from the working folder.
juce::File fileAt(const juce::String& path)
{
    // getChildFile resolves a relative path against the working folder and keeps an absolute one
    // as given.
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// The file's drum events, or nothing with "Import failed: {error}" shown.
std::optional<MidiImport> importFile(Session& session, const juce::File& file)
{
    juce::String error;
    auto import = readMidiForImport(file, session.noteMap, error);
    if (!import)
        session.postMessage(tr("Import failed") + ": " + error);
    return import;
}

} // namespace

std::optional<MidiImport> readMidiForImport(const juce::File& file, const DrumMapping& noteMap, juce::String& error)
{
    const auto data = readRegularFile(file, error);
    if (!data)
        return std::nullopt;
    try
    {
        // Exceptions from importMidi become the error text, so callers only have to test the
        // optional.
        return importMidi(std::vector<std::uint8_t>(data->begin(), data->end()), noteMap);
    }
    catch (const std::exception& failure)
    {
        error = juce::String::fromUTF8(failure.what());
        return std::nullopt;
    }
}

juce::String ignoredNotesMessage(const MidiImport& import)
{
    // The count comes from ignoredNoteCount, while the listed notes are the keys of unmapped. With
    // no ignored note the suffix is empty, so callers can always append it.
    const int count = import.ignoredNoteCount();
    if (count == 0)
        return {};
    juce::StringArray notes;
    for (const auto& [note, times] : import.unmapped)
        notes.add(juce::String(note));
    // The text opens with a separator so it reads as the tail of another message; the singular
    // form is chosen only when exactly one note was ignored.
    return trArgs(count == 1 ? " \xe2\x80\x94 {count} note ignored, not in the mapping: {notes}"
                             : " \xe2\x80\x94 {count} notes ignored, not in the mapping: {notes}",
                  {{"count", juce::String(count)}, {"notes", notes.joinIntoString(", ")}});
}

// Returns true only when the section was replaced; every early return leaves done false.
bool Session::freezeWithMidi(int index, juce::String path)
{
    bool done = false;
    runCommand([&] {
        if (!validSectionIndex(index))
            return;
        const juce::File file = fileAt(path);
        const auto import = importFile(*this, file);
        if (!import)
            return;
        // A file whose notes all fall outside the mapping gives no event, and the message then
        // lists those notes.
        if (import->events.empty())
        {
            postMessage(tr("No known note") + ignoredNotesMessage(*import));
            return;
        }

        // Refused before the section is built: the notes this section would
        // hold next to what the others keep.
        std::size_t keptElsewhere = 0;
        // The limit counts the frozen notes of every other section plus the imported ones; this
        // section's old frozen notes are left out because they are replaced. For example, 900
        // notes elsewhere and 300 imported are checked as 1200.
        for (std::size_t i = 0; i < song.sections.size(); ++i)
            if (static_cast<int>(i) != index && song.sections[i].frozen)
                keptElsewhere += song.sections[i].frozen->size();
        limits::requireFrozenNotes(keptElsewhere + import->events.size());

        const int styleSteps = currentStyle().meter.stepsPerQuarter;
        Section frozen;
        // A failure while building the section is reported as an import failure, before any undo
        // step or change.
        try
        {
            const Section& base = song.sections[static_cast<std::size_t>(index)];
            TimeSignature meter = song.sectionMeter(base, styleSteps);
            frozen = sectionFromImport(base, *import, meter);
        }
        catch (const std::exception& failure)
        {
            postMessage(tr("Import failed") + ": " + juce::String::fromUTF8(failure.what()));
            return;
        }

        // The name is read before the section is replaced, for both the undo label and the
        // message.
        const juce::String name = utf8(song.sections[static_cast<std::size_t>(index)].name);
        // The step comes after every check and before the change, so it holds the section as it
        // was; merging is off, so each import is its own step.
        pushUndo(trArgs("Freeze {name} with {file}", {{"name", name}, {"file", file.getFileName()}}), false);
        song.sections[static_cast<std::size_t>(index)] = frozen;
        // The frozen section becomes the selected one.
        selectedSection = index;
        publishSong();
        const auto notes = static_cast<int>(import->events.size());
        postMessage(trArgs(notes == 1 ? "Section {name} frozen with {file}: {count} note, {length}"
                                      : "Section {name} frozen with {file}: {count} notes, {length}",
                           {{"name", name},
                            {"file", file.getFileName()},
                            {"count", juce::String(notes)},
                            {"length", barsText(frozen.bars)}})
                    + ignoredNotesMessage(*import));
        done = true;
    });
    return done;
}

bool Session::importMotifMidi(juce::String path)
{
    bool done = false;
    runCommand([&] {
        const juce::File file = fileAt(path);
        const auto import = importFile(*this, file);
        if (!import)
            return;
        // Events become a pattern in the current style's meter; a hit count of zero means no
        // mapped note landed in it, which the message calls the first bar.
        const Pattern pattern = eventsToPattern(import->events, currentStyle().meter, 0);
        const int notes = pattern.hitCount();
        if (notes == 0)
        {
            postMessage(tr("No known note in the first bar") + ignoredNotesMessage(*import));
            return;
        }

        pushUndo(tr("Import motif"), false);
        // setMotifPattern also redraws the generated motif from the new pattern.
        setMotifPattern(pattern);
        publishSong();
        postMessage(trArgs(notes == 1 ? "Motif imported from {file}: {count} note"
                                      : "Motif imported from {file}: {count} notes",
                           {{"file", file.getFileName()}, {"count", juce::String(notes)}})
                    + ignoredNotesMessage(*import));
        done = true;
    });
    return done;
}

} // namespace rv
