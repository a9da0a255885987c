/*
 * Builds the main view: the undo, redo and History buttons, the About label, the header, the
 * knobs, the tabs, the output bar and the status line. It hooks the session's change and message
 * callbacks so that they reach the view on the message thread. File dialogs, message boxes and
 * questions are routed to helpers that draw inside the view. User actions and callbacks run
 * through guarded, which turns any exception into an "Error:" status line instead of letting it
 * escape. paint fills the window colour only where no panel covers it, then draws the panels.
 */
#include "ui/main/MainView.h"

#include "text/Translation.h"
#include "ui/main/FileCommands.h"
#include "ui/main/MainViewTabs.h"
#include "ui/main/StyleMenu.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"
#include "ui/views/NoteMapPanel.h"

namespace rv::ui {

// session points into plugin, so it relies on plugin being initialised first; the pointer stays
// valid as long as plugin does.
MainView::MainView(PluginParts parts, Look& lookAndFeel)
    : plugin(std::move(parts)), session(&plugin.session), look(lookAndFeel)
{
    addAndMakeVisible(menuBar);

    // Each button steps one action back or forward, through guarded.
    undoButton.onClick = [this] { guarded([this] { session->undo(1); }); };
    redoButton.onClick = [this] { guarded([this] { session->redo(1); }); };
    historyButton.setButtonText(tr("History") + juce::String::fromUTF8(" ▾"));
    historyButton.setTooltip(tr("Every action that can be undone: click one to go back to just before it"));
    historyButton.onClick = [this] { guarded([this] { historyMenu(); }); };
    addAndMakeVisible(undoButton);
    addAndMakeVisible(redoButton);
    addAndMakeVisible(historyButton);

    aboutLabel.getProperties().set("muted", true);
    aboutLabel.getProperties().set("size", 12.0);
    aboutLabel.setJustificationType(juce::Justification::centredRight);
    aboutLabel.setTooltip(tr("The version, the web site, and how to support Tembrio"));
    aboutLabel.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    aboutLabel.setText(tr("About · Support"), juce::dontSendNotification);
    addAndMakeVisible(aboutLabel);

    buildHeader();
    buildKnobs();
    buildTabs();
    buildOutBar();

    statusLabel.getProperties().set("muted", true);
    addAndMakeVisible(statusLabel);

    // These callbacks may come from any thread; onMessageSide brings them to the message thread.
    session->onChange = [this] { onMessageSide([this] { refreshState(); }); };
    session->onMessage = [this](const juce::String& text) { onMessageSide([this, text] { showStatus(text); }); };
    // Passes its arguments through to showFileChooser with fileChooser as the slot, so a new
    // dialog replaces the one in progress.
    fileDialog = [this](auto&&... dialog) { showFileChooser(fileChooser, *this, dialog...); };
    // Boxes inside the view, not windows of their own: the keys typed reach
    // them under every window manager.
    messageBox = [this](const juce::String& title, const juce::String& text) { showMessageBox(this, title, text); };
    askQuestion = [this](const juce::String& title, const juce::String& text, const juce::StringArray& buttons,
                         std::function<void(int)> onAnswer) {
        askInside(*this, title, text, buttons, std::move(onAnswer));
    };
    askText = [this](const juce::String& title, const juce::String& prompt, const juce::String& text,
                     const juce::String& okButton, std::function<void(const juce::String&)> onEntered) {
        askTextInside(*this, title, prompt, text, okButton, std::move(onEntered));
    };
    openFolder = openFolderInBrowser;

    setWantsKeyboardFocus(true);
    // With true, the view also hears the mouse events of all its children.
    addMouseListener(this, true);
    lastFolder = firstDialogFolder();

    // The refresh and the held notice are guarded separately, so an error in the refresh still
    // lets the notice show.
    guarded([this] { refreshState(); });
    // A state the host restored before the window opened, held as it came,
    // is told here: the status line of the restore had no window to show it.
    guarded([this] {
        if (const juce::String notice = session->heldStateNotice(); notice.isNotEmpty())
            showStatus(notice);
    });
    resumePolling();
}

MainView::~MainView()
{
    // A knob's step still waiting for its frame reaches the song.
    knobSteps.flush();
    pacer.rest();
    // Clearing the hooks stops the session from calling into the view while it is destroyed.
    session->onChange = nullptr;
    session->onMessage = nullptr;
    removeMouseListener(this);
    noteMapPanel.reset();
    dropTabs();
}

void MainView::paint(juce::Graphics& g)
{
    // Marks the paint so that a knob step waiting for it may run.
    knobSteps.painted();
    // The window colour goes only where no panel, of this view or of the Song
    // tab, paints over it wholly: at 200 % a fill of the whole view costs a
    // few milliseconds a frame.
    juce::RectangleList<int> covered;
    addWhollyCovered(covered, lcdPanel, "lcd_frame", 6.0f);
    addWhollyCovered(covered, knobPanel, "panel", 8.0f);
    addWhollyCovered(covered, outBar, "panel", 8.0f);
    // The Song tab reports its wholly painted rectangles in its own coordinates; they are offset
    // into this view's.
    if (songTab != nullptr && songTab->isShowing())
    {
        auto tab = songTab->whollyPainted();
        tab.offsetAll(getLocalPoint(songTab.get(), juce::Point<int>()));
        covered.add(tab);
    }
    juce::RectangleList<int> ground(getLocalBounds());
    // ground is the view's bounds minus every rectangle a panel paints over wholly.
    ground.subtract(covered);
    g.setColour(themeColour("window"));
    g.fillRectList(ground);

    fillRounded(g, lcdPanel.toFloat(), "lcd_frame", 6.0f);
    for (const auto& column : lcdColumns())
    {
        // Each LCD column gets a cell around its caption and field, 8 px wider and 3 px taller on
        // each side.
        const auto cell = column.caption->getBounds().getUnion(column.field->getBounds()).expanded(8, 3);
        fillRounded(g, cell.toFloat(), "lcd_bg", 3.0f);
    }
    fillRounded(g, knobPanel.toFloat(), "panel", 8.0f);
    fillRounded(g, complexityArea.toFloat(), "window", 5.0f);
    g.setColour(themeColour("border"));
    const auto outline = complexityArea.toFloat();
    // The half-pixel inset keeps the 1 px outline inside the area, and the max(0) keeps the size
    // from going negative in a tiny area.
    g.drawRoundedRectangle(outline.getX() + 0.5f, outline.getY() + 0.5f, std::max(0.0f, outline.getWidth() - 1.0f),
                           std::max(0.0f, outline.getHeight() - 1.0f), 5.0f, 1.0f);
    fillRounded(g, outBar.toFloat(), "panel", 8.0f);
}

void MainView::guarded(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        // The inner try swallows a failure while showing the error too, so nothing escapes
        // guarded.
        try
        {
            showStatus(trArgs("Error: {error}", {{"error", juce::String::fromUTF8(error.what())}}));
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            showStatus(trArgs("Error: {error}", {{"error", "unknown error"}}));
        }
        catch (...)
        {
        }
    }
}

std::function<void()> MainView::whileAlive(std::function<void()> action)
{
    // The returned action does nothing once the view is deleted; otherwise it runs through
    // guarded.
    return [safe = juce::Component::SafePointer<MainView>(this), action = std::move(action)] {
        if (auto* view = safe.getComponent())
            view->guarded(action);
    };
}

void MainView::showStatus(const juce::String& text)
{
    statusLabel.setText(text, juce::dontSendNotification);
}

MessageSink MainView::statusSink()
{
    // Captures this without a SafePointer, so the sink must not be called after the view is gone.
    return [this](const juce::String& text) { showStatus(text); };
}

void MainView::onMessageSide(std::function<void()> call)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    // Runs at once when there is no message manager or this thread holds its lock (the message
    // thread itself included); otherwise it is posted, and dropped if the view is deleted before
    // it runs.
    if (messages == nullptr || messages->currentThreadHasLockedMessageManager())
    {
        guarded(call);
        return;
    }
    juce::MessageManager::callAsync([view = juce::Component::SafePointer<MainView>(this), call = std::move(call)] {
        if (view != nullptr)
            view->guarded(call);
    });
}

} // namespace rv::ui
