#pragma once

// What the Song tab tests share: the plug-in's own processor (document store,
// player and session), a settings file of the test's own, and the tab over
// them, refreshed after every session change as the main view does. Popups are
// caught instead of shown, so the tests run without a display.
#include "plugin/Processor.h"
#include "support/UiTestSupport.h"
#include "ui/views/SongTab.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace songtab {

// The tab sizes the main view gives at its default (1500 x 900) and its
// smallest (1400 x 820) size: the body without the knob panel and the tab bar.
constexpr int defaultWidth = 1216;
constexpr int defaultHeight = 704;
constexpr int smallestWidth = 1116;
constexpr int smallestHeight = 624;

struct Popup
{
    juce::PopupMenu menu;
    juce::PopupMenu::Options options;
};

// One item of a popup, as a user reads it.
struct MenuItem
{
    juce::String text;
    bool enabled = true;
    bool ticked = false;
    bool header = false;
    bool separator = false;
    std::function<void()> action;
};

inline std::vector<MenuItem> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back({item.text, item.isEnabled, item.isTicked, item.isSectionHeader, item.isSeparator, item.action});
    }
    return items;
}

// Only the items a user can choose (no headers, no separators).
inline std::vector<MenuItem> choicesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuItem> choices;
    for (auto& item : itemsOf(menu))
        if (!item.header && !item.separator)
            choices.push_back(item);
    return choices;
}

class SongTabTest : public ::testing::Test
{
protected:
    std::unique_ptr<RhyvoProcessor> processor;
    juce::TemporaryFile settingsFile{".settings"};
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<rv::ui::SongTab> tab;
    std::vector<juce::String> messages;
    std::vector<Popup> popups;

    void SetUp() override
    {
        rv::test::useTheme();
        processor = std::make_unique<RhyvoProcessor>();
        settings = std::make_unique<juce::PropertiesFile>(settingsFile.getFile(), juce::PropertiesFile::Options());
        session().onMessage = [this](const juce::String& text) { messages.push_back(text); };
        session().onChange = [this] {
            if (tab)
                tab->refresh();
        };
        makeTab(defaultWidth, defaultHeight);
    }

    void TearDown() override
    {
        session().onChange = nullptr;
        session().onMessage = nullptr;
        tab.reset();
        processor.reset();
    }

    void makeTab(int width, int height)
    {
        tab.reset();
        tab = std::make_unique<rv::ui::SongTab>(session(), *settings);
        tab->showMenu = [this](juce::PopupMenu menu, const juce::PopupMenu::Options& options) {
            popups.push_back({std::move(menu), options});
        };
        tab->setSize(width, height);
        tab->refresh();
    }

    rv::Session& session() { return *processor->session; }
    rv::Engine& engine() { return processor->engine; }
    rv::ui::SongTab& songTab() { return *tab; }

    // The first section the predicate accepts, or -1.
    int findSection(const std::function<bool(const rv::SectionSpan&, const rv::Section&)>& accept)
    {
        const auto& spans = session().rendered->sections;
        for (std::size_t i = 0; i < spans.size() && i < session().song.sections.size(); ++i)
            if (accept(spans[i], session().song.sections[i]))
                return static_cast<int>(i);
        return -1;
    }

    juce::String lastUndoName()
    {
        const auto names = session().undoNames();
        return names.empty() ? juce::String() : names.front();
    }

    // A click on a button, delivered (JUCE posts it).
    static void press(juce::Button& button)
    {
        button.triggerClick();
        rv::test::pumpMessages();
    }

    // Simulated playback, as the player's atomics show it.
    void setPlaying(int state, double tick)
    {
        engine().playState.store(state);
        engine().playhead.store(tick);
    }
};

// A text with marks beyond ASCII, as the sources write it.
inline juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

inline const juce::ModifierKeys rightButton{juce::ModifierKeys::rightButtonModifier};

} // namespace songtab
