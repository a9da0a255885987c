// Built, never run: the names and types of the interface's foundation that
// the editor, the main view and the views use: themes and fonts, the look and
// its style properties, the About panel, the widgets and the boxes inside the
// window.
#include "NameChecks.h"

#include "model/Library.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/DragZone.h"
#include "ui/shell/EditableField.h"
#include "ui/shell/Fonts.h"
#include "ui/shell/IconButton.h"
#include "ui/shell/Knob.h"
#include "ui/shell/LcdField.h"
#include "ui/shell/Logo.h"
#include "ui/shell/Look.h"
#include "ui/shell/MenuBox.h"
#include "ui/shell/Style.h"
#include "ui/shell/TakeCounter.h"
#include "ui/shell/TextBox.h"
#include "ui/shell/Theme.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace rv::names;
using namespace rv::ui;
using std::string;
using juce::Graphics;
using juce::MouseEvent;
using juce::String;

// Colour themes and fonts.
static_assert(is<string, decltype(Theme::name)>);
static_assert(is<string, decltype(Theme::label)>);
// Colours are kept in a map keyed by std::string name.
static_assert(is<std::map<string, juce::Colour>, decltype(Theme::colours)>);
static_assert(is<string, decltype(Theme::controls)>);
static_assert(is<string, decltype(Theme::cells)>);
static_assert(is<string, decltype(Theme::uiFamily)>);
static_assert(is<string, decltype(Theme::monoFamily)>);
static_assert(is<bool, decltype(Theme::uppercaseLabels)>);
// stepGroups and sectionColours are ordered std::vector lists of colours, not name-keyed maps.
static_assert(is<std::vector<juce::Colour>, decltype(Theme::stepGroups)>);
static_assert(is<std::vector<juce::Colour>, decltype(Theme::sectionColours)>);
// std::copyable needs copy and move construction, assignment and swapping, which loadTheme's
// return by value and setCurrentTheme's Theme&& both rely on.
static_assert(std::copyable<Theme>);
// uiFont is called here with a single float on a const Theme, while keepThemes holds the (float,
// int) form. Both compile only if the int has a default value or a one-argument overload exists.
static_assert(is<juce::Font, decltype(a<const Theme>().uiFont(13.0f))>);

// Each address is taken with its full type written out, so a changed parameter, return type or
// const qualifier stops the build. Taking an address also needs the definition when the program
// links.
void keepThemes()
{
    keepOwn<juce::Colour (Theme::*)(const string&) const>(&Theme::colour);
    // The alpha is a juce::uint8, so its range is 0 to 255.
    keepOwn<juce::Colour (Theme::*)(const string&, juce::uint8) const>(&Theme::colourWithAlpha);
    keepOwn<juce::Font (Theme::*)(float, int) const>(&Theme::uiFont);
    // monoFont takes only a size, with no int parameter in the form kept here.
    keepOwn<juce::Font (Theme::*)(float) const>(&Theme::monoFont);
    // loadTheme takes the library and a name and returns a Theme by value, and listThemes returns
    // the names as std::string values.
    keep<Theme (*)(const rv::Library&, const string&)>(&loadTheme);
    keep<std::vector<string> (*)(const rv::Library&)>(&listThemes);
    // currentTheme hands out a non-const reference, so callers can change the current theme in
    // place.
    keep<Theme& (*)()>(&currentTheme);
    // The parameter is an rvalue reference, so callers pass a temporary or std::move an existing
    // Theme.
    keep<void (*)(Theme &&)>(&setCurrentTheme);
    keep<juce::Colour (*)(const string&)>(&parseHexColour);
    keep<juce::Font (*)(const string&, const char*, float, int)>(&makeFont);
}

// The look: JUCE's components drawn in the theme, and the style properties it reads.
static_assert(std::derived_from<Look, juce::LookAndFeel_V4>);

