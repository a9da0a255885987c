/*
 * Builds a SongView model from the session and pushes it, with the matching labels, buttons and
 * grid, into the Song tab's widgets. refresh runs each step inside its own guarded call, so one
 * failing step leaves the rest updated. Steps run in a fixed order because later ones read what
 * earlier ones set, such as the grid's edited cells. syncFromSession does the lighter per-tick
 * work: it moves the playhead, scrolls the two viewports after it through their FollowState, and
 * marks the grid's playing step. lastSelected and lastFrozenBar carry state between calls, so
 * scrolling and full refreshes happen only when those change.
 */
#include "ui/views/SongTab.h"

#include "player/Engine.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/views/SpanText.h"
#include "ui/views/Timeline.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace rv::ui {

namespace {

// The names of the song's sections at these indexes, joined with ", ", or
// "no section".
juce::String sectionNames(const Song& song, const std::vector<int>& indexes)
{
    juce::StringArray names;
    for (const int i : indexes)
        if (i >= 0 && i < static_cast<int>(song.sections.size()))
            names.add(quotedName(song.sections[static_cast<std::size_t>(i)].name));
    // Out-of-range indexes are skipped, so an empty list and a list of only bad indexes both give
    // the translated "no section".
    return names.isEmpty() ? tr("no section") : names.joinIntoString(", ");
}

// Spans at 90, 120 and 90 BPM give the two formatted tempos joined by a dash; spans all at 120
// give one tempo; no spans give an empty string.
juce::String tempoText(const std::vector<SectionSpan>& spans)
{
    // The set drops repeated tempos and sorts the rest, so begin is the lowest and rbegin the
    // highest.
    std::set<double> tempos;
    for (const auto& span : spans)
        tempos.insert(span.bpm);
    if (tempos.empty())
        return {};
    if (tempos.size() == 1)
        return formatTempo(*tempos.begin()) + " BPM";
    return formatTempo(*tempos.begin()) + juce::String::fromUTF8("–") + formatTempo(*tempos.rbegin()) + " BPM";
}

// The x of a tick on the roll's time scale, truncated.
int rollX(int tick)
{
    // The cast truncates toward zero, so roll and strip positions are compared in whole pixels.
    return static_cast<int>(timelineX(tick));
}

// Keeps a playing position in a viewport's view: the view jumps to keep it
// `lead` px from its left edge when it nears the right edge or leaves the view,
// unless someone scrolled the view since the last tick.
void follow(juce::Viewport& viewport, std::optional<int> x, SongTab::FollowState& state, int margin, int lead)
{
    // With no position the state is reset, so the next position starts from a fresh state.
    if (!x)
    {
        state = {};
        return;
    }
    const int vx = viewport.getViewPositionX();
    const int vw = viewport.getViewWidth();
    // Example: view at 0, width 800, margin 160: x from 0 to 640 is in view, and x = 700 counts as
    // near the right edge.
    const bool inView = vx <= *x && *x <= vx + vw - margin;
    // The view jumps only when it has not moved since the last tick (or no tick has been recorded)
    // and it was following. With x = 700 and lead 80, the view moves to 620. Otherwise following
    // just tracks whether x is in view, so a playhead the user scrolled away from is not chased
    // until it comes back into view.
    if ((state.lastViewX < 0 || vx == state.lastViewX) && !inView && state.following)
        viewport.setViewPosition(std::max(0, *x - lead), 0);
    else
        state.following = inView;
    // The position is read back rather than taken from the requested value, so the next comparison
    // matches what the viewport really holds.
    state.lastViewX = viewport.getViewPositionX();
}

} // namespace

