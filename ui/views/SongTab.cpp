/*
 * Builds the Song tab's children and wires every button and child-view callback either to a
 * session command or to one of the owner's callbacks. Each of these runs through guarded, which
 * hands the call to callOwner with a sink that forwards messages to report and on to the session's
 * onMessage. The constructor builds the letters, then the song panel, then the song-view wiring,
 * then the grid panel, and finally applies the stored view. setView switches between the section
 * strip and the piano roll with its lane names, then lays out again. paint fills the two panel
 * areas that resized computes, and whollyPainted reports those same areas to the owner.
 */
#include "ui/views/SongTab.h"

#include "text/Translation.h"
#include "ui/shell/Style.h"

namespace rv::ui {

namespace {

// Marks the label with a true property named by style; nothing else is stored in it.
void setLabelStyle(juce::Label& label, const char* style)
{
    label.getProperties().set(style, true);
}

} // namespace

SongTab::SongTab(Session& session_, juce::PropertiesFile& settings_) : session(session_), settings(settings_)
{
    // The menu is taken by value, so the lambda holds its own copy when it starts JUCE's
    // asynchronous popup.
    showMenu = [](juce::PopupMenu menu, const juce::PopupMenu::Options& options) { menu.showMenuAsync(options); };
    buildLetters(); // the letters come first: later children sit on top
    buildSongPanel();
    wireSongViews();
    buildGridPanel();
    // store is false, so the saved view ("sections" when the key is absent) is applied without
    // being written back. setView calls resized, so every child must exist before this line.
    setView(settings.getValue("song_view", "sections"), false);
}

SongTab::~SongTab()
{
    // Undoes the addMouseListener(this) from buildLetters, so no letter keeps a listener pointing
    // at the tab while members are torn down.
    for (auto& letter : letters)
        letter->removeMouseListener(this);
}

void SongTab::guarded(const std::function<void()>& call)
{
    // Every guarded call reports through the same status-line sink that the child views get.
    callOwner(statusLine(), call);
}

void SongTab::report(const juce::String& message) const
{
    // With no onMessage set, a message is dropped without any effect.
    if (session.onMessage)
        session.onMessage(message);
}

MessageSink SongTab::statusLine()
{
    // The sink captures this; the child views that hold copies are members, so they go away
    // together with the tab.
    return [this](const juce::String& message) { report(message); };
}

void SongTab::buildSongPanel()
{
    setLabelStyle(songLine, "caption");
    setLabelStyle(legend, "muted");
    legend.setText(tr("✦: a variation of its own (New take, Another variation) · ●: edited by hand"),
                   juce::dontSendNotification);
    // The tooltip repeats the text, so the whole legend can still be read when the label is
    // clipped.
    legend.setTooltip(legend.getText());

    sectionsButton.setButtonText(tr("Sections"));
    sectionsButton.setTooltip(tr("The song as section blocks: length, energy, fill"));
    // store is true here, so a click on either segment also saves the choice under "song_view".
    sectionsButton.onClick = [this] { setView("sections", true); };
    setSegment(sectionsButton, "first");
    notesButton.setButtonText(tr("Notes"));
    notesButton.setTooltip(tr("Every note of the song, one row per drum"));
    notesButton.onClick = [this] { setView("notes", true); };
    setSegment(notesButton, "last");

    previousSection.setTooltip(tr("Previous section"));
    // Steps are relative: -1 for the previous section and +1 for the next; going past either end
    // is left to the session.
    previousSection.onClick = [this] { guarded([this] { session.stepSection(-1); }); };
    nextSection.setTooltip(tr("Next section"));
    nextSection.onClick = [this] { guarded([this] { session.stepSection(1); }); };

    // false keeps ownership with the tab, since strip is a member; only a horizontal scroll bar is
    // shown, 8 px thick.
    stripViewport.setViewedComponent(&strip, false);
    stripViewport.setScrollBarsShown(false, true);
    stripViewport.setScrollBarThickness(8);
    rollViewport.setViewedComponent(&roll, false);
    rollViewport.setScrollBarsShown(false, true);

    sectionInfo.setColourName("text");
    sectionInfo.setFontSize(13.0f);

    // A click doesn't flip the freeze button's toggle state; only code that sets it changes that
    // state.
    freezeButton.setClickingTogglesState(false);
    freezeButton.onClick = [this] { guarded([this] { session.toggleFreeze(); }); };
    variationButton.setButtonText(tr("Another variation"));
    variationButton.setTooltip(tr("A different character for this section only (Ctrl+Z to go back)"));
    // The two buttons share one path and differ only in the kind passed: "variation_seed" or
    // "fill_seed".
    variationButton.onClick = [this] { anotherVersion("variation_seed"); };
    fillButton.setButtonText(tr("Another fill"));
    fillButton.setTooltip(tr("Another fill for this section only (Ctrl+Z to go back)"));
    fillButton.onClick = [this] { anotherVersion("fill_seed"); };
    moreButton.setButtonText(juce::String::fromUTF8("…"));
    moreButton.setTooltip(tr("More section actions"));
    moreButton.onClick = [this] {
        // With no onSectionMenu set, the button does nothing. It passes no position, unlike the
        // strip's and roll's right-click menus, which pass one.
        if (onSectionMenu)
            guarded([this] { onSectionMenu(std::nullopt); });
    };

    // The list order sets the stacking: a later child sits above an earlier one wherever they
    // overlap.
    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&songLine, &legend, &sectionsButton, &notesButton, &previousSection,
                                                 &nextSection, &stripViewport, &laneNames, &rollViewport, &sectionInfo,
                                                 &freezeButton, &variationButton, &fillButton, &moreButton})
        addAndMakeVisible(child);
}

