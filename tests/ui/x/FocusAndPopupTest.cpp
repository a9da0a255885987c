// What needs a real display: keyboard focus (the outlines that show it) and a
// popup menu window. A bare X server answers some of JUCE's requests with
// errors; the process must live through them.
#include "support/UiTestSupport.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

namespace {

using rv::test::hex;
using rv::test::pixelAt;
using rv::ui::themeColour;

// A window on the desktop with a plain and an "lcd" editor and combo box,
// and a button to take the focus away from them.
class FocusWindow : public juce::Component
{
public:
    FocusWindow()
    {
        for (auto* editor : {&editor, &lcdEditor})
            addAndMakeVisible(*editor);
        for (auto* box : {&combo, &lcdCombo})
        {
            box->addItem("Funk 16ths", 1);
            box->setSelectedId(1, juce::dontSendNotification);
            box->setWantsKeyboardFocus(true);
            addAndMakeVisible(*box);
        }
        lcdEditor.getProperties().set("lcd", true);
        lcdCombo.getProperties().set("lcd", true);
        elsewhere.setWantsKeyboardFocus(true);
        addAndMakeVisible(elsewhere);
        editor.setBounds(10, 10, 150, 28);
        lcdEditor.setBounds(10, 50, 150, 28);
        combo.setBounds(10, 90, 150, 28);
        lcdCombo.setBounds(10, 130, 150, 28);
        elsewhere.setBounds(10, 170, 80, 28);
        setBounds(100, 100, 200, 210);
        setOpaque(true);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
        toFront(true);
    }

    ~FocusWindow() override { removeFromDesktop(); }

    void paint(juce::Graphics& g) override { g.fillAll(themeColour("window")); }

    juce::TextEditor editor, lcdEditor;
    juce::ComboBox combo, lcdCombo;
    juce::TextButton elsewhere{"Elsewhere"};
};

// JUCE asks the X server for the focus only once the window is viewable,
// which a window just opened may not be yet (the previous test's window
// closing keeps the server busy): asked again until it has it.
bool focus(juce::Component& component)
{
    return rv::test::pumpUntil([&] {
        if (!component.hasKeyboardFocus(true))
            component.grabKeyboardFocus();
        return component.hasKeyboardFocus(true);
    });
}

TEST(FocusOutlines, ShowOnlyOnTheFocusedFieldLcdOnlyWhileFocused)
{
    rv::test::useTheme();
    FocusWindow window;
    ASSERT_TRUE(rv::test::pumpUntil([&] { return window.isShowing() && window.getPeer() != nullptr; }));

    const struct
    {
        juce::Component* field;
        const char* unfocused; // outline colour, nullptr: none
        const char* focused;
    } cases[] = {
        {&window.editor, "border", "accent"},
        {&window.lcdEditor, nullptr, "lcd_muted"},
        {&window.combo, "border", "accent"},
        {&window.lcdCombo, nullptr, "lcd_muted"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.focused);
        ASSERT_TRUE(focus(window.elsewhere));
        auto image = rv::test::snapshot(*c.field);
        const auto left = pixelAt(image, 0, 14);
        if (c.unfocused == nullptr)
            EXPECT_EQ(left.getAlpha(), 0) << hex(left);
        else
            EXPECT_TRUE(rv::test::sameColour(left, themeColour(c.unfocused))) << hex(left);

        ASSERT_TRUE(focus(*c.field));
        image = rv::test::snapshot(*c.field);
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 0, 14), themeColour(c.focused))) << hex(pixelAt(image, 0, 14));
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 149, 14), themeColour(c.focused)))
            << hex(pixelAt(image, 149, 14));
    }
}

TEST(PopupMenus, ShowAndDismissOnARealDisplay)
{
    rv::test::useTheme();
    FocusWindow window;
    ASSERT_TRUE(rv::test::pumpUntil([&] { return window.isShowing(); }));

    juce::PopupMenu menu;
    menu.addItem(1, "Undo\tCtrl+Z");
    menu.addItem(2, "Ticked", true, true);
    menu.addSeparator();
    juce::PopupMenu sub;
    sub.addItem(3, "Inside");
    menu.addSubMenu("More", sub);

    int result = -1;
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&window.elsewhere),
                       [&result](int chosen) { result = chosen; });
    ASSERT_TRUE(rv::test::pumpUntil([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }));
    auto* popup = juce::Desktop::getInstance().getComponent(juce::Desktop::getInstance().getNumComponents() - 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShowing());
    EXPECT_GT(popup->getWidth(), 0);
    const auto image = rv::test::snapshot(*popup);
    EXPECT_TRUE(rv::test::sameColour(pixelAt(image, popup->getWidth() / 2, 2), themeColour("panel")))
        << hex(pixelAt(image, popup->getWidth() / 2, 2));

    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE(rv::test::pumpUntil([&] { return result != -1; }));
    EXPECT_EQ(result, 0);
    rv::test::pumpMessages();
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windowsBefore);
}

} // namespace