// The parameter lists below follow JUCE's LookAndFeel methods of the same names, including the
// order of their bool flags.
void keepLook()
{
    // Look is built with no arguments.
    keepConstructor<Look>();
    keepOwn<void (Look::*)()>(&Look::applyThemeColours);
    // The bool after the four ints is the vertical flag. The next two ints are the thumb's start
    // and size, and the last two bools are mouse-over and mouse-down, in JUCE's order.
    keepOwn<void (Look::*)(Graphics&, juce::ScrollBar&, int, int, int, int, bool, int, int, bool, bool)>(
        &Look::drawScrollbar);
    keepOwn<int (Look::*)()>(&Look::getDefaultScrollbarWidth);
    // The background colour comes by const reference, followed by the highlighted flag and then
    // the down flag.
    keepOwn<void (Look::*)(Graphics&, juce::Button&, const juce::Colour&, bool, bool)>(&Look::drawButtonBackground);
    keepOwn<juce::Font (Look::*)(juce::TextButton&, int)>(&Look::getTextButtonFont);
    keepOwn<void (Look::*)(Graphics&, juce::TextButton&, bool, bool)>(&Look::drawButtonText);
    keepOwn<void (Look::*)(Graphics&, juce::ToggleButton&, bool, bool)>(&Look::drawToggleButton);
    keepOwn<void (Look::*)(Graphics&, int, int, juce::TextEditor&)>(&Look::fillTextEditorBackground);
    keepOwn<void (Look::*)(Graphics&, int, int, juce::TextEditor&)>(&Look::drawTextEditorOutline);
    keepOwn<void (Look::*)(Graphics&, int, int)>(&Look::drawPopupMenuBackground);
    // In JUCE's order, the five bools are separator, active, highlighted, ticked and has-submenu.
    // They are followed by the text, the shortcut text, an icon pointer and a text colour pointer.
    keepOwn<void (Look::*)(Graphics&, const juce::Rectangle<int>&, bool, bool, bool, bool, bool, const String&,
                           const String&, const juce::Drawable*, const juce::Colour*)>(&Look::drawPopupMenuItem);
    keepOwn<juce::Font (Look::*)()>(&Look::getPopupMenuFont);
    keepOwn<void (Look::*)(Graphics&, int, int, bool, juce::MenuBarComponent&)>(&Look::drawMenuBarBackground);
    keepOwn<juce::Font (Look::*)(juce::MenuBarComponent&, int, const String&)>(&Look::getMenuBarFont);
    keepOwn<void (Look::*)(Graphics&, int, int, int, const String&, bool, bool, bool, juce::MenuBarComponent&)>(
        &Look::drawMenuBarItem);
    // The ints are the width and height, then the button's x, y, width and height, with the
    // button-down flag placed between the two groups.
    keepOwn<void (Look::*)(Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)>(&Look::drawComboBox);
    keepOwn<juce::Font (Look::*)(juce::ComboBox&)>(&Look::getComboBoxFont);
    keepOwn<void (Look::*)(juce::ComboBox&, juce::Label&)>(&Look::positionComboBoxText);
    keepOwn<void (Look::*)(Graphics&, juce::Label&)>(&Look::drawLabel);
    keepOwn<juce::Font (Look::*)(juce::Label&)>(&Look::getLabelFont);
    // The result is placed from the tip text, a screen point and the parent area.
    keepOwn<juce::Rectangle<int> (Look::*)(const String&, juce::Point<int>, juce::Rectangle<int>)>(
        &Look::getTooltipBounds);
    keepOwn<void (Look::*)(Graphics&, const String&, int, int)>(&Look::drawTooltip);
    keepOwn<int (Look::*)(juce::TabBarButton&, int)>(&Look::getTabButtonBestWidth);
    keepOwn<void (Look::*)(juce::TabBarButton&, Graphics&, bool, bool)>(&Look::drawTabButton);
    keepOwn<void (Look::*)(juce::TabbedButtonBar&, Graphics&)>(&Look::drawTabbedButtonBarBackground);
    keepOwn<void (Look::*)(juce::TabbedButtonBar&, Graphics&, int, int)>(&Look::drawTabAreaBehindFrontButton);

    // These style helpers are free functions rather than members of Look. setPrimary takes a bool,
    // and setKeep takes only the component.
    keep<bool (*)(const juce::Component&, const char*)>(&styleFlag);
    keep<String (*)(const juce::Button&)>(&segmentOf);
    keep<void (*)(juce::Component&, const char*)>(&setSegment);
    keep<void (*)(juce::Component&, bool)>(&setPrimary);
    keep<void (*)(juce::Component&)>(&setKeep);
    keep<String (*)(const String&)>(&upperCase);
    keep<String (*)(const String&)>(&upperIfTheme);
    keep<void (*)(Graphics&, juce::Rectangle<float>, const char*, float)>(&fillRounded);
    keep<void (*)(juce::Label&, float, float)>(&fitLabelFont);
}

