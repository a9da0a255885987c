// The popups of the main view and its views drawn at the editor's zoom, on a
// real display, as the menu bar's menus are. Fault guarded:
// the popups that open at a point of the screen (a section's length and fill,
// the section popup of a right click, the motif chip's menu) and a text
// field's own menu had no component to take the zoom from and kept 100 %: at
// 200 % their text was half the size of the labels beside them, at 75 % they
// came out larger than the strip they opened from. Pictures of each at 75,
// 100 and 200 % go to the review folder.
#include "support/EditorFixture.h"

#include "ui/shell/Theme.h"
#include "ui/views/SongTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rv::test {
namespace {

class PopupZoomTest : public EditorTest
{
protected:
    struct Popup
    {
        const char* name;
        std::function<void(PopupZoomTest&, juce::Point<int>)> open;
    };

    // Every popup of the main view and the Song tab: those that open at a
    // point (the point is `at`), a text field's own menu, and those under a
    // widget of their own, which took the zoom from it already.
    static std::vector<Popup> popups()
    {
        const auto pressBox = [](juce::ComboBox& box) {
            box.mouseDown(mouseEvent(box, {20.0f, 8.0f}, juce::ModifierKeys::leftButtonModifier));
            box.mouseUp(mouseEvent(box, {20.0f, 8.0f}));
        };
        return {
            {"length", [](PopupZoomTest& t, juce::Point<int> at) { t.view().songTab->onBarsMenu(1, at); }},
            {"fill", [](PopupZoomTest& t, juce::Point<int> at) { t.view().songTab->onFillMenu(1, at); }},
            {"section", [](PopupZoomTest& t, juce::Point<int> at) { t.view().songTab->onSectionMenu(at); }},
            {"motif", [](PopupZoomTest& t, juce::Point<int> at) { t.view().songTab->strip.onMotifMenu(1, at); }},
            {"tempo_field",
             [](PopupZoomTest& t, juce::Point<int>) {
                 auto& field = t.view().tempoField;
                 field.mouseDown(mouseEvent(field, {6.0f, 6.0f}, juce::ModifierKeys::rightButtonModifier));
             }},
            {"section_button", [](PopupZoomTest& t, juce::Point<int>) { t.view().songTab->moreButton.triggerClick(); }},
            {"new_motif", [](PopupZoomTest& t, juce::Point<int>) { t.view().songTab->letters.at(2)->triggerClick(); }},
            {"history", [](PopupZoomTest& t, juce::Point<int>) { t.view().historyMenu(); }},
            {"takes", [](PopupZoomTest& t, juce::Point<int>) { t.view().takesMenu(); }},
            {"style_box", [pressBox](PopupZoomTest& t, juce::Point<int>) { pressBox(t.view().styleBox); }},
            {"note_map_box", [pressBox](PopupZoomTest& t, juce::Point<int>) { pressBox(t.view().noteMapBox); }},
        };
    }

    void SetUp() override
    {
        // A menu that opens under the resting pointer highlights the item
        // under it; the pointer waits in a far corner, away from every menu.
        const auto corner = juce::Desktop::getInstance().getDisplays().getTotalBounds(true).getBottomRight()
                            - juce::Point<int>(1, 1);
        juce::Desktop::setMousePosition(corner);
        ASSERT_TRUE(pumpUntil([corner] { return juce::Desktop::getMousePosition() == corner; }));
        // Two motifs (the third letter offers a new one), a take kept, a step to undo.
        processor.session->addMotif(false);
        processor.session->keepTake(false);
        processor.session->selectSection(1);
        processor.session->song.sections.at(1).bars = 8;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();
        EditorTest::TearDown();
    }

    // The editor at the zoom, on the desktop as a host shows it.
    RhyvoEditor& show(float zoom)
    {
        auto& window = open();
        window.applyZoom(zoom);
        window.setTopLeftPosition(0, 0);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        EXPECT_TRUE(pumpUntil([&window] { return window.isShowing() && window.getPeer() != nullptr; }));
        pumpMessages();
        return window;
    }

