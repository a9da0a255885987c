/*
 * Manages a folder of saved motifs, each a JSON file whose name ends in .motif.json. scanLibrary
 * rebuilds libraryMotifs from that folder and sorts it by name; load, save and remove all call it,
 * so the list follows the disk. Loading runs inside runCommand with an undo step and may switch
 * style before setting the controls and motif. Saving writes the motif with its name, style and
 * controls. Removing moves a file of that folder to the trash. Helpers here also read JSON from a
 * file or from bytes, reporting failure through an error text rather than an exception.
 */
#include "model/Library.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "session/Session.h"
#include "session/SessionSupport.h"
#include "session/files/FileNames.h"
#include "session/files/ReadFile.h"
#include "session/files/Trash.h"
#include "text/Translation.h"

#include <algorithm>

namespace rv {

namespace {

// The entry of that file, the paths compared as text; end when there is none.
auto findEntry(const std::vector<Session::LibraryMotif>& entries, const juce::File& file)
{
    // Paths are compared as full path text, so two different spellings of one file do not match.
    return std::find_if(entries.begin(), entries.end(), [&](const Session::LibraryMotif& entry) {
        return entry.file.getFullPathName() == file.getFullPathName();
    });
}

} // namespace

std::optional<Json> readJsonFile(const juce::File& file, juce::String& error)
{
    const auto bytes = readRegularFile(file, error);
    if (!bytes)
        return std::nullopt;
    // Errors from reading and from parsing both end up in error, and the result is empty on
    // either.
    return parseJsonBytes(*bytes, error);
}

std::optional<Json> parseJsonBytes(const std::string& bytes, juce::String& error)
{
    try
    {
        // Read as JUCE reads a text file: a UTF-16 file with its byte order
        // mark is converted, a UTF-8 one taken as it is.
        return parseJson(juce::String::createStringFromData(bytes.data(), static_cast<int>(bytes.size())).toStdString());
    }
    catch (const std::exception& failure)
    {
        error = juce::String::fromUTF8(failure.what());
        return std::nullopt;
    }
}

// A multi-part extension is cut as a whole: "funk.motif.json" with ".motif.json" gives "funk",
// where getFileNameWithoutExtension would give "funk.motif". Without that ending, only the last
// extension is cut.
juce::String fileBaseName(const juce::File& file, const juce::String& ext)
{
    const juce::String name = file.getFileName();
    if (ext.isNotEmpty() && name.endsWith(ext))
        return name.dropLastCharacters(ext.length());
    return file.getFileNameWithoutExtension();
}

void Session::scanLibrary()
{
    // The list is cleared first, so an unset or missing folder leaves an empty library.
    libraryMotifs.clear();
    if (motifFolder == juce::File() || !motifFolder.isDirectory())
        return;
    // Only files directly in the folder are read, not those in subfolders.
    for (const auto& file : motifFolder.findChildFiles(juce::File::findFiles, false, "*.motif.json"))
    {
        juce::String error;
        const auto document = readJsonFile(file, error);
        // A file that does not parse, or whose document kind is not "motif", is skipped.
        if (!document || documentKind(*document) != std::optional<std::string>("motif"))
            continue;
        try
        {
            LibraryMotif entry;
            entry.file = file;
            const Json* name = document->find("name");
            // Without a text name in the document, the file name minus .motif.json is used.
            entry.name = (name != nullptr && name->kind() == Json::Kind::String)
                             ? juce::String::fromUTF8(name->asString().c_str())
                             : fileBaseName(file, ".motif.json");
            const Json* style = document->find("style");
            if (style != nullptr && style->kind() == Json::Kind::String)
                entry.style = style->asString();
            // A document without "favorite" counts as not a favourite.
            entry.favorite = document->get("favorite", Json(false)).asBool();
            entry.pattern = readPattern(*document);
            const Json* params = document->find("params");
            // Saved controls are read only when "params" is an object; otherwise entry.params
            // keeps its default.
            if (params != nullptr && params->kind() == Json::Kind::Object)
                entry.params = readControls(*params);
            libraryMotifs.push_back(std::move(entry));
        }
        catch (const std::exception&)
        {
            // A motif that does not read is left out of the list, silently.
        }
    }
    // Natural order, not case-sensitive: "funk 2" before "Funk 10".
    std::sort(libraryMotifs.begin(), libraryMotifs.end(),
              [](const LibraryMotif& a, const LibraryMotif& b) { return a.name.compareNatural(b.name, false) < 0; });
}

juce::File Session::libraryFile(const juce::String& name) const
{
    // The name is trimmed before it becomes a file name; saveLibraryMotif treats an empty
    // juce::File result as having no folder to write in.
    return safeChildFile(motifFolder, name.trim(), ".motif.json");
}

void Session::loadLibraryMotif(const juce::File& file)
{
    // The library is rescanned first, so a file removed or changed since the last scan is noticed
    // before loading.
    scanLibrary();
    const auto found = findEntry(libraryMotifs, file);
    if (found == libraryMotifs.end())
    {
        postMessage(trArgs("{file} is no longer in the library", {{"file", file.getFileName()}}));
        // The refusal runs outside runCommand, so it takes no undo step; notifyChange still
        // updates the list shown.
        notifyChange();
        return;
    }

    const LibraryMotif entry = *found;
    const bool loaded = runCommand([&] {
        // The step is taken before anything changes. rhythmHistory is not part of a snapshot, so a
        // copy of it is restored on failure.
        pushUndo(trArgs("Motif {name}", {{"name", entry.name}}), false);
        onFailure([this, history = rhythmHistory] { rhythmHistory = history; });
        // A style the store lacks, or one that does not read, is no style to
        // switch to: the motif and its controls still come in.
        if (!entry.style.empty() && entry.style != styleName && library.find("styles", entry.style)
            && styleUsable(entry.style))
        {
            // Switching style clears rhythmHistory.
            styleName = entry.style;
            rhythmHistory.clear();
        }
        // Controls start from effectiveControls for the current style, and the saved params
        // override them, so a control missing from the file keeps that starting value.
        Controls values = effectiveControls(currentStyle(), nullptr);
        overrideControls(values, entry.params);
        setControlValues(values);
        syncComplexity();
        // The pattern is converted to the current style's meter, which may differ from the meter
        // it was saved in.
        motif = entry.pattern.toMeter(currentStyle().meter);
        generatedMotif = regeneratedMotif();
        gridOnMotif = true;
        publishSong();
    });
    // The message is shown only when runCommand reports success.
    if (loaded)
        postMessage(trArgs("Motif {name} loaded from the library", {{"name", entry.name}}));
}

juce::String Session::saveLibraryMotif(const juce::String& name)
{
    if (!motif)
        return tr("No motif to save");
    const juce::String trimmed = name.trim();
    // A name left empty once illegal file-name characters are removed is refused, as is a blank
    // one.
    if (juce::File::createLegalFileName(trimmed).isEmpty())
        return tr("Give the motif a name");

    const juce::File file = libraryFile(trimmed);
    // Without a motif folder the message names the file that could not be written.
    const juce::String shown = file == juce::File() ? juce::File::createLegalFileName(trimmed) + ".motif.json"
                                                    : file.getFullPathName();
    try
    {
        Json document = writePattern(*motif);
        document.set("name", Json(trimmed.toStdString()));
        document.set("style", Json(styleName));
        document.set("params", writeControls(controls()));
        // A missing folder and a failed write give the same message; an exception while building
        // the document gives its own text instead.
        if (file == juce::File() || !writeJsonFile(file, document))
            return cannotWriteMessage(shown);
    }
    catch (const std::exception& error)
    {
        return sessionSupport::errorMessage(error);
    }
    // The rescan makes the new or overwritten entry show in the list.
    scanLibrary();
    postMessage(trArgs("Motif {name} saved in the library", {{"name", trimmed}}));
    notifyChange();
    // An empty text means success; any other text returned is the error for the caller to show.
    return {};
}

// Returns the first entry with the same style and an equal pattern; names and controls are not
// compared.
const Session::LibraryMotif* Session::currentLibraryMotif() const
{
    if (!motif)
        return nullptr;
    for (const auto& entry : libraryMotifs)
        if (entry.style == styleName && entry.pattern == *motif)
            return &entry;
    return nullptr;
}

juce::String Session::suggestLibraryName() const
{
    juce::String base = sessionSupport::utf8(styleName);
    // The style's cached label is preferred to its internal name when the cache has one.
    if (const auto cached = styleCache.find(styleName); cached != styleCache.end() && !cached->second.label.empty())
        base = sessionSupport::utf8(cached->second.label);
    // Counts up from 1 until no file exists under that name: with "Funk 1" and "Funk 2" saved, it
    // gives "Funk 3".
    for (int n = 1;; ++n)
    {
        const juce::String candidate = base + " " + juce::String(n);
        if (!libraryFile(candidate).exists())
            return candidate;
    }
}

void Session::removeLibraryMotif(const juce::File& file)
{
    const auto found = findEntry(libraryMotifs, file);
    // The name comes from the list when the file is in it, and from the file name otherwise.
    const juce::String name = found != libraryMotifs.end() ? found->name : fileBaseName(file, ".motif.json");
    // Only a motif file of the library itself goes, never what a path names elsewhere.
    if (isDirectChild(motifFolder, file) && file.existsAsFile() && moveToTrash(file))
        postMessage(trArgs("Motif {name} removed from the library (it is in the recycle bin)", {{"name", name}}));
    else
        postMessage(trArgs("Cannot remove {file}", {{"file", file.getFullPathName()}}));
    // The library is rescanned whether or not the removal worked.
    scanLibrary();
    notifyChange();
}

} // namespace rv
