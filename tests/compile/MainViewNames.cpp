// Built, never run: the names and types of the main view that the editor
// window installs and calls, and that the main view's own parts (header,
// controls, tabs, output bar, menus, popups and dialogs) are written against.
#include "NameChecks.h"

#include "player/Engine.h"
#include "session/Session.h"
#include "ui/main/MainView.h"
#include "ui/shell/Look.h"
#include "ui/views/NoteMapPanel.h"
#include "ui/views/SongTab.h"
#include "ui/views/StructureTab.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace rv::names;
using namespace rv::ui;
using juce::Label;
using juce::String;
using juce::TextButton;
using std::string;
using Area = juce::Rectangle<int>;

// What the main view is built on: the parts of the plug-in it is lent, and the
// editor's look.
static_assert(is<rv::Library&, decltype(PluginParts::library)>);
// decltype on a member names its declared type, so these reference members are checked as
// references; a struct holding references cannot be default-constructed and has no copy
// assignment, so a PluginParts is only ever built whole.
static_assert(is<rv::Engine&, decltype(PluginParts::engine)>);
// settings is the one pointer among the lent parts, the others being references.
static_assert(is<juce::PropertiesFile*, decltype(PluginParts::settings)>);
static_assert(is<rv::Session&, decltype(PluginParts::session)>);
static_assert(is<std::function<void()>, decltype(PluginParts::rescanLibrary)>);

// As a juce::MenuBarModel the view has to supply getMenuBarNames, getMenuForIndex and
// menuItemSelected, and as a juce::Timer it has to supply timerCallback; keepMenus and keepFrame
// hold those to JUCE's own signatures.
static_assert(std::derived_from<MainView, juce::Component>);
static_assert(std::derived_from<MainView, juce::MenuBarModel>);
static_assert(std::derived_from<MainView, juce::Timer>);

// The callbacks the editor installs.
static_assert(is<std::function<void(float)>, decltype(MainView::onScale)>);
static_assert(is<std::function<float()>, decltype(MainView::getScale)>);
static_assert(is<std::function<void()>, decltype(MainView::onToggleFillScreen)>);
static_assert(is<std::function<bool()>, decltype(MainView::isFillScreen)>);
static_assert(is<std::function<void()>, decltype(MainView::onUiChanged)>);
static_assert(is<std::function<void()>, decltype(MainView::onAbout)>);

