#pragma once

// An editor over a real processor (document store, player, session and
// settings file in the test's own home), as a host or the standalone program
// opens it, painted without a display: its views are built at once, as the
// window does when it first shows the editor.

#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "support/UiTestSupport.h"
#include "ui/main/MainView.h"

#include <gtest/gtest.h>

#include <memory>

namespace rv::test {

class EditorTest : public ::testing::Test
{
protected:
    void TearDown() override { editor.reset(); }

    RhyvoEditor& open()
    {
        editor.reset();
        editor.reset(static_cast<RhyvoEditor*>(processor.createEditor()));
        editor->buildViews();
        return *editor;
    }

    ui::MainView& view() { return *editor->mainView; }
    juce::PropertiesFile& settings() { return *processor.settings; }

    RhyvoProcessor processor;
    std::unique_ptr<RhyvoEditor> editor;
};

} // namespace rv::test
