// Saving the window's notes as a user note-map document.
#include "ui/views/NoteMapPanel.h"

#include "model/Json.h"
#include "player/Engine.h"
#include "session/files/FileNames.h"
#include "session/files/FileWrite.h"
#include "text/Translation.h"
#include "ui/shell/Dialogs.h"

namespace rv::ui {

std::string noteMapSlug(const juce::String& name)
{
    std::string slug;
    const auto trimmed = name.trim();
    for (auto p = trimmed.getCharPointer(); !p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        // Only A to Z: a locale's lower case would turn "İ" or the Kelvin sign
        // into letters under one locale and not under another.
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += static_cast<char>(c);
        else if (!slug.empty() && slug.back() != '_')
            slug += '_';
    }
    while (!slug.empty() && slug.back() == '_')
        slug.pop_back();
    return slug.empty() ? "map" : slug;
}

void NoteMapPanel::saveAs()
{
    if (!updateBlackKeyWarning())
        return;
    // A box inside the window, its name typed at once without a click into
    // the field first. The answer may come after the editor closed and
    // deleted the panel.
    askTextInside(*this, tr("Save the note map"), tr("Name of the map (your drum plugin, your kit…)"), {}, tr("Save"),
                  [safe = SafePointer<NoteMapPanel>(this)](const juce::String& name) {
                      if (auto* panel = safe.getComponent())
                          panel->guarded([panel, name] { panel->writeNoteMap(1, name); });
                  });
}

void NoteMapPanel::writeNoteMap(int result, const juce::String& name)
{
    const auto label = name.trim();
    if (result != 1 || label.isEmpty())
        return;
    const auto id = "user_" + noteMapSlug(label);

    Json notes = Json::object();
    for (const auto& row : rows)
        notes.set(row->lane, static_cast<int>(row->note.getValue()));
    Json document = Json::object();
    document.set("name", id);
    document.set("label", label.toStdString());
    document.set("description", "Made in the Note map window on " + clock.now().formatted("%Y-%m-%d").toStdString());
    document.set("channel", channel);
    document.set("verified", true);
    document.set("notes", std::move(notes));
    if (blackKeys.getToggleState())
        document.set("reserved", "black_keys");
    const auto text = document.dump(2) + "\n";

    const auto file = userFolder.getChildFile("mappings").getChildFile(juce::String(id) + ".json");
    if (!replaceFileContent(file, text.data(), text.size()))
    {
        setStatus(cannotWriteMessage(file.getFullPathName()));
        return;
    }
    engine.learning.store(false);
    stopTimer();
    if (onClose)
        onClose(id);
}

} // namespace rv::ui
