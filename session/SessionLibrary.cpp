#include "model/Library.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "session/Session.h"

#include <algorithm>

namespace rv {

std::optional<Json> readJsonFile(const juce::File& file, juce::String& error)
{
    try
    {
        return parseJson(file.loadFileAsString().toStdString());
    }
    catch (const std::exception& failure)
    {
        error = juce::String::fromUTF8(failure.what());
        return std::nullopt;
    }
}

juce::String fileBaseName(const juce::File& file, const juce::String& ext)
{
    const juce::String name = file.getFileName();
    if (ext.isNotEmpty() && name.endsWith(ext))
        return name.dropLastCharacters(ext.length());
    return file.getFileNameWithoutExtension();
}

void Session::scanLibrary()
{
    libraryMotifs.clear();
    if (motifFolder == juce::File() || !motifFolder.isDirectory())
        return;
    for (const auto& file : motifFolder.findChildFiles(juce::File::findFiles, false, "*.motif.json"))
    {
        juce::String error;
        const auto document = readJsonFile(file, error);
        if (!document || documentKind(*document) != std::optional<std::string>("motif"))
            continue;
        try
        {
            LibraryMotif entry;
            entry.file = file;
            const Json* name = document->find("name");
            entry.name = (name != nullptr && name->kind() == Json::Kind::String)
                             ? juce::String::fromUTF8(name->asString().c_str())
                             : fileBaseName(file, ".motif.json");
            const Json* style = document->find("style");
            if (style != nullptr && style->kind() == Json::Kind::String)
                entry.style = style->asString();
            entry.favorite = document->get("favorite", Json(false)).asBool();
            entry.pattern = readPattern(*document);
            const Json* params = document->find("params");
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

void Session::loadFavorites()
{
    favoriteStyles.clear();
    const auto add = [this](const std::string& style) {
        if (library.find("styles", style) && std::find(favoriteStyles.begin(), favoriteStyles.end(), style)
                                                 == favoriteStyles.end())
            favoriteStyles.push_back(style);
    };

    // Without a user folder there is no favourites file either.
    const auto file = motifFolder == juce::File() ? juce::File()
                                                  : motifFolder.getParentDirectory().getChildFile("favorites.json");
    if (file == juce::File() || !file.existsAsFile())
    {
        // Before the first favourite is marked, the library's marked motifs say it.
        for (const auto& entry : libraryMotifs)
            if (entry.favorite && !entry.style.empty())
                add(entry.style);
        return;
    }

    juce::String error;
    const auto document = readJsonFile(file, error);
    if (!document || document->kind() != Json::Kind::Object)
        return;
    const Json* styles = document->find("styles");
    if (styles == nullptr || styles->kind() != Json::Kind::Array)
        return;
    for (const auto& element : styles->asArray())
        if (element.kind() == Json::Kind::String)
            add(element.asString());
}

} // namespace rv
