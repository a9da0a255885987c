#pragma once

// The Structure tab as the main view hosts it: over a real processor with its
// session and player, the session's change notification refreshing the tab
// and its messages collected as the status line would show them.

#include "plugin/Processor.h"
#include "support/UiTestSupport.h"
#include "ui/views/StructureTab.h"

#include <memory>
#include <string>
#include <vector>

namespace rv::test {

// The width and height the main view gives the tab at its smallest size
// (1400 x 820: the tabs 1116 wide, 660 high less the 36 px tab bar).
constexpr int smallestTabWidth = 1116;
constexpr int smallestTabHeight = 624;

struct StructureTabFixture
{
    RhyvoProcessor processor;
    Session& session;
    std::vector<juce::String> messages;
    std::unique_ptr<ui::StructureTab> tab;

    explicit StructureTabFixture(int width = 1300, int height = 820) : session(*processor.session)
    {
        session.onMessage = [this](const juce::String& text) { messages.push_back(text); };
        session.onChange = [this] {
            if (tab != nullptr)
                tab->refresh();
        };
        tab = std::make_unique<ui::StructureTab>(session);
        tab->setSize(width, height);
        tab->refresh(); // as the main view does when it shows the tab
    }

    ~StructureTabFixture()
    {
        session.onChange = nullptr;
        session.onMessage = nullptr;
        tab.reset();
    }

    // The section's row, scrolled into sight as the table builds only those.
    ui::StructureTab::Row& row(int index) { return tab->showRow(index); }
    const Section& section(int index) const { return session.song.sections.at(static_cast<std::size_t>(index)); }

    juce::String lastUndoName() const
    {
        const auto names = session.undoNames();
        return names.empty() ? juce::String() : names.front();
    }

    // A button clicked: JUCE posts the click, so the queue is pumped.
    static void press(juce::Button& button)
    {
        button.triggerClick();
        pumpMessages();
    }

    // Selects a section the way the session does, the tab following.
    void select(int index) { session.selectSection(index); }
};

// A test over the tab in the test theme, the fixture made anew per test (and
// again where a table of cases needs a fresh session for each).
class StructureTabTestBase : public ThemedTest
{
protected:
    std::unique_ptr<StructureTabFixture> f;

    void SetUp() override
    {
        ThemedTest::SetUp();
        f = std::make_unique<StructureTabFixture>();
    }

    void TearDown() override { f.reset(); }
};

// The tab alone in a window of its own on the display, for what needs a peer:
// the keyboard focus, key presses and popup menus.
struct StructureTabWindow : juce::Component
{
    StructureTabFixture f;

    StructureTabWindow()
    {
        addAndMakeVisible(*f.tab);
        setSize(1300, 820);
        f.tab->setBounds(getLocalBounds());
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
        toFront(true);
        pumpMessages();
    }

    ~StructureTabWindow() override { removeFromDesktop(); }
};

} // namespace rv::test