    // Where a popup is asked for: near the top left of the editor, so that
    // every popup opens below and to the right of it on the 1280 x 1024
    // screen. The text field's menu opens where its field is clicked.
    juce::Point<int> askedAt() { return editor->getScreenPosition() + juce::Point<int>(150, 150); }

    // The popup opened by `open`, once it shows; nothing when none opened.
    static juce::Component* opened(const Popup& popup, PopupZoomTest& test)
    {
        const int before = juce::Desktop::getInstance().getNumComponents();
        popup.open(test, test.askedAt());
        const auto windows = windowsSince(before);
        return windows.size() == 1 ? windows[0] : nullptr;
    }

    // The popup as the screen shows it: painted at its scale on the desktop.
    static juce::Image onScreen(juce::Component& menu)
    {
        return menu.createComponentSnapshot(menu.getLocalBounds(), true, menu.getDesktopScaleFactor());
    }

    // The height in screen pixels of the ink of the first item's text: the
    // rows of its area with a pixel far from the menu's background.
    static int textHeight(juce::Component& menu, const juce::Image& image)
    {
        const auto* item = menu.getNumChildComponents() > 0 ? menu.getChildComponent(0) : nullptr;
        if (item == nullptr)
            return 0;
        const float scale = menu.getDesktopScaleFactor();
        const auto area = (item->getBounds().toFloat() * scale)
                              .getSmallestIntegerContainer()
                              .getIntersection(image.getBounds());
        const juce::Colour background = ui::themeColour("panel");
        int top = -1, bottom = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (!sameColour(pixelAt(image, x, y), background, 60))
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
        return top < 0 ? 0 : bottom - top + 1;
    }

    // The editor around the popup with the popup over it, both at screen size.
    void picture(RhyvoEditor& window, juce::Component& menu, const juce::Image& menuImage, const std::string& name)
    {
        // A window on the desktop stands at its place on the screen whatever its scale.
        const juce::Rectangle<int> menuArea(menu.getScreenX(), menu.getScreenY(), menuImage.getWidth(),
                                            menuImage.getHeight());
        const auto area = menuArea.expanded(60).getIntersection(window.getScreenBounds().getUnion(menuArea));
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics g(image);
            g.drawImageAt(snapshot(window), window.getScreenX() - area.getX(), window.getScreenY() - area.getY());
            g.drawImageAt(menuImage, menuArea.getX() - area.getX(), menuArea.getY() - area.getY());
        }
        writeReviewPng(image, name);
    }
};

TEST_F(PopupZoomTest, EveryPopupFollowsTheZoom)
{
    const float zooms[] = {0.75f, 1.0f, 2.0f};
    for (const auto& popup : popups())
    {
        SCOPED_TRACE(popup.name);
        std::optional<int> atFull;
        std::vector<std::pair<float, int>> heights;
        for (const float zoom : zooms)
        {
            SCOPED_TRACE(zoom);
            auto& window = show(zoom);
            auto* menu = opened(popup, *this);
            ASSERT_NE(menu, nullptr);
            const auto image = onScreen(*menu);
            const int height = textHeight(*menu, image);
            heights.emplace_back(zoom, height);
            picture(window, *menu, image,
                    std::string("popup_zoom_") + popup.name + "_" + std::to_string(juce::roundToInt(zoom * 100)));
            if (zoom == 1.0f)
                atFull = height;
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE(pumpUntil([] {
                return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
            }));
            pumpMessages();
            editor.reset();
            pumpMessages();
        }
        ASSERT_TRUE(atFull.has_value());
        ASSERT_GT(*atFull, 6) << "the first item's text is found";
        for (const auto& [zoom, height] : heights)
            EXPECT_NEAR(height, zoom * static_cast<float>(*atFull), 1.5f) << "at " << zoom;
    }
}

} // namespace
} // namespace rv::test
