// Every colour, font and component the look draws, in every built-in theme,
// as one picture per theme for a person to look at: build/review/look_<theme>.png.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "support/UiTestSupport.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using rv::ui::currentTheme;
using rv::ui::themeColour;

// The 31 theme colour names are drawn as swatches in paint, whose loop bound of 31 must match this
// array's length.
const char* const colourNames[] = {"window",        "panel",     "raised",     "border",       "text",
                                   "muted",         "accent",    "on_accent",  "cell_a",       "cell_b",
                                   "cell_shadow",   "hit",       "hit_accent", "ghost",        "led_off",
                                   "knob",          "knob_mark", "display_bg", "display_grid", "display_text",
                                   "display_muted", "changed",   "frozen",     "selected",     "fill_zone",
                                   "lock_on",       "regen",     "lcd_bg",     "lcd_text",     "lcd_muted",
                                   "lcd_frame"};

// Both sample strings are UTF-8 literals and are turned into juce::String with fromUTF8 before
// drawing.
const char* const symbols = "❄ ⇩ ▾ ▶ ★ ● ↶ ↷ ↺ ‹ › · … — “ ” « » ß œ ñ ¿";
const char* const letters = "Größe Übung ÄÖÜ ß · Œuvre déjà Noël çà ÊÎ · ¿Año niño? ¡Sí! · Tempo 120 bpm, 4/4";

// The picture: painted parts on the left, JUCE components on the right.
class Gallery : public juce::Component
{
public:
    // Lays out the JUCE components in a column starting at x 600, y 250, beside the painted
    // samples, which also start at y 250 in paint.
    Gallery()
    {
        setSize(1180, 900);
        int y = 250;
        // Places the parts left to right with 10 px gaps, then moves y below the row plus 10. For
        // example, four 120-wide buttons land at x 600, 730, 860 and 990.
        const auto row = [&](std::vector<juce::Component*> parts, int height, int width = 120) {
            int x = 600;
            for (auto* part : parts)
            {
                part->setBounds(x, y, width, height);
                x += width + 10;
            }
            y += height + 10;
        };

        row({button("Plain"), button("Primary", "primary"), button("Keep", "keep"), button("Chip", "chip")}, 28);
        row({button("Small", "small"), toggled(button("Toggled")), toggled(button("Primary on", "primary")),
             disabled(button("Disabled"))},
            28);
        row({disabled(button("Off keep", "keep")), state(button("Hover"), juce::Button::buttonOver),
             state(button("Pressed"), juce::Button::buttonDown),
             state(button("Pr. pressed", "primary"), juce::Button::buttonDown)},
            28);
        // The three segments are 90 wide and placed edge to edge at 600, 690 and 780, so their
        // square joined corners meet.
        auto* first = button("First");
        auto* middle = button("Middle");
        auto* last = toggled(button("Last"));
        rv::ui::setSegment(*first, "first");
        rv::ui::setSegment(*middle, "middle");
        rv::ui::setSegment(*last, "last");
        y += 2;
        first->setBounds(600, y, 90, 28);
        middle->setBounds(690, y, 90, 28);
        last->setBounds(780, y, 90, 28);
        disabled(toggled(button("Off toggled")))->setBounds(900, y, 120, 28);
        y += 40;

        row({toggle("Loop", false, false), toggle("Follow host", true, false), toggle("Hover", true, true)}, 24, 170);
        row({label("Plain label"), label("Muted", {"muted"}), label("Caption", {"caption"}),
             label("Strong", {"strong"})},
            22);
        row({label("Alert", {"alert"}), label("Accent", {"accent"}), label("Bold", {"bold"}),
             sized(label("Size 18"), 18)},
            26);
        auto* wrap = label("A wrapped label takes a line for every fifteen pixels of its height.", {"wrap"});
        row({wrap}, 45, 250);

        // The panel is only positioned here. label makes it visible when the LCD caption is
        // created, before the caption, editor and combo are added, so it sits behind them.
        lcdPanel.setBounds(600, y, 520, 70);
        y += 10;
        auto* lcdCaption = label("LCD caption", {"lcdcap"});
        lcdCaption->setBounds(610, y, 120, 14);
        auto* lcdEditor = editor("lcd editor", true);
        lcdEditor->setBounds(740, y, 150, 26);
        auto* lcdCombo = combo("Funk 16ths", true);
        lcdCombo->setBounds(900, y, 200, 28);
        y += 70;

        row({editor("Text editor", false), combo("Combo box", false)}, 28, 200);

        // -1 appends each tab, and the colour argument is the tab's background colour.
        tabs.addTab("Song", juce::Colours::black, -1);
        tabs.addTab("Structure", juce::Colours::black, -1);
        tabs.addTab("Hover", juce::Colours::black, -1);
        tabs.setCurrentTabIndex(0, false);
        addAndMakeVisible(tabs);
        tabs.setBounds(600, y, 500, 40);
        // Forces the third tab into hover so that state appears without a mouse.
        tabs.getTabButton(2)->setState(juce::Button::buttonOver);
        y += 50;
        (void)y;
    }

