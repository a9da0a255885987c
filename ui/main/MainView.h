#pragma once

#include "session/Session.h"
#include "ui/main/FileCommands.h"
#include "ui/main/FramePacer.h"
#include "ui/main/KnobSteps.h"
#include "ui/shell/DragZone.h"
#include "ui/shell/IconButton.h"
#include "ui/shell/Knob.h"
#include "ui/shell/LcdField.h"
#include "ui/shell/Logo.h"
#include "ui/shell/MenuBox.h"
#include "ui/shell/TakeCounter.h"
#include "ui/shell/TextBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rv {
class Engine;
class Library;
} // namespace rv

namespace rv::ui {

class Look;
class NoteMapPanel;
class SongTab;
class StructureTab;

// What the main view and its views work with of the plug-in, lent by the
// editor for the view's whole life: the document store, the player, the
// settings file (theme, language and the Song tab's view are kept there), the
// session, and a new scan of the user folder into the store (for a note map
// just saved). The interface knows the plug-in through these alone.
struct PluginParts
{
    rv::Library& library;
    rv::Engine& engine;
    juce::PropertiesFile* settings;
    rv::Session& session;
    std::function<void()> rescanLibrary;
};

// The whole content of the editor window: menu bar, header, controls panel,
// the Song and Structure tabs, the output bar and the status line. It keeps no
// copy of the song: after every session change it shows the session again.
// Message thread only; the session's own callbacks may arrive from a host's
// state thread and are then posted here.
//
// The members are public so that the tests (and the editor) reach every
// widget as a user would.
class MainView : public juce::Component, public juce::MenuBarModel, public juce::Timer, public juce::ComponentListener
{
public:
    MainView(PluginParts plugin, Look& look);
    ~MainView() override;

    // --- set by the editor after construction ---------------------------------
    std::function<void(float)> onScale;
    std::function<float()> getScale;
    std::function<void()> onToggleFillScreen;
    std::function<bool()> isFillScreen;
    std::function<void()> onUiChanged;
    std::function<void()> onAbout;

    PluginParts plugin;
    rv::Session* session;
    Look& look;

    // --- top row --------------------------------------------------------------
    juce::MenuBarComponent menuBar{this};
    IconButton undoButton{"undo"};
    IconButton redoButton{"redo"};
    juce::TextButton historyButton;
    juce::Label aboutLabel;

    // --- header ---------------------------------------------------------------
    Logo logo;
    juce::Label styleCaption, seedCaption, tempoCaption, drawCaption, takeCaption;
    MenuBox styleBox;
    StarButton favouriteStar;
    LcdField seedField, tempoField;
    DiceButton drawDice;
    TakeCounter takeCounter;
    juce::TextButton newTakeButton, keepTakeButton;
    IconButton prevButton{"prev"};
    IconButton playButton{"play"};
    IconButton stopButton{"stop"};
    IconButton nextButton{"next"};
    juce::Label hostLabel;
    juce::TextButton songRangeButton, sectionRangeButton, fillRangeButton, loopButton, withHostButton;
    juce::Rectangle<int> lcdPanel;

    // --- controls panel ---------------------------------------------------------
    struct ControlCell
    {
        std::string key;
        std::unique_ptr<Knob> knob;
        juce::Label nameLabel;
        juce::Label valueLabel;
    };
    juce::Label controlsCaption, complexityCaption, complexityHint, complexityValue;
    Knob complexityKnob{58, "accent"};
    std::vector<std::unique_ptr<ControlCell>> controlCells;
    juce::TextButton styleDefaultsButton;
    TextBox helpBox;
    std::string hoveredControl;
    juce::Rectangle<int> knobPanel, complexityArea;
    // The knobs' steps, each a render of the song, at most one a frame: the
    // latest value of a drag wins and the window paints between renders.
    KnobSteps knobSteps;

    // --- tabs -------------------------------------------------------------------
    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtTop};
    std::unique_ptr<SongTab> songTab;
    std::unique_ptr<StructureTab> structureTab;

    // --- output bar and status line --------------------------------------------
    juce::Label midiOutCaption, noteMapCaption;
    juce::ComboBox noteMapBox;
    std::vector<std::string> noteMapIds;
    juce::TextButton learnButton;
    DragZone songZone{tr("Generate a song first")};
    DragZone sectionZone{tr("Select a section to drag it alone")};
    DragZone sectionsZone{tr("All sections")};
    juce::Rectangle<int> outBar;
    juce::Label statusLabel;