void SongTab::buildLetters()
{
    // The three letters form one segmented group: first, middle and last.
    const char* segments[] = {"first", "middle", "last"};
    for (int i = 0; i < 3; ++i)
    {
        auto letter = std::make_unique<juce::TextButton>();
        // Only the first letter carries the full caption; the others show a single character taken
        // from "ABC", so i = 1 gives "B".
        letter->setButtonText(i == 0 ? trArgs("Motif {letter}", {{"letter", "A"}})
                                     : juce::String::charToString("ABC"[i]));
        setSegment(*letter, segments[i]);
        letter->onClick = [this, i] { clickLetter(i); };
        // The tab listens to each letter, so mouseDown records the pressed button before the
        // letter's onClick, which fires on release.
        letter->addMouseListener(this, false);
        addAndMakeVisible(*letter);
        letters.push_back(std::move(letter));
    }
}

void SongTab::wireSongViews()
{
    strip.onSelect = [this](int index) { guarded([this, index] { session.selectSection(index); }); };
    // The bars, fill and section menus belong to the owner; when its callback is unset, a right
    // click does nothing.
    strip.onBarsMenu = [this](int index, juce::Point<int> position) {
        if (onBarsMenu)
            guarded([this, index, position] { onBarsMenu(index, position); });
    };
    strip.onFillMenu = [this](int index, juce::Point<int> position) {
        if (onFillMenu)
            guarded([this, index, position] { onFillMenu(index, position); });
    };
    strip.onMotifMenu = [this](int index, juce::Point<int> position) {
        // The motif menu is built here; it is shown at a 1×1 screen area at the click, and only if
        // it has items, so a bad index opens nothing.
        guarded([this, index, position] {
            const juce::PopupMenu menu = sectionMotifMenu(index);
            if (menu.getNumItems() > 0)
                showMenu(menu, juce::PopupMenu::Options().withTargetScreenArea({position.x, position.y, 1, 1}));
        });
    };
    // One handler serves both the strip and the roll. It ignores the section index and passes only
    // the position.
    const auto sectionMenu = [this](int, juce::Point<int> position) {
        if (onSectionMenu)
            guarded([this, position] { onSectionMenu(position); });
    };
    const auto freezeWithMidi = [this](int index, const juce::File& file) {
        guarded([this, index, &file] { session.freezeWithMidi(index, file.getFullPathName()); });
    };
    strip.onMenu = sectionMenu;
    strip.onFreezeWithMidi = freezeWithMidi;
    strip.onMessage = statusLine();

    roll.onSelect = [this](int index) { guarded([this, index] { session.selectSection(index); }); };
    // A left click on the ruler moves the playhead; a right click ends the custom range at that
    // tick.
    roll.onRulerClick = [this](int tick) { guarded([this, tick] { session.setPlayhead(tick); }); };
    roll.onRulerRightClick = [this](int tick) { guarded([this, tick] { setCustomRangeEnd(tick); }); };
    roll.onMenu = sectionMenu;
    roll.onFreezeWithMidi = freezeWithMidi;
    roll.onMessage = statusLine();
}

