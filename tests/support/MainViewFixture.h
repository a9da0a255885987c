#pragma once

// A main view over a real processor (document store, player, session,
// settings), in a theme of the built-in documents, as the editor builds it.

#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "support/UiTestSupport.h"
#include "ui/main/MainView.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rv::test {

class MainViewTest : public ::testing::Test
{
protected:
    void useThemeNamed(const std::string& name)
    {
        ui::setCurrentTheme(ui::loadTheme(processor.library, name));
        testLook().applyThemeColours();
    }

    ui::MainView& makeView(int width = 1500, int height = 900)
    {
        view.reset();
        view = std::make_unique<ui::MainView>(RhyvoEditor::pluginParts(processor), testLook());
        view->setSize(width, height);
        return *view;
    }

    // Counts the session's change notifications from now on (the view's
    // refresh still runs).
    int& countChanges()
    {
        changes = 0;
        auto refresh = session().onChange;
        session().onChange = [this, refresh] {
            ++changes;
            if (refresh)
                refresh();
        };
        return changes;
    }

    Session& session() { return *processor.session; }
    juce::String status() { return view->statusLabel.getText(); }

    void SetUp() override { useThemeNamed("console"); }
    void TearDown() override { view.reset(); }

    RhyvoProcessor processor;
    std::unique_ptr<ui::MainView> view;
    int changes = 0;
};

} // namespace rv::test