    void paint(juce::Graphics& g) override
    {
        auto& look = rv::test::testLook();
        g.fillAll(themeColour("window"));
        g.setColour(themeColour("text"));
        // The title shows the theme's label followed by its name in brackets.
        g.setFont(currentTheme().uiFont(15.0f, juce::Font::bold));
        g.drawText(juce::String(currentTheme().label) + "  (" + currentTheme().name + ")", 10, 6, 560, 20,
                   juce::Justification::centredLeft);

        // The colours, with their names.
        for (int i = 0; i < 31; ++i)
        {
            // Swatches are 8 per row, 145 apart horizontally and 50 apart vertically. For example,
            // i = 9 lands at (155, 82), and the fourth row ends at y 226, just above the samples
            // at 250.
            const juce::Rectangle<int> cell(10 + (i % 8) * 145, 32 + (i / 8) * 50, 140, 44);
            g.setColour(themeColour(colourNames[i]));
            // The top 26 px hold the colour, and the name is drawn in the 17 px left below it.
            g.fillRect(cell.withHeight(26));
            g.setColour(themeColour("border"));
            g.drawRect(cell.withHeight(26));
            g.setColour(themeColour("text"));
            g.setFont(currentTheme().monoFont(11.0f));
            g.drawText(colourNames[i], cell.withTrimmedTop(27), juce::Justification::centredLeft);
        }

        // Font samples: UI regular and bold, monospaced, symbols and letters.
        int y = 250;
        // Each sample line is 1.5 times the font height plus 2 px. For example, a 13 px font
        // advances y by 21.
        const auto sample = [&](const juce::Font& font, const juce::String& text) {
            g.setFont(font);
            g.setColour(themeColour("text"));
            g.drawText(text, 10, y, 580, static_cast<int>(font.getHeight() * 1.5f), juce::Justification::centredLeft);
            y += static_cast<int>(font.getHeight() * 1.5f) + 2;
        };
        const auto utf8 = [](const char* text) { return juce::String::fromUTF8(text); };
        sample(currentTheme().uiFont(13.0f), utf8(letters));
        sample(currentTheme().uiFont(13.0f, juce::Font::bold), utf8(letters));
        sample(currentTheme().uiFont(18.0f), utf8(symbols));
        sample(currentTheme().uiFont(18.0f, juce::Font::bold), utf8(symbols));
        sample(currentTheme().monoFont(15.0f), utf8(letters).substring(0, 48));
        sample(currentTheme().monoFont(18.0f), utf8(symbols));
        // In a monospaced font every glyph, symbols included, should share one advance, so the
        // bars fall at equal spacing.
        sample(currentTheme().monoFont(15.0f), "iiii|MMMM|" + utf8("❄❄❄❄|▶★●▾|"));
        sample(currentTheme().uiFont(13.0f, juce::Font::italic), "Italic: The quick brown fox jumps, 1234567890");

        // A popup menu with every kind of item, and the menu bar.
        const juce::Rectangle<int> menu(10, y + 10, 280, 9 * 24 + 8);
        {
            juce::Graphics::ScopedSaveState save(g);
            g.setOrigin(menu.getPosition());
            g.reduceClipRegion(0, 0, menu.getWidth(), menu.getHeight()); // the look fills its whole area
            look.drawPopupMenuBackground(g, menu.getWidth(), menu.getHeight());
            const struct
            {
                const char* text;
                bool separator, active, highlighted, ticked, submenu;
            } items[] = {
                {"Normal item", false, true, false, false, false},
                {"Highlighted item", false, true, true, false, false},
                {"Ticked item", false, true, false, true, false},
                {"Ticked and highlighted", false, true, true, true, false},
                {"", true, true, false, false, false},
                {"Submenu", false, true, false, false, true},
                {"Inactive item", false, false, false, false, false},
                {"Undo\tCtrl+Z", false, true, false, false, false},
                {"Redo\tCtrl+Shift+Z", false, true, true, false, false},
            };
            // Items start 4 px down and are stacked 24 px apart, matching the height of the menu
            // area.
            int itemY = 4;
            for (const auto& item : items)
            {
                look.drawPopupMenuItem(g, {0, itemY, menu.getWidth(), 24}, item.separator, item.active,
                                       item.highlighted, item.ticked, item.submenu, item.text, {}, nullptr, nullptr);
                itemY += 24;
            }
        }
        {
            juce::Graphics::ScopedSaveState save(g);
            g.setOrigin(310, y + 10);
            g.reduceClipRegion(0, 0, 260, 24);
            // The bar component is only passed to the look's drawing calls; it is never shown.
            juce::MenuBarComponent bar;
            look.drawMenuBarBackground(g, 260, 24, false, bar);
            look.drawMenuBarItem(g, 60, 24, 0, "File", false, false, false, bar);
            // setOrigin moves the origin relative to the current one, so File, Edit and View are
            // drawn at x 0, 60 and 120 of the bar.
            g.setOrigin(60, 0);
            look.drawMenuBarItem(g, 60, 24, 1, "Edit", true, false, true, bar);
            g.setOrigin(60, 0);
            look.drawMenuBarItem(g, 60, 24, 2, "View", false, true, true, bar);
        }
        {
            juce::Graphics::ScopedSaveState save(g);
            const juce::String tip = "Density: how many notes each lane plays. **Bold** stays plain here.";
            // Only the size of these bounds is used; the tooltip is placed by the origin below.
            const auto bounds = look.getTooltipBounds(tip, {10, menu.getBottom()}, getLocalBounds());
            g.setOrigin(10, menu.getBottom() + 12);
            g.reduceClipRegion(0, 0, bounds.getWidth(), bounds.getHeight());
            look.drawTooltip(g, tip, bounds.getWidth(), bounds.getHeight());
        }
        {
            juce::ScrollBar bar(true);
            juce::Graphics::ScopedSaveState save(g);
            g.setOrigin(320, y + 60);
            // The arguments are position, size, whether the bar is vertical, thumb start, thumb
            // size, mouse over and mouse down. The second bar of each pair is drawn with the mouse
            // over it.
            look.drawScrollbar(g, bar, 0, 0, 10, 100, true, 10, 40, false, false);
            look.drawScrollbar(g, bar, 20, 0, 10, 100, true, 50, 40, true, false);
            look.drawScrollbar(g, bar, 40, 0, 200, 10, false, 20, 80, false, false);
            look.drawScrollbar(g, bar, 40, 20, 200, 10, false, 100, 80, true, false);
        }
    }

private:
    // Owns every component made by the helpers below, so the raw pointers they return stay valid
    // as long as the gallery.
    std::vector<std::unique_ptr<juce::Component>> parts;
    juce::TabbedButtonBar tabs{juce::TabbedButtonBar::TabsAtTop};

