#pragma once

// The main view made and shown in the test theme (every colour differs, so a
// probed pixel tells which colour was painted), with the engine's atomics at
// hand and the session's change notifications counted.

#include "player/Engine.h"
#include "support/MainViewFixture.h"

namespace rv::test {

class HeaderViewTest : public MainViewTest
{
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        useTheme();
        makeView();
        countChanges();
    }

    Engine& engine() { return processor.engine; }

    juce::String lastUndo()
    {
        const auto names = session().undoNames();
        return names.empty() ? juce::String() : names.front();
    }
};

// A click in the middle of a widget, as the mouse gives it.
inline void clickMiddle(juce::Component& component)
{
    click(component, component.getLocalBounds().toFloat().getCentre());
}

} // namespace rv::test
