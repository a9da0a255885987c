// The output bar: where the notes go (the note map, with the window that
// learns one) and the zones the song, a section or every section is dragged
// from as MIDI files.
#include "ui/main/MainView.h"

#include "model/NoteMap.h"
#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "text/Translation.h"
#include "ui/shell/ShortText.h"
#include "ui/views/NoteMapPanel.h"

namespace rv::ui {

// Builds and refreshes the output bar: a note-map box with its Learn button, and three drag zones.
// When a drag starts, each zone exports the song, the selected section or every section as MIDI
// files. buildOutBar wires each control to a MainView method through guarded, chooseNoteMap and
// closeNoteMap pass the chosen map to the session, and refreshOutBar rebuilds the box and the zone
// texts from the session. Each box item id is its index in noteMapIds plus one, so refreshOutBar
// must fill noteMapIds before chooseNoteMap reads a selection. The Learn panel lives in
// noteMapPanel and is deleted from a posted call, never from its own callback.
void MainView::buildOutBar()
{
    midiOutCaption.setText(tr("MIDI out"), juce::dontSendNotification);
    midiOutCaption.getProperties().set("caption", true);
    noteMapCaption.setText(tr("Note map"), juce::dontSendNotification);
    noteMapCaption.getProperties().set("muted", true);
    const auto mapTip = tr(
        "Which MIDI note each drum row is sent on: pick the map that matches your drum plugin. It is "
        "used for the MIDI files, the live preview and the MIDI import; it does not change the rhythm.");
    noteMapBox.setTooltip(mapTip);
    noteMapCaption.setTooltip(mapTip);
    noteMapBox.onChange = [this] { guarded([this] { chooseNoteMap(); }); };

    learnButton.setButtonText(tr("Learn…"));
    learnButton.setTooltip(
        tr("Make a note map for your drum plugin: press its pads, or tell by ear what each note plays"));
    learnButton.onClick = [this] { guarded([this] { openNoteMap(); }); };

    songZone.setTooltip(tr("Drag the whole song onto a track of your DAW"));
    sectionsZone.setTooltip(tr("Drags the files of every section at once"));
    // Each zone calls its getFiles when a drag starts; an empty list starts no drag.
    songZone.getFiles = [this] { return songFiles(); };
    sectionZone.getFiles = [this] { return sectionFiles(); };
    sectionsZone.getFiles = [this] { return sectionsFiles(); };
    // All three zones send their messages to the same status sink.
    for (auto* zone : {&songZone, &sectionZone, &sectionsZone})
        zone->onMessage = statusSink();

    for (auto* child : std::initializer_list<juce::Component*>{&midiOutCaption, &noteMapCaption, &noteMapBox,
                                                               &learnButton, &songZone, &sectionZone, &sectionsZone})
        addAndMakeVisible(child);
}

void MainView::chooseNoteMap()
{
    // getSelectedId gives 0 when nothing is selected, and ids run from 1 to noteMapIds.size(), so
    // anything outside that range is ignored.
    const int id = noteMapBox.getSelectedId();
    if (id <= 0 || id > static_cast<int>(noteMapIds.size()))
        return;
    // Ids are indexes plus one: id 3 picks noteMapIds[2].
    const auto& name = noteMapIds[static_cast<std::size_t>(id - 1)];
    // Picking the map already in use changes nothing in the session.
    if (name != session->noteMapName)
        session->setNoteMap(name);
}

// A drag asks once per press. A rendered song whose file could not be
// written (the temp folder missing or not writable) says so instead of
// starting no drag without a word.
juce::StringArray MainView::songFiles()
{
    juce::StringArray files;
    guarded([&] {
        // The export runs on every drag, so the file reflects the session at that moment.
        const auto file = session->exportSongMidi();
        if (file.existsAsFile())
            files.add(file.getFullPathName());
        else if (session->rendered)
            reportUnwritable();
    });
    return files;
}

juce::StringArray MainView::sectionFiles()
{
    juce::StringArray files;
    guarded([&] {
        // No selected section gives an empty list and no message.
        if (!session->selectedSection)
            return;
        const auto file = session->exportSectionMidi(*session->selectedSection);
        if (file.existsAsFile())
            files.add(file.getFullPathName());
        else if (session->rendered)
            reportUnwritable();
    });
    return files;
}

juce::StringArray MainView::sectionsFiles()
{
    juce::StringArray files;
    guarded([&] {
        for (const auto& file : session->exportSectionsMidi())
            files.add(file.getFullPathName());
        // Only a completely empty result counts as unwritable; a partial set of files is still
        // dragged.
        if (files.isEmpty() && session->rendered)
            reportUnwritable();
    });
    return files;
}

void MainView::reportUnwritable()
{
    // The message names the temp folder, not the file that failed.
    showStatus(trArgs("Cannot write {file}", {{"file", tempFolder().getFullPathName()}}));
}

void MainView::openNoteMap()
{
    // A window still open is replaced: deleted without its close callback.
    noteMapPanel.reset();
    noteMapPanel = std::make_unique<NoteMapPanel>(session->noteMap, plugin.engine, appDataFolder());
    // The SafePointer turns into null once the view is deleted, so a close posted after that does
    // nothing.
    noteMapPanel->onClose = [view = juce::Component::SafePointer<MainView>(this)](const std::string& id) {
        // Never inside the panel's own callback: closing deletes the panel.
        juce::MessageManager::callAsync([view, id] {
            if (view != nullptr)
                view->guarded([&] { view->closeNoteMap(id); });
        });
    };
    addAndMakeVisible(*noteMapPanel);
    // The panel covers the whole view and sits on top of the other children.
    noteMapPanel->setBounds(getLocalBounds());
}

void MainView::closeNoteMap(const std::string& id)
{
    // The panel is deleted before the map is applied, whatever the id.
    noteMapPanel.reset();
    // An empty id means the panel closed without a map to use: only the panel goes and the state
    // is refreshed.
    if (!id.empty())
    {
        // The rescan catches and logs what it cannot read; a map it did not
        // find is refused by the session, whose "Error: …" then stays.
        plugin.rescanLibrary();
        session->setNoteMap(id);
        // The session keeps its old name when it refuses the id, so the message appears only for
        // an accepted map.
        if (session->noteMapName == id)
            showStatus(trArgs("Note map saved: {name}", {{"name", quotedName(noteMapLabel(plugin.library, id))}}));
    }
    // refreshState reruns refreshOutBar, which lists the rescanned maps and selects the new one.
    refreshState();
}

void MainView::refreshOutBar()
{
    noteMapIds = listNoteMaps(session->library, true);
    std::vector<std::pair<int, juce::String>> items;
    for (std::size_t i = 0; i < noteMapIds.size(); ++i)
    {
        const auto text = tr(noteMapLabel(session->library, noteMapIds[i]));
        // An entry with an empty label is left out, but the others keep their index-based ids. If
        // index 1 has no label, the box holds ids 1 and 3, and chooseNoteMap still maps each id to
        // the right name.
        if (text.isNotEmpty())
            items.emplace_back(static_cast<int>(i) + 1, text);
    }
    // Refilled only when the list changed: a refill repaints the box.
    bool same = noteMapBox.getNumItems() == static_cast<int>(items.size());
    // The box is the same only if every row has the same id and text in the same order.
    for (int i = 0; same && i < noteMapBox.getNumItems(); ++i)
        same = noteMapBox.getItemId(i) == items[static_cast<std::size_t>(i)].first
               && noteMapBox.getItemText(i) == items[static_cast<std::size_t>(i)].second;
    if (!same)
    {
        noteMapBox.clear(juce::dontSendNotification);
        for (const auto& [id, text] : items)
            noteMapBox.addItem(text, id);
    }
    // A current name not in the list leaves 0, which clears the selection; with duplicate names
    // the last match wins.
    int selectedId = 0;
    for (std::size_t i = 0; i < noteMapIds.size(); ++i)
        if (noteMapIds[i] == session->noteMapName)
            selectedId = static_cast<int>(i) + 1;
    noteMapBox.setSelectedId(selectedId, juce::dontSendNotification);

    const auto& rendered = session->rendered;
    // The second argument is true only when a rendered song exists.
    songZone.setText(tr("⇩  Whole song  ⇩"), rendered.has_value());
    const auto selected = session->selectedSection;
    // The selected index is checked against the rendered sections, because a selection can point
    // past a shorter render.
    if (rendered && selected && *selected >= 0 && *selected < static_cast<int>(rendered->sections.size()))
    {
        const auto& span = rendered->sections[static_cast<std::size_t>(*selected)];
        // firstBar counts from 0 and the label from 1: a section with firstBar 8 reads "bar 9".
        sectionZone.setText(trArgs("⇩  Section {name} — place it at bar {bar}  ⇩",
                                   {{"name", quotedName(span.name)}, {"bar", juce::String(span.firstBar + 1)}}),
                            true);
    }
    else
    {
        sectionZone.setText({}, false);
    }
    // The count is the number of rendered sections, whatever is selected.
    if (rendered)
        sectionsZone.setText(trArgs("⇩  All sections ({count})  ⇩",
                                    {{"count", juce::String(static_cast<int>(rendered->sections.size()))}}),
                             true);
    else
        sectionsZone.setText({}, false);
}

} // namespace rv::ui