SongView SongTab::buildSongView() const
{
    SongView model;
    // Points into the session's rendered song rather than copying it, and is null when nothing is
    // rendered.
    model.rendered = session.rendered ? &*session.rendered : nullptr;
    model.selected = session.selectedSection;
    if (model.rendered != nullptr)
    {
        const auto& spans = model.rendered->sections;
        const auto& sections = session.song.sections;
        // Stops at the shorter of the rendered spans and the song's sections, so a render that
        // lags behind the song cannot index past either.
        for (std::size_t i = 0; i < spans.size() && i < sections.size(); ++i)
        {
            if (!spans[i].characters.empty())
                model.varied.insert(static_cast<int>(i));
            // A frozen section never counts as edited, even when it still holds groove or fill
            // edits.
            if (!sections[i].frozen && (!sections[i].edits.empty() || !sections[i].fillEdits.empty()))
                model.edited.insert(static_cast<int>(i));
        }
    }
    model.playhead = session.songPlayhead();
    const auto [first, end] = session.playRange();
    // A cursor outside the half-open play range snaps to its start: with a range of 960 to 1920, a
    // cursor at 2000 or 500 becomes 960.
    model.cursor = session.cursor < first || session.cursor >= end ? first : session.cursor;
    // The range is left empty for a whole-song range that does not loop, so the views draw no
    // range then.
    if (session.range != "song" || session.loop)
        model.range = session.playRange();
    model.colours = sectionColours(session.song.sections);
    model.meterNumerator = session.song.numerator;
    model.meterDenominator = session.song.denominator;
    model.liveDraw = !session.fixedDraw;
    model.motifCount = session.motifCount();
    return model;
}

void SongTab::refresh()
{
    // Step by step: a step that fails is reported and the others still run.
    SongView model;
    // model is captured by reference. If building it throws, it stays default with a null song,
    // and refreshSongLine then returns at once.
    guarded([this, &model] {
        model = buildSongView();
        strip.setSong(model);
        strip.songRendered(); // the song may have changed in place behind an equal model
        // The strip height follows its row count: two rows give 2 × 86 − 6 = 166 px.
        strip.setSize(strip.preferredWidth(stripViewport.getWidth()), strip.rows * 86 - 6);
        // The lanes are copied before setSong so the lane names repaint only when the roll's lanes
        // really changed.
        const auto lanesBefore = roll.lanes;
        const auto hitLanesBefore = roll.hitLanes;
        roll.setSong(model);
        // The lane names column takes the roll's height after setSong, which may have changed it.
        laneNames.setSize(120, roll.getHeight());
        if (roll.lanes != lanesBefore || roll.hitLanes != hitLanesBefore)
            laneNames.repaint();
    });
    guarded([this, &model] { refreshSongLine(model); });
    // The order matters. refreshGridButtons reads grid.content.editedCells, which refreshGrid has
    // just set. Each step is guarded on its own.
    for (void (SongTab::*step)() : {&SongTab::refreshSection, &SongTab::refreshLetters, &SongTab::refreshGrid,
                                    &SongTab::refreshTargets, &SongTab::refreshCaption, &SongTab::refreshGridButtons})
        guarded([this, step] { (this->*step)(); });
    // Layout runs last so it sees the sizes the steps set.
    resized();
}

void SongTab::refreshSongLine(const SongView& model)
{
    if (model.rendered == nullptr)
        return;
    // The view scrolls only when the selection changes, not on every refresh, so a scroll the user
    // made survives later refreshes.
    if (model.selected != lastSelected)
    {
        lastSelected = model.selected;
        // With no rendered song the method returned above and lastSelected is not updated, so a
        // selection made then is scrolled to once a song is rendered.
        if (lastSelected && *lastSelected < static_cast<int>(model.rendered->sections.size()))
            scrollToSection(*lastSelected);
    }
    juce::String line = trArgs("Song · {length} · {tempo}",
                               {{"length", barsText(static_cast<int>(model.rendered->bars.size()))},
                                {"tempo", tempoText(model.rendered->sections)}});
    // The unverified note is added on top of the length and tempo.
    if (!session.noteMap.verified)
        line += tr(" · unverified mapping");
    songLine.setText(line, juce::dontSendNotification);
}

