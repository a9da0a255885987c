/*
 * Builds the motif popups and handles presses on the letters. A press first reaches mouseDown,
 * which records whether it was a right click and, for a made letter other than A, opens the remove
 * menu. The letter's onClick then ignores right presses; on a left click it shows the motif or
 * offers the add menu. Every item's action goes through menuAction, which checks that the tab
 * still exists and runs the action inside the guard. sectionMotifMenu offers the motifs for one
 * section, applying its motif to every unfrozen section with the same base name, and clearing its
 * edits.
 */
#include "ui/views/SongTab.h"

#include "text/Translation.h"
#include "ui/shell/ShortText.h"
#include "ui/views/SpanText.h"

namespace rv::ui {

namespace {

// A motif index as a section plays it: a missing motif counts as A.
int playedMotif(int motif, int motifCount)
{
    // With motifCount 2, a motif of 1 stays 1, while 2 or −1 becomes 0 (A).
    return motif < 0 || motif >= motifCount ? 0 : motif;
}

} // namespace

std::function<void()> SongTab::menuAction(std::function<void(SongTab&)> action)
{
    // The menu closes before its item runs: the tab may be gone by then.
    return [safe = juce::Component::SafePointer<SongTab>(this), action = std::move(action)] {
        // If the tab has been deleted, the action is dropped silently.
        if (SongTab* tab = safe.getComponent())
            tab->guarded([tab, &action] { action(*tab); });
    };
}

void SongTab::clickLetter(int i)
{
    // A right click is the remove menu's (or nothing), never a click.
    if (rightPressOnLetter)
        return;
    guarded([this, i] {
        // A letter whose motif isn't made yet opens the add menu instead. With one motif, B offers
        // to add one, while C's menu is empty and nothing opens.
        if (i >= session.motifCount())
        {
            const juce::PopupMenu menu = addMotifMenu(i);
            if (menu.getNumItems() > 0)
                showMenu(menu,
                         juce::PopupMenu::Options().withTargetComponent(letters[static_cast<std::size_t>(i)].get()));
            return;
        }
        session.showMotif(i);
    });
}

juce::PopupMenu SongTab::addMotifMenu(int i)
{
    juce::PopupMenu menu;
    // Only the next letter in line, and never a fourth motif, can be added.
    if (i != session.motifCount() || i >= 3)
        return menu;
    // true copies the current motif; false draws a new one from the style.
    menu.addItem(juce::PopupMenu::Item(trArgs("New motif: a copy of {letter}",
                                              {{"letter", motifLetter(session.currentMotif)}}))
                     .setAction(menuAction([](SongTab& tab) { tab.session.addMotif(true); })));
    menu.addItem(juce::PopupMenu::Item(tr("New motif: a new draw from the style")).setAction(menuAction([](SongTab& tab) {
        tab.session.addMotif(false);
    })));
    return menu;
}

juce::PopupMenu SongTab::motifMenu(int i)
{
    juce::PopupMenu menu;
    // Motif A (i = 0) can never be removed, and letters not yet made give no menu.
    if (i <= 0 || i >= session.motifCount())
        return menu;
    menu.addItem(juce::PopupMenu::Item(trArgs("Remove motif {letter} (its sections go back to A)",
                                              {{"letter", motifLetter(i)}}))
                     .setAction(menuAction([i](SongTab& tab) { tab.session.removeMotif(i); })));
    return menu;
}

void SongTab::mouseDown(const juce::MouseEvent& e)
{
    // Every press resets the flag, so a left press clears an earlier right one.
    rightPressOnLetter = e.mods.isRightButtonDown();
    if (!rightPressOnLetter)
        return;
    // Only a press on one of the letters opens a menu; a right press elsewhere on the tab only
    // sets the flag.
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (e.eventComponent == letters[i].get())
            guarded([this, i] {
                const juce::PopupMenu menu = motifMenu(static_cast<int>(i));
                if (menu.getNumItems() > 0)
                    showMenu(menu, juce::PopupMenu::Options().withTargetComponent(letters[i].get()));
            });
}

juce::PopupMenu SongTab::sectionMotifMenu(int index)
{
    juce::PopupMenu menu;
    const auto& sections = session.song.sections;
    if (index < 0 || index >= static_cast<int>(sections.size()))
        return menu;
    const Section& s = sections[static_cast<std::size_t>(index)];
    const int count = session.motifCount();
    const int m = playedMotif(s.motif, count);
    const juce::String name = quotedName(s.name);

    menu.addSectionHeader(trArgs("{name} is built on", {{"name", name}}));
    for (int j = 0; j < count; ++j)
        menu.addItem(juce::PopupMenu::Item(trArgs("Motif {letter}", {{"letter", motifLetter(j)}}))
                         .setTicked(j == m)
                         .setAction(menuAction([index, j](SongTab& tab) { tab.session.setSectionMotif(index, j); })));

    const std::string role = s.baseName();
    int others = 0;
    int changed = 0;
    // Example: three "Chorus" sections on motifs A, A and B, with the first selected, give others
    // 2 and changed 1, so the item is enabled. Frozen sections and the section itself are not
    // counted.
    for (std::size_t p = 0; p < sections.size(); ++p)
        if (static_cast<int>(p) != index && sections[p].baseName() == role && !sections[p].frozen)
        {
            ++others;
            changed += playedMotif(sections[p].motif, count) != m ? 1 : 0;
        }
    if (others > 0)
    {
        menu.addSeparator();
        menu.addItem(juce::PopupMenu::Item(trArgs("Every {role} on motif {letter}",
                                                  {{"role", quotedName(role)}, {"letter", motifLetter(m)}}))
                         .setEnabled(changed > 0)
                         .setAction(menuAction([index](SongTab& tab) { tab.session.applyMotifToRole(index); })));
    }
    if (!s.edits.empty())
    {
        menu.addSeparator();
        menu.addItem(juce::PopupMenu::Item(trArgs("Clear my edits: {name} plays its motif as it is", {{"name", name}}))
                         .setAction(menuAction([index](SongTab& tab) {
                             // clearEdits names no section, so the menu's section is selected
                             // first to be the one cleared.
                             tab.session.selectSection(index);
                             tab.session.clearEdits("groove");
                         })));
    }
    return menu;
}

} // namespace rv::ui
