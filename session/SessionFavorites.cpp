/*
 * Keeps the list of favourite styles and stores it as a JSON object with a "styles" array in
 * favorites.json, beside the motif folder. loadFavorites rebuilds the list from that file, or from
 * the library's favourite motifs when there is no file. Every loaded entry must be a style the
 * library finds, and an entry appears only once. setFavoriteStyle reloads, toggles one style,
 * writes the whole list back and reloads again if the write fails.
 */
#include "generator/StyleCatalogue.h"
#include "model/Library.h"
#include "session/Session.h"
#include "session/SessionSupport.h"
#include "session/files/FileNames.h"
#include "text/Translation.h"

#include <algorithm>

namespace rv {

namespace {

// "favorites.json" beside the motif folder; empty without a user folder.
juce::File favoritesFile(const juce::File& motifFolder)
{
    return motifFolder == juce::File() ? juce::File() : motifFolder.getParentDirectory().getChildFile("favorites.json");
}

// The style's label in the style menu, else its key.
juce::String styleDisplayName(const Library& library, const std::string& key)
{
    // The first catalogue entry whose id matches gives the label.
    for (const auto& category : styleCatalogue(library))
        for (const auto& [id, label] : category.styles)
            if (id == key)
                return sessionSupport::utf8(label);
    return sessionSupport::utf8(key);
}

} // namespace

void Session::loadFavorites()
{
    favoriteStyles.clear();
    const auto add = [this](const std::string& style) {
        if (library.find("styles", style)
            && std::find(favoriteStyles.begin(), favoriteStyles.end(), style) == favoriteStyles.end())
            favoriteStyles.push_back(style);
    };

    // Without a user folder there is no favourites file either.
    const juce::File file = favoritesFile(motifFolder);
    // This fallback applies only when the file is absent; a file that exists but is unreadable or
    // malformed leaves the list empty.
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
    // Elements that are not strings are skipped, as are unknown styles and repeats, through add.
    for (const auto& element : styles->asArray())
        if (element.kind() == Json::Kind::String)
            add(element.asString());
}

bool Session::isFavoriteStyle(const std::string& style) const
{
    return std::find(favoriteStyles.begin(), favoriteStyles.end(), style) != favoriteStyles.end();
}

void Session::setFavoriteStyle(const std::string& style, bool on)
{
    // The list is read again from disk first, so the toggle applies to what the file holds now.
    loadFavorites();
    // A request that changes nothing writes no file and posts no message.
    if (on == isFavoriteStyle(style))
    {
        notifyChange();
        return;
    }
    if (on)
        favoriteStyles.push_back(style);
    else
        favoriteStyles.erase(std::remove(favoriteStyles.begin(), favoriteStyles.end(), style), favoriteStyles.end());

    Json styles = Json::array();
    for (const auto& key : favoriteStyles)
        styles.push(Json(key));
    Json document = Json::object();
    document.set("styles", std::move(styles));

    const juce::File file = favoritesFile(motifFolder);
    const juce::String name = styleDisplayName(library, style);
    if (file != juce::File() && writeJsonFile(file, document))
    {
        postMessage(trArgs(on ? "Style {style} added to the favorites" : "Style {style} removed from the favorites",
                           {{"style", name}}));
    }
    else
    {
        // Without a user folder the message names the file that could not be written.
        postMessage(cannotWriteMessage(file == juce::File() ? juce::String("favorites.json") : file.getFullPathName()));
        // After a failed write the list is read back, so it again matches what is on disk.
        loadFavorites();
    }
    notifyChange();
}

} // namespace rv