// The view's parts, in the order they are built.
static_assert(is<PluginParts, decltype(MainView::plugin)>);
static_assert(is<rv::Session*, decltype(MainView::session)>);
// look is a reference, so the editor's Look must outlive the view.
static_assert(is<Look&, decltype(MainView::look)>);
static_assert(is<juce::MenuBarComponent, decltype(MainView::menuBar)>);
static_assert(is<IconButton, decltype(MainView::undoButton)>);
static_assert(is<IconButton, decltype(MainView::redoButton)>);
static_assert(is<TextButton, decltype(MainView::historyButton)>);
static_assert(is<Label, decltype(MainView::aboutLabel)>);
static_assert(is<Logo, decltype(MainView::logo)>);
static_assert(is<Label, decltype(MainView::styleCaption)>);
static_assert(is<Label, decltype(MainView::seedCaption)>);
static_assert(is<Label, decltype(MainView::tempoCaption)>);
static_assert(is<Label, decltype(MainView::drawCaption)>);
static_assert(is<Label, decltype(MainView::takeCaption)>);
static_assert(is<MenuBox, decltype(MainView::styleBox)>);
static_assert(is<StarButton, decltype(MainView::favouriteStar)>);
static_assert(is<LcdField, decltype(MainView::seedField)>);
static_assert(is<LcdField, decltype(MainView::tempoField)>);
static_assert(is<DiceButton, decltype(MainView::drawDice)>);
static_assert(is<TakeCounter, decltype(MainView::takeCounter)>);
static_assert(is<TextButton, decltype(MainView::newTakeButton)>);
static_assert(is<TextButton, decltype(MainView::keepTakeButton)>);
static_assert(is<IconButton, decltype(MainView::prevButton)>);
static_assert(is<IconButton, decltype(MainView::playButton)>);
static_assert(is<IconButton, decltype(MainView::stopButton)>);
static_assert(is<IconButton, decltype(MainView::nextButton)>);
static_assert(is<Label, decltype(MainView::hostLabel)>);
static_assert(is<TextButton, decltype(MainView::songRangeButton)>);
static_assert(is<TextButton, decltype(MainView::sectionRangeButton)>);
static_assert(is<TextButton, decltype(MainView::fillRangeButton)>);
static_assert(is<TextButton, decltype(MainView::loopButton)>);
static_assert(is<TextButton, decltype(MainView::withHostButton)>);
static_assert(is<Area, decltype(MainView::lcdPanel)>);
static_assert(is<Label, decltype(MainView::controlsCaption)>);
static_assert(is<Label, decltype(MainView::complexityCaption)>);
static_assert(is<Label, decltype(MainView::complexityHint)>);
static_assert(is<Label, decltype(MainView::complexityValue)>);
static_assert(is<Knob, decltype(MainView::complexityKnob)>);
// Each control cell sits behind a unique_ptr, so growing the vector moves only the pointers, and
// each cell's knob and labels keep their addresses while a JUCE parent refers to them as children.
static_assert(is<std::vector<std::unique_ptr<MainView::ControlCell>>, decltype(MainView::controlCells)>);
static_assert(is<string, decltype(MainView::ControlCell::key)>);
// A cell's knob is built on the heap apart from the cell, unlike the complexity knob, which the
// view holds by value.
static_assert(is<std::unique_ptr<Knob>, decltype(MainView::ControlCell::knob)>);
static_assert(is<Label, decltype(MainView::ControlCell::nameLabel)>);
static_assert(is<Label, decltype(MainView::ControlCell::valueLabel)>);
static_assert(is<TextButton, decltype(MainView::styleDefaultsButton)>);
static_assert(is<TextBox, decltype(MainView::helpBox)>);
static_assert(is<string, decltype(MainView::hoveredControl)>);
static_assert(is<Area, decltype(MainView::knobPanel)>);
static_assert(is<Area, decltype(MainView::complexityArea)>);
static_assert(is<juce::TabbedComponent, decltype(MainView::tabs)>);
static_assert(is<std::unique_ptr<SongTab>, decltype(MainView::songTab)>);
static_assert(is<std::unique_ptr<StructureTab>, decltype(MainView::structureTab)>);
static_assert(is<Label, decltype(MainView::midiOutCaption)>);
static_assert(is<Label, decltype(MainView::noteMapCaption)>);
static_assert(is<juce::ComboBox, decltype(MainView::noteMapBox)>);
static_assert(is<std::vector<string>, decltype(MainView::noteMapIds)>);
static_assert(is<TextButton, decltype(MainView::learnButton)>);
static_assert(is<DragZone, decltype(MainView::songZone)>);
static_assert(is<DragZone, decltype(MainView::sectionZone)>);
static_assert(is<DragZone, decltype(MainView::sectionsZone)>);
static_assert(is<Area, decltype(MainView::outBar)>);
static_assert(is<Label, decltype(MainView::statusLabel)>);
static_assert(is<std::unique_ptr<NoteMapPanel>, decltype(MainView::noteMapPanel)>);
// The system's file dialog, or the program's own where the desktop has none.
static_assert(is<FileDialogSlot, decltype(MainView::fileChooser)>);
// The system chooser is owned by a member of the view, so it stays alive after the call that opens
// it has returned.
static_assert(is<std::unique_ptr<juce::FileChooser>, decltype(FileDialogSlot::system)>);
static_assert(is<juce::File, decltype(MainView::lastFolder)>);
static_assert(is<string, decltype(MainView::transportSignature)>);
static_assert(is<bool, decltype(MainView::focusGrabbed)>);

