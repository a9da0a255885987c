// The menu box in a real window: its menu is built afresh at each opening,
// opens at the box at least as wide as it, runs the chosen item's action, and
// the box can always open again, whatever the provider did the time before.
#include "support/UiTestSupport.h"
#include "ui/shell/MenuBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv::ui {
namespace {

// A window holding one MenuBox. styles() is the menu provider the tests plug into the box: each
// call adds one to built, and each item's action appends its name to chosen. Together these show
// whether the menu was built afresh and which action ran. Actions capture this, so they must run
// while the Window still exists.
struct Window : juce::Component
{
    MenuBox box;
    int built = 0;
    std::vector<juce::String> chosen;

    Window()
    {
        addAndMakeVisible(box);
        box.setBounds(30, 20, 160, 24);
        box.setText("Boom bap", juce::dontSendNotification);
        setSize(320, 300);
        setTopLeftPosition(100, 100);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
        toFront(true);
    }

    // Closes any menu a test left open and lets that dismissal run on the message loop before the
    // window leaves the desktop.
    ~Window() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        removeFromDesktop();
    }

    juce::PopupMenu styles()
    {
        ++built;
        juce::PopupMenu menu;
        // Only the menu's top level gets the three names. Polka sits one level down, under More.
        for (const char* name : {"Disco", "Funk", "House"})
            menu.addItem(name, [this, name] { chosen.push_back(name); });
        menu.addSeparator();
        juce::PopupMenu more;
        more.addItem("Polka", [this] { chosen.push_back("Polka"); });
        menu.addSubMenu("More", more);
        return menu;
    }

    // A click on the box, as the user opens it; JUCE opens the popup on the
    // next message.
    void open()
    {
        box.mouseDown(test::mouseEvent(box, {80.0f, 12.0f}, juce::ModifierKeys::leftButtonModifier));
        box.mouseUp(test::mouseEvent(box, {80.0f, 12.0f}));
        test::pumpMessages();
    }

    // Takes the first modal component as the open popup. A nullptr result is what the tests read
    // as "no menu window is showing".
    static juce::Component* menuWindow()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        return modal.getNumModalComponents() > 0 ? modal.getModalComponent(0) : nullptr;
    }
};

class MenuBoxTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

TEST_F(MenuBoxTest, ItemsAreReadThroughTheIteratorAndRunTheirActions)
{
    Window window;
    const auto menu = window.styles();
    std::vector<juce::String> texts;
    // The true argument makes the iterator walk into sub-menus, so Polka is reached. The separator
    // and the More entry itself are skipped, which leaves four texts. Each action is called
    // directly, with no popup shown.
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        auto& item = it.getItem();
        if (item.isSeparator || item.subMenu != nullptr)
            continue;
        texts.push_back(item.text);
        item.action();
    }
    EXPECT_EQ(texts, (std::vector<juce::String>{"Disco", "Funk", "House", "Polka"}));
    EXPECT_EQ(window.chosen, texts);
}

TEST_F(MenuBoxTest, OpensAtTheBoxAtLeastAsWideAndRunsTheChosenAction)
{
    Window window;
    // The constructor sets no provider, so each test installs the one it needs.
    window.box.getMenu = [&window] { return window.styles(); };
    window.open();
    auto* menu = Window::menuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(window.box.isPopupActive());
    EXPECT_EQ(window.built, 1);
    const auto boxArea = window.box.getScreenBounds();
    const auto menuArea = menu->getScreenBounds();
    EXPECT_GE(menuArea.getWidth(), boxArea.getWidth());
    // The box lies at x 30 inside a window placed at 100. Its screen bounds are used so that any
    // window frame counts the same for both rectangles, and the menu's left edge must be within 2
    // px of the box's.
    EXPECT_NEAR(menuArea.getX(), boxArea.getX(), 2);
    EXPECT_GE(menuArea.getY(), boxArea.getBottom() - 2) << "below the box, where there is room";

    // The expected choice shows the path: the first Down highlights Disco, the second Funk, and
    // Return picks it.
    menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // The chosen action runs on a later message, not inside keyPressed, so the loop is pumped
    // until it lands.
    ASSERT_TRUE(test::pumpUntil([&] { return !window.chosen.empty(); }));
    test::pumpMessages();
    EXPECT_EQ(window.chosen, (std::vector<juce::String>{"Funk"}));
    EXPECT_EQ(window.box.getText(), "Boom bap") << "the owner sets the text at its refresh";
    EXPECT_FALSE(window.box.isPopupActive());

    window.open();
    EXPECT_NE(Window::menuWindow(), nullptr) << "opens again after a choice";
    EXPECT_EQ(window.built, 2) << "built afresh";
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(test::pumpUntil([&] { return !window.box.isPopupActive(); }));
    window.open();
    EXPECT_NE(Window::menuWindow(), nullptr) << "opens again after a dismissal";
}

TEST_F(MenuBoxTest, WithoutAMenuToShowTheBoxStaysReadyToOpen)
{
    Window window;
    window.open();
    // No getMenu is set, so opening shows nothing and leaves the box able to open later.
    EXPECT_EQ(Window::menuWindow(), nullptr) << "no provider";
    EXPECT_FALSE(window.box.isPopupActive());

    window.box.getMenu = [&window] {
        ++window.built;
        return juce::PopupMenu();
    };
    // An empty menu still counts as one build. The next opening asks the provider again, which
    // brings built to 2.
    window.open();
    EXPECT_EQ(Window::menuWindow(), nullptr) << "an empty menu";
    EXPECT_FALSE(window.box.isPopupActive());
    window.open();
    EXPECT_EQ(window.built, 2) << "asked again at the next opening";

    window.box.getMenu = [&window] { return window.styles(); };
    window.open();
    EXPECT_NE(Window::menuWindow(), nullptr) << "once a provider gives items";
    EXPECT_TRUE(window.box.isPopupActive());
}

TEST_F(MenuBoxTest, FailingOwnerCodeIsReportedAndTheBoxGoesOn)
{
    Window window;
    std::vector<juce::String> messages;
    window.box.onMessage = [&messages](const juce::String& m) { messages.push_back(m); };
    // The exception from the provider is caught and reported with an "Error: " prefix. No popup is
    // left active.
    window.box.getMenu = []() -> juce::PopupMenu { throw std::runtime_error("style library unreadable"); };
    window.open();
    EXPECT_EQ(messages, (std::vector<juce::String>{"Error: style library unreadable"}));
    EXPECT_FALSE(window.box.isPopupActive());

    window.box.getMenu = [&window] {
        juce::PopupMenu menu;
        menu.addItem("Broken", [] { throw std::runtime_error("cannot load style"); });
        return menu;
    };
    window.open();
    auto* menu = Window::menuWindow();
    ASSERT_NE(menu, nullptr);
    menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    // With a single item, one Down highlights Broken. Its throwing action is reported as the
    // second message once the loop runs it.
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(test::pumpUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[1], "Error: cannot load style");

    window.box.getMenu = [&window] { return window.styles(); };
    // Pumps the loop so the failed menu finishes closing before the box is opened again.
    test::pumpMessages();
    window.open();
    EXPECT_NE(Window::menuWindow(), nullptr);
}

} // namespace
} // namespace rv::ui
