// One picture per built-in theme of every small widget in each of its
// states, for a person to look at: <build>/review/widgets-<theme>.png.
#include "model/BuiltinDocuments.h"
#include "support/PictureChecks.h"
#include "support/UiTestSupport.h"
#include "text/DisplayNames.h"
#include "ui/shell/DragZone.h"
#include "ui/shell/IconButton.h"
#include "ui/shell/Knob.h"
#include "ui/shell/Logo.h"
#include "ui/shell/TakeCounter.h"
#include "ui/shell/TextBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace rv::ui {
namespace {

// The sheet's fixed size: place wraps to a new row before passing width - gap, and the test checks
// that the rows end within height.
constexpr int width = 720;
constexpr int height = 410;
constexpr int gap = 10;

// Draws components into the picture row by row, left to right.
struct GallerySheet
{
    // Starts transparent; the test fills it with the theme's "window" colour before anything is
    // placed.
    juce::Image image{juce::Image::ARGB, width, height, true};
    // Declared after image because members are built in declaration order, so the Graphics gets a
    // finished image to draw into.
    juce::Graphics g{image};
    int x = gap;
    int y = gap;
    int rowHeight = 0;
    // Each area is later checked for drawn content and labelled with the widget's name.
    std::vector<std::pair<juce::Rectangle<int>, std::string>> placed; // where each widget went

    void place(juce::Component& component)
    {
        // Wraps before drawing. For example, with x at 640 a 100 px widget would reach 740, past
        // 710, so it starts the next row instead.
        if (x + component.getWidth() > width - gap)
            newRow();
        g.drawImageAt(test::snapshot(component), x, y);
        placed.push_back({{x, y, component.getWidth(), component.getHeight()}, component.getName().toStdString()});
        x += component.getWidth() + gap;
        rowHeight = std::max(rowHeight, component.getHeight());
    }

    void newRow()
    {
        x = gap;
        // Steps down by the tallest widget of the finished row plus a gap. Resetting rowHeight
        // lets the next row measure only its own widgets.
        y += rowHeight + gap;
        rowHeight = 0;
    }