    // --- windows, dialogs and polling state -------------------------------------
    std::unique_ptr<NoteMapPanel> noteMapPanel;
    FileDialogSlot fileChooser;
    juce::File lastFolder;
    std::string transportSignature;
    bool focusGrabbed = false;
    // What the last layout was made from (layoutInputs), and the tabs whose
    // refresh waits until they are shown.
    std::string laidOutFrom;
    bool songTabStale = false;
    bool structureTabStale = false;

    // --- juce::Component ----------------------------------------------------------
    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void mouseDown(const juce::MouseEvent& e) override;

    // --- juce::MenuBarModel ---------------------------------------------------------
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;

    // --- juce::Timer: the poll's fallback, every 33 ms while awake and no frames come ----------
    void timerCallback() override;

    // --- construction -------------------------------------------------------------------
    void buildHeader();
    void buildKnobs();
    void buildTabs();
    // The tabs removed and deleted, the Structure tab first.
    void dropTabs();
    void buildOutBar();

    // --- layout ---------------------------------------------------------------------------
    void layoutTopRow(juce::Rectangle<int>& area);
    void layoutHeader(juce::Rectangle<int> header);
    void layoutControls();
    void layoutOutBar();
    // Everything the layout depends on besides the children's bounds: the
    // size, the measured texts, the knob style, the note-map window. A
    // refresh lays out again only when it changed.
    std::string layoutInputs() const;
    // The five LCD columns, left to right: caption and field of each.
    struct LcdColumn
    {
        juce::Component* caption;
        juce::Component* field;
    };
    std::vector<LcdColumn> lcdColumns();

    // --- header actions ----------------------------------------------------------------------
    void toggleFavourite();
    void commitSeed(const juce::String& text);
    void commitTempo(const juce::String& text);
    void wheelTempo(int step, bool shift);
    void stepTake(int delta);
    void toggleLoop();
    void toggleHostFollow();

    // --- controls panel -------------------------------------------------------------------------
    void changeControl(const std::string& key, int percent);
    void changeComplexity(int percent);
    // The end of a control's gesture: its last value rendered, then committed.
    void endControlGesture(const std::string& key);
    void endComplexityGesture();
    void showKnobsNow();
    void applyStyleDefaults();
    void updateHelp(const std::string& key);

    // --- output bar and the note-map window ----------------------------------------------------------
    void chooseNoteMap();
    juce::StringArray songFiles();
    juce::StringArray sectionFiles();
    juce::StringArray sectionsFiles();
    // A rendered song whose files could not be written: the temp folder named on the status line.
    void reportUnwritable();
    void openNoteMap();
    void closeNoteMap(const std::string& id);

    // --- refresh and polling ----------------------------------------------------------------------------
    // Everything shown, read again from the session.
    void refreshState();
    // The header's part of it: style, seed, tempo, draw, takes, history, range and transport.
    void refreshHeader();
    void refreshControls();
    void refreshOutBar();
    // The shown tab at once; the hidden one when it is shown again.
    void refreshTabs();
    // Every tick: the Song tab, when shown, follows the session's playhead and scrolling.
    void syncTabs();
    // A tab shown again catches up on the refreshes it missed.
    void componentVisibilityChanged(juce::Component& component) override;
    void updateTransport();
    // The transport's state in a few characters: a change runs the transport's refresh.
    std::string transportState() const;
    // Once the view shows: the keyboard focus, so that the shortcuts work without a first click.
    void grabFocusOnce();
    // The signature compared and, on a change, the transport and the Song tab refreshed.
    void followTransport();
    // True when the tick has nothing left to follow until the next command:
    // the view has the focus it takes once, the player is stopped with no
    // request waiting, the host cannot start it ("With host" off) and the poll
    // has written its last line about the play before. The poll then rests;
    // refreshState, which every command ends in, wakes it again.
    bool pollCanRest() const;
    // True once a followed host has stood still for hostStillMs, with the
    // player at rest and the focus taken: the poll then dozes, a watch of the
    // host every hostWatchMs instead of every frame, until the host starts,
    // the player moves or a command wakes it. Hosts often stop and start
    // again at once, so the poll waits a moment before it dozes.
    bool pollCanDoze();
    static constexpr double hostStillMs = 1000.0;
    static constexpr int hostWatchMs = 200;
    std::optional<double> hostStillSince;
    void resumePolling();
    // What changes without a command, read again: the host's transport, the
    // player, the playhead and the Song tab's scrolling. Every 33 ms while
    // anything of it can change.
    void poll();
    static constexpr int pollPeriodMs = 33;
    // The engine's follow-host flag set and the host giving a tempo: the tempo field shows it, read-only.
    bool hostTempoInForce() const;
    // The engine's follow-host flag set and the host rolling: Play, Stop and Space only say so.
    bool hostHasControl() const;