void keepFrame()
{
    keepConstructor<MainView, PluginParts, Look&>();
    keepOwn<void (MainView::*)(juce::Graphics&)>(&MainView::paint);
    keepOwn<void (MainView::*)()>(&MainView::resized);
    // keyPressed returns bool as juce::Component's does, where true reports the key as used and
    // stops it being passed on.
    keepOwn<bool (MainView::*)(const juce::KeyPress&)>(&MainView::keyPressed);
    keepOwn<void (MainView::*)(const juce::MouseEvent&)>(&MainView::mouseDown);
    keepOwn<void (MainView::*)()>(&MainView::timerCallback);
}

// Building, refreshing and the note-map window.
void keepParts()
{
    keepOwn<void (MainView::*)()>(&MainView::buildHeader);
    keepOwn<void (MainView::*)()>(&MainView::buildKnobs);
    keepOwn<void (MainView::*)(const string&)>(&MainView::updateHelp);
    keepOwn<void (MainView::*)()>(&MainView::buildOutBar);
    keepOwn<void (MainView::*)()>(&MainView::openNoteMap);
    keepOwn<void (MainView::*)(const string&)>(&MainView::closeNoteMap);
    keepOwn<void (MainView::*)()>(&MainView::refreshState);
    keepOwn<void (MainView::*)()>(&MainView::updateTransport);
}

// The menu bar, the file commands, the style popup and the other popups.
void keepMenus()
{
    // These three match juce::MenuBarModel's pure virtual signatures; a drift in any parameter
    // would make the view's function a new overload rather than an override, and its pointer would
    // no longer convert to the type spelled here.
    keepOwn<juce::StringArray (MainView::*)()>(&MainView::getMenuBarNames);
    keepOwn<juce::PopupMenu (MainView::*)(int, const String&)>(&MainView::getMenuForIndex);
    // menuItemSelected's two ints come from JUCE in this order: the chosen item's id, then the
    // index of its top-level menu.
    keepOwn<void (MainView::*)(int, int)>(&MainView::menuItemSelected);
    keepOwn<bool (MainView::*)()>(&MainView::copyNote);
    keepOwn<bool (MainView::*)()>(&MainView::pasteNote);
    keepOwn<void (MainView::*)(const string&)>(&MainView::applyTheme);
    keepOwn<void (MainView::*)(const string&)>(&MainView::chooseLanguage);
    keepOwn<void (MainView::*)(const String&, const String&, bool, const juce::File&,
                               std::function<void(const juce::File&)>)>(&MainView::chooseFile);

    keepOwn<juce::PopupMenu (MainView::*)()>(&MainView::styleMenu);
    keepOwn<String (MainView::*)(const string&)>(&MainView::styleLabel);
    keepOwn<String (MainView::*)(const string&)>(&MainView::styleTempoRange);
    keepOwn<juce::PopupMenu::Item (MainView::*)(const string&, const String&, bool)>(&MainView::styleItem);
    // Session::LibraryMotif is a type nested in the session, so this signature ties the style
    // popup to the session's header as well.
    keepOwn<juce::PopupMenu::Item (MainView::*)(const rv::Session::LibraryMotif&)>(&MainView::libraryMotifItem);
    keepOwn<void (MainView::*)()>(&MainView::saveToLibrary);
    keepOwn<void (MainView::*)(const juce::File&, const String&)>(&MainView::confirmRemoveFromLibrary);

    // sectionMenu takes an optional point, where barsMenu and fillMenu take an int and a definite
    // point.
    keepOwn<void (MainView::*)(std::optional<juce::Point<int>>)>(&MainView::sectionMenu);
    keepOwn<void (MainView::*)(int, juce::Point<int>)>(&MainView::barsMenu);
    keepOwn<void (MainView::*)(int, juce::Point<int>)>(&MainView::fillMenu);
    keepOwn<void (MainView::*)()>(&MainView::historyMenu);
    keepOwn<void (MainView::*)()>(&MainView::takesMenu);
}

} // namespace

// main calls each keep function, so every address taken above sits in code that runs rather than
// in functions a compiler could warn about or drop as unused.
int main()
{
    keepFrame();
    keepParts();
    keepMenus();
    return 0;
}