void SongTab::refreshSection()
{
    const Section* s = session.selectedSongSection();
    // -1 stands for no selected section. It is used only to look up the rendered span.
    const int index = s != nullptr ? *session.selectedSection : -1;
    const bool frozen = s != nullptr && s->frozen.has_value();
    variationButton.setEnabled(s != nullptr && !frozen);
    // Another fill also needs a fill type other than "none".
    fillButton.setEnabled(s != nullptr && !frozen && s->fill != "none");
    moreButton.setEnabled(s != nullptr);
    freezeButton.setEnabled(s != nullptr);
    freezeButton.setButtonText(frozen ? tr("❄ Unfreeze") : tr("❄ Freeze"));
    freezeButton.setToggleState(frozen, juce::dontSendNotification);
    freezeButton.setTooltip(
        frozen ? tr("The section is generated again from the motif, the controls and its energy (Ctrl+Z to go back)")
               : tr("Keeps the notes of the section as they play now: the motif, the controls and New take no "
                    "longer change them (Ctrl+Z to go back). A MIDI file dropped on the section freezes it "
                    "with that file's notes."));
    variationButton.setButtonText(s != nullptr ? trArgs("Another variation of {name}", {{"name", quotedName(s->name)}})
                                               : tr("Another variation"));
    fillButton.setButtonText(s != nullptr ? trArgs("Another fill of {name}", {{"name", quotedName(s->name)}})
                                          : tr("Another fill"));

    // The buttons above are set even with no section; only the info text stops here.
    if (s == nullptr)
    {
        sectionInfo.setText(tr("Click a section to edit it; the grid then shows its groove."));
        return;
    }
    // The span is looked up only when the session has a render long enough to hold this index.
    const SectionSpan* span = session.rendered && index < static_cast<int>(session.rendered->sections.size())
                                  ? &session.rendered->sections[static_cast<std::size_t>(index)]
                                  : nullptr;
    // The name is wrapped in "**" markers, followed by the length in bars.
    juce::String info = "**" + quotedName(s->name) + "**" + " · " + barsText(s->bars) + " · ";
    // A frozen section shows none of the energy, fill or crash details, since these no longer
    // shape its notes.
    if (frozen)
        info += tr("frozen: its notes are played as they are");
    else
    {
        info += trArgs("energy {energy} % · fill {fill}",
                       {{"energy", percentText(s->energy)}, {"fill", fillNameText(s->fill)}});
        if (span != nullptr && span->crash)
            info += tr(" · crash on the downbeat");
        if (!s->fillEdits.empty())
            info += tr(" · fill edited");
        if (s->fillSeed)
            info += tr(" · its own fill (Another fill)");
    }
    // Variations are listed for frozen and live sections alike, using their display names.
    if (span != nullptr && !span->characters.empty())
    {
        juce::StringArray names;
        for (const auto& key : span->characters)
            names.add(characterDisplayName(key));
        info += toBoxMarkup(tr("<br>Variation: ")) + names.joinIntoString(", ");
    }
    sectionInfo.setText(info);
}