void SongTab::buildGridPanel()
{
    grooveTarget.setTooltip(tr("The groove of the selected section: an edit here changes this section only"));
    // nullopt picks the groove; the two fill targets pass their index 0 or 1 as the fill bar.
    grooveTarget.onClick = [this] { showGridTarget(std::nullopt); };
    for (int j = 0; j < 2; ++j)
    {
        fillTargets[static_cast<std::size_t>(j)].setTooltip(
            tr("The fill of the selected section: an edit here changes this fill only"));
        fillTargets[static_cast<std::size_t>(j)].onClick = [this, j] { showGridTarget(j); };
    }
    previousBar.setTooltip(tr("Previous bar of the frozen section"));
    // The bar arrows ask for the shown bar ±1; keeping that within range is left to the session.
    previousBar.onClick = [this] { guarded([this] { session.showFrozenBar(session.shownFrozenBar() - 1); }); };
    nextBar.setTooltip(tr("Next bar of the frozen section"));
    nextBar.onClick = [this] { guarded([this] { session.showFrozenBar(session.shownFrozenBar() + 1); }); };
    setLabelStyle(gridCaption, "caption");

    playGridButton.setButtonText(tr("Play grid"));
    playGridButton.setTooltip(tr("Loops what the grid shows; edits are heard at once"));
    playGridButton.onClick = [this] { playGrid(); };
    clearEditsButton.setButtonText(tr("Clear my edits"));
    clearEditsButton.onClick = [this] { clearMyEdits(); };
    clearMotifButton.setButtonText(tr("Clear motif"));
    clearMotifButton.setTooltip(tr("Empty grid, to build a motif by hand (Ctrl+Z to go back)"));
    clearMotifButton.onClick = [this] { guarded([this] { session.clearMotif(); }); };
    newMotifButton.setButtonText(tr("New motif"));
    newMotifButton.setTooltip(tr("New seeds for every unlocked row"));
    newMotifButton.onClick = [this] { guarded([this] { session.newMotif(); }); };
    setPrimary(newMotifButton, true);

    gridViewport.setViewedComponent(&grid, false);
    helpText.setFontSize(12.0f);
    // The 10.5 minimum is the same size resized uses to decide whether the help text fits at all.
    helpText.minFontSize = 10.5f;

    grid.onEdit = [this](const Pattern& pattern) { guarded([this, &pattern] { session.applyGridEdit(pattern); }); };
    grid.onLaneDice = [this](const std::string& lane) { guarded([this, &lane] { session.anotherLaneRhythm(lane); }); };
    grid.onLaneLock = [this](const std::string& lane) { guarded([this, &lane] { session.toggleLaneLock(lane); }); };
    // A lane change only repaints the velocity lane; no session call is made, so no guard is
    // needed.
    grid.onLaneChanged = [this] { velocityLane.repaint(); };
    grid.onSelectionChanged = [this] { guarded([this] { notePanel.refresh(); }); };
    grid.onMidiFile = [this](const juce::File& file) {
        guarded([this, &file] { session.importMotifMidi(file.getFullPathName()); });
    };
    // All four child views report through the same status line as the tab.
    for (MessageSink* sink : {&grid.onMessage, &stepStrip.onMessage, &velocityLane.onMessage, &notePanel.onMessage})
        *sink = statusLine();

    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&grooveTarget, &fillTargets[0], &fillTargets[1], &previousBar,
                                                 &nextBar, &gridCaption, &playGridButton, &clearEditsButton,
                                                 &clearMotifButton, &newMotifButton, &gridViewport, &stepStrip,
                                                 &velocityLane, &notePanel, &helpText})
        addAndMakeVisible(child);
}

void SongTab::setView(const juce::String& v, bool store)
{
    // Any value other than "notes" falls back to "sections", so "" or an unknown stored value
    // shows the strip.
    view = v == "notes" ? "notes" : "sections";
    const bool notes = view == "notes";
    // The toggle states are set without notifying listeners.
    sectionsButton.setToggleState(!notes, juce::dontSendNotification);
    notesButton.setToggleState(notes, juce::dontSendNotification);
    stripViewport.setVisible(!notes);
    rollViewport.setVisible(notes);
    laneNames.setVisible(notes);
    if (store)
        settings.setValue("song_view", view);
    // The strip and the roll take different heights, so the whole tab is laid out again.
    resized();
    repaint();
}

void SongTab::playGrid()
{
    guarded([this] {
        // The button toggles: while the motif loop plays it stops playback; otherwise it starts
        // the motif, replacing whatever else was playing.
        if (session.playTarget == "motif")
            session.stop();
        else
            session.play("motif");
    });
}

void SongTab::showGridTarget(std::optional<int> fillBar)
{
    guarded([this, fillBar] {
        if (fillBar)
            session.showFillBar(*fillBar);
        else
            session.showGroove();
    });
}

void SongTab::clearMyEdits()
{
    guarded([this] {
        const SectionSpan* live = session.selectedLiveSection();
        // "fill" needs all four conditions: the grid is off the motif, a live section is selected,
        // a fill bar is shown, and that section has fill patterns. With gridOnMotif true, a set
        // gridFillBar still clears the groove.
        const bool fill = !session.gridOnMotif && live != nullptr && session.gridFillBar.has_value()
                          && !live->fillPatterns.empty();
        session.clearEdits(fill ? "fill" : "groove");
    });
}

void SongTab::anotherVersion(const std::string& kind)
{
    guarded([this, &kind] {
        session.anotherVersion(kind);
        // After a new version, the selected section, if any, is scrolled into view.
        if (session.selectedSection)
            scrollToSection(*session.selectedSection);
    });
}

void SongTab::paint(juce::Graphics& g)
{
    // Both panels use the same style and corner as whollyPainted.
    fillRounded(g, songArea.toFloat(), "panel", panelCorner);
    fillRounded(g, gridArea.toFloat(), "panel", panelCorner);
}

// whollyPainted must name the same areas and style as paint, or the owner may skip painting ground
// that paint leaves bare.
juce::RectangleList<int> SongTab::whollyPainted() const
{
    juce::RectangleList<int> covered;
    addWhollyCovered(covered, songArea, "panel", panelCorner);
    addWhollyCovered(covered, gridArea, "panel", panelCorner);
    return covered;
}

} // namespace rv::ui