// The About panel and its addresses.
static_assert(std::derived_from<AboutPanel, juce::Component>);
static_assert(is<std::function<void()>, decltype(AboutPanel::onClose)>);

void keepAbout()
{
    keepConstructor<AboutPanel>();
    // In JUCE, returning true from keyPressed marks the key as used, so it goes no further.
    keepOwn<bool (AboutPanel::*)(const juce::KeyPress&)>(&AboutPanel::keyPressed);
    keepOwn<void (AboutPanel::*)(Graphics&)>(&AboutPanel::paint);
    keepOwn<void (AboutPanel::*)()>(&AboutPanel::resized);
    keep<String (*)()>(&supportPageUrl);
    keep<String (*)()>(&webSiteUrl);
}

// The knob.
static_assert(std::derived_from<Knob, juce::Component>);
// SettableTooltipClient is JUCE's base that supplies setTooltip, so the knob takes tooltips the
// same way JUCE's own widgets do.
static_assert(std::derived_from<Knob, juce::SettableTooltipClient>);
// The knob reports through onChange as an int, the same type as value and dragStartValue.
static_assert(is<std::function<void(int)>, decltype(Knob::onChange)>);
static_assert(is<std::function<void()>, decltype(Knob::onGestureEnd)>);
static_assert(is<std::function<void(bool)>, decltype(Knob::onHover)>);
static_assert(is<int, decltype(Knob::value)>);
static_assert(is<int, decltype(Knob::dragStartValue)>);
static_assert(is<int, decltype(Knob::size)>);
static_assert(is<const char*, decltype(Knob::colourName)>);
// The deadline is an unsigned 32-bit count.
static_assert(is<std::uint32_t, decltype(Knob::gestureDeadline)>);

void keepKnob()
{
    // The constructor takes an int and then a C string, in that order.
    keepConstructor<Knob, int, const char*>();
    keepOwn<void (Knob::*)(int, bool)>(&Knob::setValue);
    keepOwn<int (Knob::*)() const>(&Knob::preferredWidth);
    keepOwn<int (Knob::*)() const>(&Knob::preferredHeight);
    keepOwn<void (Knob::*)(const MouseEvent&)>(&Knob::mouseEnter);
    keepOwn<void (Knob::*)(const MouseEvent&)>(&Knob::mouseExit);
    keepOwn<void (Knob::*)(const MouseEvent&)>(&Knob::mouseDown);
    keepOwn<void (Knob::*)(const MouseEvent&)>(&Knob::mouseDrag);
    keepOwn<void (Knob::*)(const MouseEvent&)>(&Knob::mouseUp);
    // The wheel handler receives JUCE's MouseWheelDetails along with the event.
    keepOwn<void (Knob::*)(const MouseEvent&, const juce::MouseWheelDetails&)>(&Knob::mouseWheelMove);
    keepOwn<void (Knob::*)(Graphics&)>(&Knob::paint);
}