void SongTab::refreshLetters()
{
    const int n = session.motifCount();
    // The current motif's letter shows as pressed only while the grid shows the motif, meaning
    // neither a section groove nor a frozen section is shown.
    const bool onMotif = session.gridSection() == nullptr && session.selectedFrozenSection() == nullptr;
    for (int i = 0; i < static_cast<int>(letters.size()); ++i)
    {
        juce::TextButton& letter = *letters[static_cast<std::size_t>(i)];
        const juce::String name = motifLetter(i);
        // Letters not made yet stay whole: the next one is a placeholder a
        // click makes, the ones after it are disabled.
        letter.setAlpha(1.0f);
        // Every letter from index n on is drawn as a placeholder.
        setPlaceholder(letter, i >= n);
        if (i < n)
        {
            letter.setEnabled(true);
            letter.setToggleState(onMotif && i == session.currentMotif, juce::dontSendNotification);
            // With a single motif the tooltip describes it as shared by every section. From two
            // motifs on, each letter lists its sections, and all but letter 0 mention removal.
            if (n == 1)
                letter.setTooltip(tr("The motif every section is built on: an edit here changes all the sections"));
            else
                letter.setTooltip(trArgs("Motif {letter}: {sections}",
                                         {{"letter", name},
                                          {"sections", sectionNames(session.song, session.sectionsOnMotif(i))}})
                                  + (i > 0 ? tr(" (right click: remove it)") : juce::String()));
        }
        else
        {
            // Only the first letter not made yet can be clicked: with n = 1 and three letters, A
            // and B are enabled and C is disabled.
            letter.setEnabled(i == n);
            letter.setToggleState(false, juce::dontSendNotification);
            letter.setTooltip(
                trArgs("Motif {letter}, not made yet: a click makes it, a copy of what the grid shows (a "
                       "section's edits included) or a new draw from the style. The sections of the selected "
                       "one's role are built on it; the letter at the bottom of each section block chooses for "
                       "that section.",
                       {{"letter", name}}));
        }
    }
}

void SongTab::refreshGrid()
{
    std::set<std::string> styleLanes;
    // A style that no longer parses leaves the grid without style rows; the
    // rest of the tab still follows the session.
    guarded([this, &styleLanes] {
        for (const auto& [lane, spec] : session.currentStyle().lanes)
            styleLanes.insert(lane);
    });
    // setContent returns false when content, locked lanes and style lanes are all unchanged, and
    // the dependent views are then not repainted.
    if (!grid.setContent(session.gridPattern(), session.lockedLanes, styleLanes))
        return;
    stepStrip.repaint();
    velocityLane.repaint();
    notePanel.refresh();
}

void SongTab::refreshTargets()
{
    const SectionSpan* live = session.selectedLiveSection();
    const SectionSpan* frozen = session.selectedFrozenSection();
    const SectionSpan* shown = session.gridSection();
    const int bar = session.shownFrozenBar();
    const std::optional<int> fill = session.shownFillBar();
    // Fill bars come from the live section only; a frozen or missing section gives 0 fill targets.
    const int fills = live != nullptr ? static_cast<int>(live->fillPatterns.size()) : 0;

    // Remembered so syncFromSession can notice when the shown frozen bar changes; -1 when no
    // frozen section is selected.
    lastFrozenBar = frozen != nullptr ? bar : -1;
    grooveTarget.setVisible(live != nullptr);
    // The groove button takes the "first" segment only when fill buttons follow it.
    setSegment(grooveTarget, fills > 0 ? "first" : "");
    // Bar arrows appear only for a frozen section of more than one bar.
    const bool arrows = frozen != nullptr && frozen->bars > 1;
    previousBar.setVisible(arrows);
    nextBar.setVisible(arrows);
    previousBar.setEnabled(bar > 0);
    // With 4 bars the next arrow is enabled for bars 0 to 2 and disabled on bar 3.
    nextBar.setEnabled(frozen != nullptr && bar < frozen->bars - 1);
    // Two fill buttons, shown up to the fill count. With 2 fills, button 0 is "middle" and button
    // 1 "last"; with 1 fill, button 0 is "last" and is labelled just "Fill".
    for (int j = 0; j < 2; ++j)
    {
        juce::TextButton& target = fillTargets[static_cast<std::size_t>(j)];
        target.setVisible(j < fills);
        target.setButtonText(fills == 1 ? tr("Fill") : trArgs("Fill · bar {n}", {{"n", juce::String(j + 1)}}));
        setSegment(target, j == fills - 1 ? "last" : "middle");
        target.setToggleState(shown != nullptr && fill == j, juce::dontSendNotification);
    }
    // The motif letter is named only when there are several motifs and the section's motif index
    // is not negative.
    if (live != nullptr)
        grooveTarget.setButtonText(session.motifCount() > 1 && live->motif >= 0
                                       ? trArgs("Section {name} · on {letter}", {{"name", quotedName(live->name)},
                                                                                 {"letter", motifLetter(live->motif)}})
                                       : trArgs("Section {name}", {{"name", quotedName(live->name)}}));
    // The groove button is pressed when a section is shown and no fill bar is.
    grooveTarget.setToggleState(shown != nullptr && !fill, juce::dontSendNotification);
}

