#include "model/Library.h"
#include "model/NoteMap.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "session/Session.h"
#include "session/LimitTexts.h"
#include "session/SessionCommand.h"
#include "session/SessionRollback.h"
#include "session/files/FileNames.h"
#include "session/files/ReadFile.h"
#include "text/Translation.h"

namespace rv {

namespace {

// A lead and, a paragraph below it, the detail that says why, when there is one.
juce::String withDetail(const juce::String& lead, const juce::String& detail)
{
    return detail.isEmpty() ? lead : lead + "\n\n" + detail;
}

// A file that holds no document of the kind asked for: which file it is and
// what it is not first, the parser's own text after it for whoever looks closer.
juce::String notOurs(const juce::File& file, const std::string& kind, const juce::String& detail)
{
    const std::initializer_list<std::pair<const char*, juce::String>> name{{"file", file.getFileName()}};
    const juce::String lead = kind == "project" ? trArgs("{file} is not a Tembrio project", name)
                              : kind == "motif" ? trArgs("{file} is not a Tembrio motif", name)
                                                : trArgs("{file} is not a Tembrio structure", name);
    return withDetail(lead, readerDetail(detail));
}

// A document of ours that cannot be taken, whatever the reason (a bound it
// passes, a member the reader refuses, a style not installed, a song that
// does not render): led by which file could not be opened or loaded.
juce::String refusedDocument(const juce::File& file, const std::string& kind, const juce::String& detail)
{
    const std::initializer_list<std::pair<const char*, juce::String>> name{{"file", file.getFileName()}};
    const juce::String lead = kind == "project" ? trArgs("Tembrio cannot open the project {file}", name)
                              : kind == "motif" ? trArgs("Tembrio cannot load the motif {file}", name)
                                                : trArgs("Tembrio cannot load the structure {file}", name);
    return withDetail(lead, readerDetail(detail));
}

// The document of the expected kind, or the message why there is none.
std::optional<Json> readDocument(const juce::File& file, const std::string& expected, juce::String& error)
{
    // A file that cannot be read says why on its own; one that was read but
    // holds no document of ours leads with what it is not.
    const auto bytes = readRegularFile(file, error);
    if (!bytes)
        return std::nullopt;
    auto document = parseJsonBytes(*bytes, error);
    if (!document)
    {
        error = notOurs(file, expected, error);
        return std::nullopt;
    }
    const auto kind = documentKind(*document);
    if (kind != std::optional<std::string>(expected))
    {
        error = checkDocumentKind(file, kind, expected);
        return std::nullopt;
    }
    return document;
}

// Writes what make builds to target: empty when written, else why not. A
// document that cannot be built is refused with the reason, never thrown on.
juce::String writeDocument(const juce::File& target, const std::function<Json()>& make)
{
    // A folder the user did not make is not made here either: a "/" typed
    // in a name would make one unasked.
    if (const juce::String missing = missingFolderMessage(target); missing.isNotEmpty())
        return missing;
    try
    {
        if (writeJsonFile(target, make()))
            return {};
    }
    catch (const std::exception& error)
    {
        return juce::String::fromUTF8(error.what());
    }
    return cannotWriteMessage(target.getFullPathName());
}

} // namespace

juce::String Session::runFileCommand(const juce::File& file, const std::string& kind,
                                     const std::function<void()>& command)
{
    CommandFailure failure;
    const bool done = runCommand(
        [&] {
            readingDocument();
            command();
        },
        &failure);
    return done ? juce::String() : refusedDocument(file, kind, failure.text);
}

juce::String Session::saveStructure(const juce::File& file)
{
    const juce::File target = withExtension(file, ".structure.json");
    const juce::String error = writeDocument(target, [this] {
        Song saved = song;
        saved.seed = songSeed;
        return writeStructure(saved);
    });
    if (error.isNotEmpty())
        return error;
    postMessage(trArgs("Structure saved: {path}", {{"path", target.getFullPathName()}}));
    return {};
}

juce::String Session::loadStructure(const juce::File& file)
{
    juce::String error;
    const auto document = readDocument(file, "structure", error);
    if (!document)
        return error;
    error = runFileCommand(file, "structure", [&] {
        const Song loaded = readStructure(*document, fileBaseName(file, ".structure.json").toStdString());
        pushUndo(tr("Load structure"), false);
        onFailure([this, versions = versionHistory] { versionHistory = versions; });
        song.sections = loaded.sections;
        song.title = loaded.title;
        song.bpm = loaded.bpm;
        song.numerator = loaded.numerator;
        song.denominator = loaded.denominator;
        song.stepsPerQuarter = loaded.stepsPerQuarter;
        requireFinite(makeProject());
        selectedSection.reset();
        versionHistory.clear();
        publishSong();
    });
    if (error.isNotEmpty())
        return error;
    postMessage(trArgs("Structure loaded: {file}", {{"file", file.getFileName()}}));
    return {};
}

juce::String Session::saveMotif(const juce::File& file)
{
    if (!motif)
        return {};
    const juce::File target = withExtension(file, ".motif.json");
    const juce::String error = writeDocument(target, [this] { return writePattern(*motif); });
    if (error.isNotEmpty())
        return error;
    postMessage(trArgs("Motif saved: {path}", {{"path", target.getFullPathName()}}));
    return {};
}

juce::String Session::loadMotif(const juce::File& file)
{
    juce::String error;
    const auto document = readDocument(file, "motif", error);
    if (!document)
        return error;
    error = runFileCommand(file, "motif", [&] {
        const Pattern loaded = readPattern(*document).toMeter(currentStyle().meter);
        pushUndo(tr("Load motif"), false);
        motif = loaded;
        generatedMotif = regeneratedMotif();
        gridOnMotif = true;
        publishSong();
    });
    if (error.isNotEmpty())
        return error;
    postMessage(trArgs("Motif loaded: {file}", {{"file", file.getFileName()}}));
    return {};
}

juce::String Session::openProject(const juce::File& file)
{
    juce::String error;
    const auto document = readDocument(file, "project", error);
    if (!document)
        return error;
    Project project;
    try
    {
        project = readProject(*document, fileBaseName(file, ".rhyvo.json").toStdString());
        requireFinite(project);
    }
    catch (const std::exception& failure)
    {
        return refusedDocument(file, "project", failureText(failure, LimitContext::document));
    }
    // A style the store has but that does not parse is as unknown as a missing one.
    if (!library.find("styles", project.style) || !styleUsable(project.style))
        return refusedDocument(file, "project",
                               trArgs("Unknown style: {style}",
                                      {{"style", juce::String::fromUTF8(project.style.c_str())}}));

    std::optional<DrumMapping> map;
    if (library.find("mappings", project.mapping))
    {
        try
        {
            map = loadNoteMap(library, project.mapping);
        }
        catch (const std::exception&)
        {
            // A note map that does not read leaves the current one in place.
        }
    }

    const juce::String failure = runFileCommand(file, "project", [&] {
        onFailure([this, whole = WholeSession::of(*this), versions = versionHistory, rhythms = rhythmHistory] {
            whole.putBack(*this);
            versionHistory = versions;
            rhythmHistory = rhythms;
        });
        if (map)
        {
            noteMapName = project.mapping;
            noteMap = *map;
        }
        stop();
        applyProject(project);
        undoSteps.clear();
        redoSteps.clear();
        // A Complexity gesture under way belongs to the song before the open.
        pendingComplexityStep.reset();
        controlsTouched = false;
        selectedSection.reset();
        publishSong();
    });
    if (failure.isNotEmpty())
        return failure;
    // The line of the command before stays no longer: this one says what happened.
    postMessage(trArgs("Project opened: {file}", {{"file", file.getFileName()}}));
    return {};
}

juce::String Session::saveProject(const juce::File& file)
{
    const juce::File target = withExtension(file, ".rhyvo.json");
    const juce::String error = writeDocument(target, [this] { return writeProject(makeProject()); });
    if (error.isNotEmpty())
        return error;
    postMessage(trArgs("Project saved: {path}", {{"path", target.getFullPathName()}}));
    return {};
}

} // namespace rv