    // The LCD panel the header's readouts sit on, behind the next row.
    void lcdPanel(int panelHeight)
    {
        g.setColour(currentTheme().colour("lcd_bg"));
        // Must come before the row's widgets are placed so that they draw on top of it. It leaves
        // a 4 px border around the cursor and around panelHeight.
        g.fillRect(x - 4, y - 4, width - 2 * gap + 8 - x, panelHeight + 8);
    }
};

void knobs(GallerySheet& sheet)
{
    // This copy is restored below. Without it, the changed style on the shared theme would carry
    // into the following sections and themes.
    const auto controls = currentTheme().controls;
    for (const char* style : {"knob", "slider"})
    {
        currentTheme().controls = style;
        // Two hover states times three values gives six widgets per style, then a new row.
        for (const bool hovered : {false, true})
            for (const int value : {0, 50, 100})
            {
                Knob knob(40, "accent");
                knob.setSize(knob.preferredWidth(), knob.preferredHeight());
                knob.setValue(value, false);
                if (hovered)
                    knob.mouseEnter(test::mouseEvent(knob, {5.0f, 5.0f}));
                sheet.place(knob);
            }
        sheet.newRow();
    }
    currentTheme().controls = controls;
}

void icons(GallerySheet& sheet)
{
    const char* names[] = {"play", "stop", "prev", "next", "undo", "redo", "left", "right"};
    // Each of the four states (plain, accent, disabled, pressed) is applied to all eight icons.
    const std::function<void(IconButton&)> states[] = {
        [](IconButton&) {},
        [](IconButton& b) { b.accent = true; },
        [](IconButton& b) { b.setEnabled(false); },
        [](IconButton& b) { b.setState(juce::Button::buttonDown); },
    };
    for (const auto& state : states)
    {
        for (const char* name : names)
        {
            IconButton button(name);
            button.setSize(28, 24);
            state(button);
            sheet.place(button);
        }
        // An extra gap separates state groups. The address check breaks the row after the second
        // group: two groups of 8 × 38 px plus 20 px each come to 648 px, which fits under 710.
        sheet.x += 2 * gap;
        if (&state == &states[1])
            sheet.newRow();
    }
    sheet.newRow();
}

void lcdReadouts(GallerySheet& sheet)
{
    sheet.lcdPanel(24);
    // State 0 is off, 1 is toggled on, and 2 is shown as hovered without being toggled.
    for (const int state : {0, 1, 2})
    {
        StarButton star;
        star.setSize(24, 24);
        star.setToggleState(state == 1, juce::dontSendNotification);
        if (state == 2)
            star.setState(juce::Button::buttonOver);
        sheet.place(star);
    }
    for (const int state : {0, 1, 2})
    {
        DiceButton dice;
        dice.setSize(24, 24);
        dice.setToggleState(state == 1, juce::dontSendNotification);
        if (state == 2)
            dice.setState(juce::Button::buttonOver);
        sheet.place(dice);
    }
    struct Takes
    {
        std::optional<int> current;
        int count;
        float hoverX;
    };
    // The cases are no takes, take 0 of 5, and no current take hovered at x 50 and at x 5. A
    // negative hoverX means no hover.
    for (const Takes& takes : {Takes{std::nullopt, 0, -1.0f}, Takes{0, 5, -1.0f}, Takes{std::nullopt, 5, 50.0f},
                               Takes{std::nullopt, 5, 5.0f}})
    {
        TakeCounter counter;
        counter.setSize(100, 24);
        counter.setTakes(takes.current, takes.count);
        if (takes.hoverX >= 0.0f)
            test::hover(counter, {takes.hoverX, 12.0f});
        sheet.place(counter);
    }
    sheet.newRow();
}

void textBoxes(GallerySheet& sheet)
{
    TextBox help;
    help.framed = true;
    help.setSize(300, 90);
    help.setText("**Complexity** moves Density, Syncopation, Ghost notes, Variation and Movement together. "
                 "Your edits and the **padlocked** rows stay.");
    sheet.place(help);

    TextBox shrunk;
    shrunk.framed = true;
    // The same frame as the first box, but with a minimum font size set, for a longer text.
    shrunk.minFontSize = 10.0f;
    shrunk.setSize(300, 90);
    shrunk.setText(energyHelpText());
    sheet.place(shrunk);
    sheet.newRow();
}

void logos(GallerySheet& sheet)
{
    for (const int logoHeight : {40, 30, 12})
    {
        Logo logo;
        logo.setSize(180, logoHeight);
        sheet.place(logo);
    }
    sheet.newRow();
}

void dragZones(GallerySheet& sheet)
{
    // State 0 shows the text with false; states 1 to 3 pass true, with 2 also hovered and 3 also
    // dragging.
    for (const int state : {0, 1, 2, 3})
    {
        DragZone zone("No song to drag");
        zone.setSize(160, 40);
        zone.setText("Drag the song (MIDI)", state > 0);
        if (state == 2)
            zone.mouseEnter(test::mouseEvent(zone, {80.0f, 20.0f}));
        zone.dragging = state == 3;
        sheet.place(zone);
    }
    sheet.newRow();
}

TEST(WidgetGalleryTest, OnePicturePerTheme)
{
    Library library;
    addBuiltinDocuments(library);
    const auto themes = listThemes(library);
    ASSERT_FALSE(themes.empty());
    for (const auto& name : themes)
    {
        test::useTheme(loadTheme(library, name));
        // A fresh sheet per theme, so no picture carries another theme's drawing.
        GallerySheet sheet;
        sheet.g.fillAll(currentTheme().colour("window"));
        knobs(sheet);
        icons(sheet);
        lcdReadouts(sheet);
        textBoxes(sheet);
        logos(sheet);
        dragZones(sheet);
        // After the last newRow, y lies below the final row, so this proves that every row fits.
        EXPECT_LE(sheet.y, height) << name;
        for (const auto& [area, widget] : sheet.placed)
            EXPECT_TRUE(test::showsContent(sheet.image, area, name + " " + widget));
        EXPECT_TRUE(test::groundFromTheme(sheet.image, name));
        EXPECT_TRUE(test::writeReviewPng(sheet.image, "widgets-" + name).existsAsFile()) << name;
    }
    // Puts back the default theme so later tests do not inherit the last one in the list.
    test::useTheme();
}

} // namespace
} // namespace rv::ui