// The LCD field and the edit keys. The field is a text editor only while it
// is edited; at rest it paints its text itself.
static_assert(std::derived_from<LcdField, juce::Component>);
static_assert(std::derived_from<LcdField, juce::SettableTooltipClient>);
static_assert(is<std::function<void(const String&)>, decltype(LcdField::onCommit)>);
static_assert(is<std::function<void(int, bool)>, decltype(LcdField::onWheel)>);
static_assert(is<String, decltype(a<LcdField>().getText())>);

// The text a field had when it gained the focus, which its kind reads.
struct LcdFieldKind : LcdField
{
    // This is checked from a derived struct because a derived class may name a protected member.
    // The check passes whether textAtFocus is public or protected, and fails if it is private,
    // renamed or retyped.
    static_assert(is<String, decltype(LcdFieldKind::textAtFocus)>);
};

void keepLcdField()
{
    keepConstructor<LcdField>();
    keepOwn<void (LcdField::*)(const MouseEvent&, const juce::MouseWheelDetails&)>(&LcdField::mouseWheelMove);
    // focusGained takes JUCE's FocusChangeType, the same parameter as Component::focusGained.
    keep<void (LcdField::*)(juce::Component::FocusChangeType)>(&LcdField::focusGained);
    // releaseFocusForUndoKeys is a free function that takes the text editor, the key and a String,
    // and returns a bool.
    keep<bool (*)(juce::TextEditor&, const juce::KeyPress&, const String&)>(&releaseFocusForUndoKeys);
    keep<void (*)(LcdField&, const String&)>(&styleAsLcd);
}

// Icon, star and dice buttons; each paints its own face.
static_assert(std::derived_from<IconButton, juce::Button>);
static_assert(std::derived_from<StarButton, juce::Button>);
static_assert(std::derived_from<DiceButton, juce::Button>);
static_assert(is<bool, decltype(IconButton::accent)>);
static_assert(is<const char*, decltype(IconButton::iconName)>);

using PaintButton = void(Graphics&, bool, bool);
// juce::Button declares paintButton protected, so each face struct derives from its button in
// order to be allowed to name it. The pointer has the shared PaintButton signature on the button's
// own member type.
struct IconFace : IconButton
{
    static void keepPaint() { keepOwn<PaintButton IconButton::*>(&IconFace::paintButton); }
};
struct StarFace : StarButton
{
    static void keepPaint() { keepOwn<PaintButton StarButton::*>(&StarFace::paintButton); }
};
struct DiceFace : DiceButton
{
    static void keepPaint() { keepOwn<PaintButton DiceButton::*>(&DiceFace::paintButton); }
};

void keepButtons()
{
    // IconButton is built from a C string, while StarButton and DiceButton take no arguments.
    keepConstructor<IconButton, const char*>();
    keepConstructor<StarButton>();
    keepConstructor<DiceButton>();
    IconFace::keepPaint();
    StarFace::keepPaint();
    DiceFace::keepPaint();
}

// The take counter and the menu box.
static_assert(std::derived_from<TakeCounter, juce::Component>);
static_assert(std::derived_from<TakeCounter, juce::SettableTooltipClient>);
static_assert(is<std::function<void(int)>, decltype(TakeCounter::onStep)>);
static_assert(is<std::function<void()>, decltype(TakeCounter::onOpen)>);
// current can be empty, but count cannot.
static_assert(is<std::optional<int>, decltype(TakeCounter::current)>);
static_assert(is<int, decltype(TakeCounter::count)>);
// hoverZone is a signed 8-bit value, so it holds numbers from -128 to 127.
static_assert(is<std::int8_t, decltype(TakeCounter::hoverZone)>);
static_assert(std::derived_from<MenuBox, juce::ComboBox>);
// MenuBox derives from juce::ComboBox and gets its menu from getMenu, which returns a
// juce::PopupMenu by value on each call.
static_assert(is<std::function<juce::PopupMenu()>, decltype(MenuBox::getMenu)>);