void SongTab::refreshCaption()
{
    const SectionSpan* frozen = session.selectedFrozenSection();
    const SectionSpan* shown = session.gridSection();
    const std::optional<int> fill = session.shownFillBar();
    juce::String caption;
    juce::String help;
    // The cases are checked in this order: frozen section, motif (nothing shown), a fill bar, then
    // the section's groove.
    if (frozen != nullptr)
    {
        // The shown bar is counted from 0 and displayed from 1, so bar 0 of 4 reads "bar 1 of 4".
        caption = trArgs("❄ {name} · bar {n} of {total} · frozen: its notes as they play, not editable",
                         {{"name", quotedName(frozen->name)},
                          {"n", juce::String(session.shownFrozenBar() + 1)},
                          {"total", juce::String(frozen->bars)}});
        help = tr(
            "A frozen section plays its notes as they are: the grid shows them bar by bar (the arrows, or the bar "
            "playing), without editing. ❄ Unfreeze to edit it again: it is then generated from its motif.");
    }
    else if (shown == nullptr)
    {
        // Below two motifs the caption calls the motif shared; otherwise it names the current
        // letter and its sections.
        caption = session.motifCount() < 2
                      ? tr("Motif · shared by all sections: an edit here changes every section")
                      : trArgs("Motif {letter} · {sections}",
                               {{"letter", motifLetter(session.currentMotif)},
                                {"sections", sectionNames(session.song, session.sectionsOnMotif(session.currentMotif))}});
        help = tr(
            "Click: add / select · a second click (or Delete): remove · drag: move the note, to another step or row · "
            "Ctrl+C, Ctrl+X, Ctrl+V: copy, cut, paste it (on the cell under the mouse) · right click: normal → accent "
            "→ ghost · Ctrl+click: 2, 3 or 4 strokes in the step · Alt+click: chance 75 → 50 → 25 → 100 % · wheel: "
            "velocity · arrow: another rhythm for the row, one not heard yet · padlock: lock the row · a dashed note "
            "plays on some bars only");
    }
    else if (fill)
    {
        caption = trArgs("{meter} · fill “{kind}”: your edits only change this fill",
                         {{"meter", meterText(*shown)}, {"kind", fillShortName(shown->fill)}});
        const int fills = static_cast<int>(shown->fillPatterns.size());
        // The "bar n of total" part is added only when the fill spans more than one bar.
        if (fills > 1)
            caption += trArgs(" · bar {n} of {total}", {{"n", juce::String(*fill + 1)}, {"total", juce::String(fills)}});
        help = tr(
            "The shaded steps are the fill, the others the end of the groove in this bar; both can be edited, with "
            "the same mouse as for the motif. “Another fill” draws a new fill and forgets these edits (Ctrl+Z to go "
            "back).");
    }
    else
    {
        caption = trArgs("{meter} · your edits only change this section", {{"meter", meterText(*shown)}});
        help = tr(
            "Same mouse as for the motif, velocity lane included. Every bar of the section gets your edits (the "
            "fill still replaces the end); a coloured corner marks an edited cell, a dashed “1” a note of the first "
            "bar only (the crash that opens the section).");
    }
    gridCaption.setText(caption, juce::dontSendNotification);
    gridCaption.setTooltip(caption);
    helpText.setText(help);
}