    struct LcdPanel : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            g.fillAll(themeColour("lcd_bg"));
            g.setColour(themeColour("lcd_frame"));
            g.drawRect(getLocalBounds(), 2);
        }
    } lcdPanel;

    // Makes the part a visible child, hands ownership to parts and returns a pointer for further
    // setup.
    template <typename T>
    T* add(std::unique_ptr<T> part)
    {
        auto* raw = part.get();
        addAndMakeVisible(*raw);
        parts.push_back(std::move(part));
        return raw;
    }

    juce::TextButton* button(const char* text, const char* property = nullptr)
    {
        auto* b = add(std::make_unique<juce::TextButton>(text));
        if (property != nullptr)
            b->getProperties().set(property, true);
        return b;
    }

    // These helpers return the same button, so changes can be chained inside a row call.
    static juce::TextButton* toggled(juce::TextButton* b)
    {
        b->setToggleState(true, juce::dontSendNotification);
        return b;
    }

    static juce::TextButton* disabled(juce::TextButton* b)
    {
        b->setEnabled(false);
        return b;
    }

    static juce::TextButton* state(juce::TextButton* b, juce::Button::ButtonState s)
    {
        b->setState(s);
        return b;
    }

    juce::ToggleButton* toggle(const char* text, bool on, bool over)
    {
        auto* t = add(std::make_unique<juce::ToggleButton>(text));
        t->setToggleState(on, juce::dontSendNotification);
        if (over)
            t->setState(juce::Button::buttonOver);
        return t;
    }

    // The first Label argument is the component name, left empty; the text comes second. Property
    // names are set to true, as button styles are.
    juce::Label* label(const char* text, std::initializer_list<const char*> properties = {})
    {
        if (std::string(text) == "LCD caption" && !lcdPanel.isVisible())
            addAndMakeVisible(lcdPanel);
        auto* l = add(std::make_unique<juce::Label>(juce::String(), text));
        for (const auto* p : properties)
            l->getProperties().set(p, true);
        return l;
    }

    static juce::Label* sized(juce::Label* l, int size)
    {
        // The size property holds a number rather than the true flag the other label properties
        // use.
        l->getProperties().set("size", size);
        return l;
    }

    juce::TextEditor* editor(const char* text, bool lcd)
    {
        auto* e = add(std::make_unique<juce::TextEditor>());
        e->getProperties().set("lcd", lcd);
        // Text takes the font and colour in force when it is inserted.
        e->setFont(lcd ? currentTheme().monoFont(15.0f) : currentTheme().uiFont(13.0f));
        if (lcd)
            e->setColour(juce::TextEditor::textColourId, themeColour("lcd_text"));
        e->setText(text, false);
        return e;
    }

    juce::ComboBox* combo(const char* text, bool lcd)
    {
        auto* c = add(std::make_unique<juce::ComboBox>());
        c->getProperties().set("lcd", lcd);
        c->addItem(text, 1);
        c->setSelectedId(1, juce::dontSendNotification);
        // Called after the lcd property is set, so that the combo box updates the parts it builds
        // from the look with that property already in place.
        c->lookAndFeelChanged();
        return c;
    }
};

// Writes one review picture per theme listed by the built-in library, named look_ followed by the
// theme id.
TEST(LookGallery, OnePicturePerTheme)
{
    rv::Library library;
    rv::addBuiltinDocuments(library);
    for (const auto& id : rv::ui::listThemes(library))
    {
        rv::test::useTheme(rv::ui::loadTheme(library, id));
        Gallery gallery;
        const auto image = rv::test::snapshot(gallery);
        const auto file = rv::test::writeReviewPng(image, "look_" + id);
        EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
        // The bottom-right pixel of the 1180 by 900 gallery is covered by no sample or component,
        // so it must show the window fill of the current theme.
        EXPECT_EQ(image.getPixelAt(1179, 899), themeColour("window")) << id;
    }
}

} // namespace