void keepTakesAndMenus()
{
    keepConstructor<TakeCounter>();
    // setTakes takes exactly the types of current and count.
    keepOwn<void (TakeCounter::*)(std::optional<int>, int)>(&TakeCounter::setTakes);
    keepConstructor<MenuBox>();
    // showPopup is the virtual method that juce::ComboBox calls to open its list.
    keepOwn<void (MenuBox::*)()>(&MenuBox::showPopup);
}

// The text box and the logo.
static_assert(std::derived_from<TextBox, juce::Component>);
static_assert(std::derived_from<Logo, juce::Component>);
static_assert(is<String, decltype(TextBox::text)>);
static_assert(is<bool, decltype(TextBox::framed)>);
// Both sizes are floats. Among the methods kept below, fitFontSize is const and returns a float,
// and textHeight takes two floats.
static_assert(is<float, decltype(TextBox::fontSize)>);
static_assert(is<float, decltype(TextBox::minFontSize)>);
static_assert(is<const char*, decltype(TextBox::colourName)>);

void keepTextBox()
{
    keepConstructor<TextBox>();
    keepOwn<void (TextBox::*)(const String&)>(&TextBox::setText);
    keepOwn<void (TextBox::*)(float)>(&TextBox::setFontSize);
    keepOwn<void (TextBox::*)(const char*)>(&TextBox::setColourName);
    keepOwn<float (TextBox::*)() const>(&TextBox::fitFontSize);
    keepOwn<float (TextBox::*)(float, float) const>(&TextBox::textHeight);
    // layoutText returns a juce::AttributedString by value for a given float, and it is const.
    keepOwn<juce::AttributedString (TextBox::*)(float) const>(&TextBox::layoutText);
    keepOwn<void (TextBox::*)(Graphics&)>(&TextBox::paint);
    keepConstructor<Logo>();
    keepOwn<void (Logo::*)(Graphics&)>(&Logo::paint);
}

// The drag zone.
static_assert(std::derived_from<DragZone, juce::Component>);
static_assert(std::derived_from<DragZone, juce::SettableTooltipClient>);
// The files come back as a juce::StringArray when the function is called.
static_assert(is<std::function<juce::StringArray()>, decltype(DragZone::getFiles)>);
static_assert(is<String, decltype(DragZone::label)>);
static_assert(is<String, decltype(DragZone::text)>);
static_assert(is<bool, decltype(DragZone::enabled)>);
static_assert(is<bool, decltype(DragZone::dragging)>);

void keepDragZone()
{
    // DragZone is made from a juce::String taken by value, and setText takes a String and a bool.
    keepConstructor<DragZone, String>();
    keepOwn<void (DragZone::*)(const String&, bool)>(&DragZone::setText);
    keepOwn<void (DragZone::*)(const MouseEvent&)>(&DragZone::mouseEnter);
    keepOwn<void (DragZone::*)(const MouseEvent&)>(&DragZone::mouseExit);
    keepOwn<void (DragZone::*)(const MouseEvent&)>(&DragZone::mouseDrag);
    keepOwn<void (DragZone::*)(Graphics&)>(&DragZone::paint);
    // The check takes only a String, not a juce::File.
    keep<bool (*)(const String&)>(&isImportableMidiFile);
}

// The warning box of a failed command, inside the window.
void keepBoxes()
{
    // The function takes a component pointer first, then two strings.
    keep<void (*)(juce::Component*, const String&, const String&)>(&showMessageBox);
}

} // namespace

// main gives the program an entry point so that it links. It calls each keep function once, which
// takes every address listed and so needs every definition, and then returns 0.
int main()
{
    keepThemes();
    keepLook();
    keepAbout();
    keepKnob();
    keepLcdField();
    keepButtons();
    keepTakesAndMenus();
    keepTextBox();
    keepDragZone();
    keepBoxes();
    return 0;
}
