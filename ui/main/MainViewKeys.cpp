// The program's keyboard shortcuts, the note clipboard they share with the
// Edit menu, and the presses that take the keyboard focus back.
#include "ui/main/MainView.h"

#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/EditableField.h"
#include "ui/views/SongTab.h"
#include "ui/views/StepGrid.h"

namespace rv::ui {
namespace {

bool anyModifier(const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
}

// With Ctrl held, JUCE on Linux may report a letter in either case.
juce::juce_wchar upperKey(const juce::KeyPress& key)
{
    return juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode()));
}

// The first tab, the Song tab, is the one shown.
bool songTabCurrent(const MainView& view)
{
    return view.songTab != nullptr && view.tabs.getCurrentContentComponent() == view.songTab.get();
}

// The key table: the first row that matches decides. Keys that do nothing
// here return false and go on to the host.
bool useKey(MainView& view, const juce::KeyPress& key)
{
    auto& session = *view.session;
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    if (!anyModifier(mods))
    {
        if (code == juce::KeyPress::spaceKey)
        {
            session.togglePlay();
            return true;
        }
        if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
            return songTabCurrent(view) && view.songTab->grid.deleteHit();
        if (code == juce::KeyPress::F11Key && view.onToggleFillScreen)
        {
            view.onToggleFillScreen();
            return true;
        }
        return false;
    }
    // Alt held together with Ctrl does not matter.
    if (!mods.isCtrlDown())
        return false;

    const bool shift = mods.isShiftDown();
    switch (upperKey(key))
    {
    case 'Z':
        if (shift)
            session.redo(1);
        else
            session.undo(1);
        return true;
    case 'Y': session.redo(1); return true;
    case 'B': session.keepTake(false); return true;
    case 'C': return !shift && songTabCurrent(view) && view.copyNote();
    case 'X': return !shift && songTabCurrent(view) && view.songTab->grid.cutHit();
    case 'V': return !shift && songTabCurrent(view) && view.pasteNote();
    case '0':
        if (!view.onScale)
            return false;
        view.onScale(1.0f);
        return true;
    default: return false;
    }
}

} // namespace

bool MainView::keyPressed(const juce::KeyPress& key)
{
    // A key acts on the song as the knobs left it: an undo takes back the
    // last value of a drag, not a step before it.
    knobSteps.flush();
    bool used = false;
    guarded([this, &key, &used] { used = useKey(*this, key); });
    return used;
}

void MainView::mouseDown(const juce::MouseEvent& e)
{
    guarded([this, &e] {
        // A press in a box or dialog over the view leaves the keys to it, a
        // press in a text field leaves the focus there.
        if (isCurrentlyBlockedByAnotherModalComponent())
            return;
        for (auto* c = e.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
            if (dynamic_cast<juce::TextEditor*>(c) != nullptr || dynamic_cast<EditableField*>(c) != nullptr)
                return;
        // A field that had the focus commits its text on losing it.
        grabKeyboardFocus();
        if (e.eventComponent == &aboutLabel && onAbout)
            onAbout();
    });
}

bool MainView::copyNote()
{
    auto& grid = songTab->grid;
    if (!grid.copyHit())
        return false;
    if (const auto cell = grid.selectedCell())
        showStatus(trArgs("Note copied ({lane}, step {step}): Ctrl+V pastes it on the cell under the mouse, in "
                          "any motif or section",
                          {{"lane", laneDisplayName(cell->first)}, {"step", juce::String(cell->second + 1)}}));
    return true;
}

bool MainView::pasteNote()
{
    if (songTab->grid.pasteHit(std::nullopt))
        return true;
    if (!noteClipboard)
        showStatus(tr("No note copied yet: select one in the grid, then Ctrl+C"));
    // A full clipboard that could not be pasted (a frozen section) still used the key.
    return noteClipboard.has_value();
}

} // namespace rv::ui