void SongTab::refreshGridButtons()
{
    const SectionSpan* shown = session.gridSection();
    const bool onMotif = shown == nullptr && session.selectedFrozenSection() == nullptr;
    // Visible only while a section's groove or fill is shown. It is enabled from the grid's edited
    // cells, which refreshGrid set just before.
    clearEditsButton.setVisible(shown != nullptr);
    clearEditsButton.setEnabled(!grid.content.editedCells.empty());
    clearEditsButton.setTooltip(session.shownFillBar()
                                    ? tr("The fill goes back to the generated one")
                                    : tr("The section goes back to the groove computed from the motif"));
    newMotifButton.setVisible(onMotif);
    clearMotifButton.setVisible(onMotif);
    setPrimary(playGridButton, session.playTarget == "motif");
    // Disabled while the engine follows the host and the host is playing; both flags are atomics
    // read here.
    playGridButton.setEnabled(!(session.engine.followHost.load() && session.engine.hostPlaying.load()));
}

void SongTab::syncFromSession()
{
    guarded([this] {
        // A frozen section whose shown bar moved since the last refresh (for example playback
        // reaching the next bar) needs a full refresh to show that bar.
        if (session.selectedFrozenSection() != nullptr && session.shownFrozenBar() != lastFrozenBar)
            refresh();
        const auto playhead = session.songPlayhead();
        strip.showPlayhead(playhead);
        roll.showPlayhead(playhead);
        followPlayhead(playhead);
        // A stopped player has no playing step: no copy of the grid's pattern to find none.
        grid.setPlayingStep(session.engine.playState.load() != 0 ? session.playingStep() : std::nullopt);
    });
}

void SongTab::followPlayhead(std::optional<int> tick)
{
    std::optional<int> rx;
    // The roll follows only while visible.
    if (tick && rollViewport.isVisible())
        rx = rollX(*tick);
    std::optional<int> sx;
    // The strip follows only when visible and wider than its viewport, since otherwise it cannot
    // scroll.
    if (tick && stripViewport.isVisible() && strip.getWidth() > stripViewport.getViewWidth())
        if (const auto point = strip.blockAtTick(*tick))
            sx = static_cast<int>(point->x);
    // The roll keeps the playhead 80 px from the left and jumps within 160 px of the right edge;
    // the strip uses 40 and 80.
    follow(rollViewport, rx, rollFollow, 160, 80);
    follow(stripViewport, sx, stripFollow, 80, 40);
}

void SongTab::scrollToSection(int index)
{
    if (!session.rendered || index < 0 || index >= static_cast<int>(session.rendered->sections.size()))
        return;
    const int x = rollX(session.rendered->sections[static_cast<std::size_t>(index)].startTick);
    const int rollViewX = rollViewport.getViewPositionX();
    // With the view at 0 and 800 wide, a start at x = 780 lies past 760, so the view moves to 740,
    // putting the start 40 px from the left.
    if (x < rollViewX || x > rollViewX + rollViewport.getViewWidth() - 40)
        rollViewport.setViewPosition(std::max(0, x - 40), 0);

    const int vx = stripViewport.getViewPositionX();
    const int vw = stripViewport.getViewWidth();
    for (const BlockRect& block : strip.blockRects())
        if (block.index == index)
        {
            // A block left of the view is brought to 40 px from the left edge. A block running
            // past the right edge is moved so it ends 40 px short of it: with width 600 and a
            // block at 700 of width 100, the view moves to 240.
            if (static_cast<float>(vx) > block.x)
                stripViewport.setViewPosition(std::max(0, static_cast<int>(block.x) - 40), 0);
            else if (block.x + block.w > static_cast<float>(vx + vw))
                stripViewport.setViewPosition(static_cast<int>(block.x + block.w) - vw + 40, 0);
            // Only the first block with this index is used.
            break;
        }
}

void SongTab::setCustomRangeEnd(int tick)
{
    // Passes the tick straight to the session.
    session.setRangeEnd(tick);
}

} // namespace rv::ui
