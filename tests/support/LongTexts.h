#pragma once

// A session whose texts are a million characters without a space: the style's
// label, a library motif's name, the note map's label and its pad labels; the
// song's title and every section's name as long as a document holds them
// (limits::maxNameBytes: a song with longer names could not be read back).
// What the interface tests and benchmarks of long texts show.

#include "model/DocumentLimits.h"
#include "model/Json.h"
#include "model/KeyedEntries.h"
#include "model/Library.h"
#include "model/Pattern.h"
#include "session/Session.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <string>

namespace rv::test {

inline const std::string& millionCharacters()
{
    static const std::string text(1000000, 'W');
    return text;
}

// The song's own texts made of the text: as much of it as a document holds.
inline std::string songText(const std::string& text = millionCharacters())
{
    return text.substr(0, limits::maxNameBytes);
}

// Puts the text everywhere a document carries one into the session and its
// store: the style "long_label" and the note map "long_map" are added to the
// store and chosen; the motif is saved in the library under that name. The
// song's texts are set on the session itself.
inline void putLongTexts(Session& session, Library& library, const std::string& text = millionCharacters())
{
    Json style = parseJson(*library.find("styles", session.styleName));
    style.set("label", text);
    library.add("styles", "long_label", style.dump());
    session.setStyle("long_label");

    Json map = parseJson(*library.find("mappings", "gm"));
    map.set("label", text);
    library.add("mappings", "long_map", map.dump());
    session.setNoteMap("long_map");
    for (const auto& lane : laneKeys)
        rv::setEntry<std::string>(session.noteMap.pads, lane, text);

    // A library motif's name is its document's "name" (the menus scan the
    // folder again each time they open).
    session.saveLibraryMotif("long");
    const juce::File file = session.libraryFile("long");
    Json motif = parseJson(file.loadFileAsString().toStdString());
    motif.set("name", text);
    file.replaceWithText(juce::String::fromUTF8(motif.dump().c_str()));
    session.scanLibrary();

    session.song.title = songText(text);
    for (auto& section : session.song.sections)
        section.name = songText(text);
    session.publishSong();
    session.selectSection(0);
}

// Every item of the menu and of its submenus measured and drawn by the look,
// as the menu's window does. The widest item, in px.
inline int paintMenuItems(juce::LookAndFeel& look, const juce::PopupMenu& menu)
{
    int widest = 0;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        int width = 0;
        int height = 0;
        look.getIdealPopupMenuItemSize(item.text, item.isSeparator, -1, width, height);
        widest = std::max(widest, width);
        juce::Image image(juce::Image::ARGB, std::max(1, width), std::max(1, height), true);
        juce::Graphics g(image);
        if (item.isSectionHeader)
            look.drawPopupMenuSectionHeader(g, image.getBounds(), item.text);
        else
            look.drawPopupMenuItem(g, image.getBounds(), item.isSeparator, item.isEnabled, true, item.isTicked,
                                   item.subMenu != nullptr, item.text, item.shortcutKeyDescription, nullptr, nullptr);
        if (item.subMenu != nullptr)
            widest = std::max(widest, paintMenuItems(look, *item.subMenu));
    }
    return widest;
}

} // namespace rv::test
