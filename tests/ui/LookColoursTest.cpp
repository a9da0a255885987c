/*
 * Checks that rv::ui::Look passes theme colours on to JUCE's colour ids, so that JUCE components
 * the look does not paint itself pick them up. It also checks that an empty theme leaves
 * LookAndFeel_V4's own colours in place. A Look takes the current theme's colours when it is
 * constructed. A later theme change reaches an existing look only after applyThemeColours is
 * called, so the theme must be set before the look is built.
 */
#include "support/UiTestSupport.h"
#include "ui/shell/Look.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

namespace {

using rv::ui::themeColour;

// The parts of JUCE's components that the look does not draw itself
// (alert windows, list boxes, the caret, selections) follow the theme through
// JUCE's colour ids.
TEST(LookColours, ThemeColoursReachJuceColourIds)
{
    rv::test::useTheme();
    // Each pair maps a JUCE colour id to the theme colour name it must take.
    const std::pair<int, const char*> mapping[] = {
        {juce::ResizableWindow::backgroundColourId, "window"},
        {juce::TextButton::buttonColourId, "raised"},
        {juce::TextButton::textColourOffId, "text"},
        {juce::TextButton::textColourOnId, "window"},
        {juce::ComboBox::backgroundColourId, "raised"},
        {juce::ComboBox::textColourId, "text"},
        {juce::ComboBox::outlineColourId, "border"},
        {juce::ComboBox::arrowColourId, "muted"},
        {juce::PopupMenu::backgroundColourId, "panel"},
        {juce::PopupMenu::textColourId, "text"},
        {juce::PopupMenu::highlightedBackgroundColourId, "accent"},
        {juce::PopupMenu::highlightedTextColourId, "on_accent"},
        {juce::TextEditor::backgroundColourId, "raised"},
        {juce::TextEditor::textColourId, "text"},
        {juce::TextEditor::outlineColourId, "border"},
        {juce::TextEditor::focusedOutlineColourId, "accent"},
        {juce::CaretComponent::caretColourId, "text"},
        {juce::Label::textColourId, "text"},
        {juce::ScrollBar::thumbColourId, "border"},
        {juce::TooltipWindow::backgroundColourId, "panel"},
        {juce::TooltipWindow::textColourId, "text"},
        {juce::TooltipWindow::outlineColourId, "border"},
        {juce::ListBox::backgroundColourId, "panel"},
        {juce::ToggleButton::textColourId, "text"},
        {juce::ToggleButton::tickColourId, "accent"},
        {juce::AlertWindow::backgroundColourId, "panel"},
        {juce::AlertWindow::textColourId, "text"},
        {juce::AlertWindow::outlineColourId, "border"},
        {juce::DocumentWindow::textColourId, "text"},
    };
    rv::ui::Look look;
    for (const auto& [id, name] : mapping)
        EXPECT_EQ(rv::test::hex(look.findColour(id)), rv::test::hex(themeColour(name))) << name;
    // The text selection highlight is the one derived entry: accent at alpha 0x78, which is 120 of
    // 255, rather than a plain theme colour.
    EXPECT_EQ(look.findColour(juce::TextEditor::highlightColourId).getARGB(),
              themeColour("accent").withAlpha(juce::uint8(0x78)).getARGB());
}

TEST(LookColours, AnEmptyThemeLeavesJucesColours)
{
    // A default-constructed Theme stands for a theme with no colours.
    rv::ui::setCurrentTheme(rv::ui::Theme{});
    rv::ui::Look look;
    const juce::LookAndFeel_V4 plain;
    EXPECT_EQ(look.findColour(juce::PopupMenu::backgroundColourId),
              plain.findColour(juce::PopupMenu::backgroundColourId));

    // A later theme change reaches an existing look when it is applied again.
    rv::test::useTheme();
    // The theme has changed, but this look was built before the change and still holds its old
    // colour.
    EXPECT_NE(look.findColour(juce::PopupMenu::backgroundColourId), themeColour("panel"));
    look.applyThemeColours();
    EXPECT_EQ(look.findColour(juce::PopupMenu::backgroundColourId), themeColour("panel"));
}

} // namespace