    // --- menus ---------------------------------------------------------------------------------------------
    juce::PopupMenu fileMenu();
    juce::PopupMenu editMenu();
    juce::PopupMenu viewMenu();
    juce::PopupMenu listenMenu();
    bool copyNote();
    bool pasteNote();
    void applyTheme(const std::string& id);
    void chooseLanguage(const std::string& code);

    // --- dialogs ------------------------------------------------------------------------------------------------------
    // Replaceable, so that the tests answer them; the real ones are set by the
    // constructor. Each calls back at most once, after it closed, and not at all
    // on a cancel (a question's answer is the index of the button pressed).
    std::function<void(const juce::String& title, const juce::String& patterns, bool save, const juce::File& start,
                       std::function<void(const juce::File&)> onChosen)>
        fileDialog;
    std::function<void(const juce::String& title, const juce::String& text, const juce::StringArray& buttons,
                       std::function<void(int)> onAnswer)>
        askQuestion;
    // The name and length dialogs: a title, a prompt, a starting text and the
    // text of the button that confirms it.
    std::function<void(const juce::String& title, const juce::String& prompt, const juce::String& text,
                       const juce::String& okButton, std::function<void(const juce::String&)> onEntered)>
        askText;
    std::function<void(const juce::File&)> openFolder;
    // The box that reports a failed file command: a warning inside this view.
    std::function<void(const juce::String& title, const juce::String& text)> messageBox;

    // --- file commands ------------------------------------------------------------------------------------------------
    void chooseFile(const juce::String& title, const juce::String& patterns, bool save, const juce::File& start,
                    std::function<void(const juce::File&)> onChosen);
    void openProject();
    void saveProject(const juce::String& title);
    void loadMotif();
    void saveMotif(const juce::String& title);
    void importMotifMidi();
    void loadStructure();
    void saveStructure(const juce::String& title);
    void saveMidiAs();
    void freezeWithMidiFile(int section);

    // --- style menu and motif library ------------------------------------------------------------------------------
    juce::PopupMenu styleMenu();
    juce::String styleLabel(const std::string& key);
    juce::String styleTempoRange(const std::string& key);
    juce::PopupMenu::Item styleItem(const std::string& key, const juce::String& label, bool ticked);
    juce::PopupMenu::Item libraryMotifItem(const rv::Session::LibraryMotif& entry);
    void saveToLibrary();
    void confirmRemoveFromLibrary(const juce::File& file, const juce::String& name);

    // --- section, length and fill popups ------------------------------------------------------------------------------
    void sectionMenu(std::optional<juce::Point<int>> position);
    void barsMenu(int section, juce::Point<int> position);
    void fillMenu(int section, juce::Point<int> position);
    juce::PopupMenu sectionPopup();
    juce::PopupMenu barsPopup(int section);
    juce::PopupMenu fillPopup(int section);
    void lengthDialog(int section);

    // --- history and takes popups ----------------------------------------------------------------------------------------
    void historyMenu();
    void takesMenu();
    juce::PopupMenu historyPopup();
    juce::PopupMenu takesPopup();

    // --- the guard ------------------------------------------------------------------------------------------------------------
    // An action for a menu item or a dialog's answer, both of which run after
    // they closed (maybe after the host closed the editor): it runs through
    // the guard, and not at all once the view is gone.
    std::function<void()> whileAlive(std::function<void()> action);
    // Runs call; an exception from it is shown as "Error: {error}" on the
    // status line instead of leaving into JUCE or the host. Every callback,
    // posted call, the timer and the refresh go through it.
    void guarded(const std::function<void()>& call);
    // The status line, on the message thread (or under its lock).
    void showStatus(const juce::String& text);
    // What the widgets and the session report go to the status line.
    MessageSink statusSink();

    // Runs the poll on the window's frames, which wake the message thread
    // anyway; on the view's timer while there are none. Declared last, so
    // that it lets go of the frames before anything the poll reads goes.
    FramePacer pacer{*this, *this, pollPeriodMs, [this] { poll(); }};

private:
    // Runs call now on the message thread or under its lock, else posts it
    // there for as long as the view lives: a host may restore its state on a
    // thread of its own, and that ends in the session's callbacks.
    void onMessageSide(std::function<void()> call);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainView)
};

} // namespace rv::ui
