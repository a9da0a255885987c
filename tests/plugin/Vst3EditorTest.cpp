// The built Tembrio.vst3's window, opened the way a host opens it: through
// JUCE's own VST3 hosting on a real (virtual) display, in a window of the
// host, while another thread plays blocks under a rolling host transport. The
// window comes and goes without stopping the music, and each opening is
// logged. A picture of the screen is grabbed for review (the host cannot
// paint the plug-in's window into an image: it is another module's).
#include "support/HostAudioThread.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace juce {
// JUCE's own message loop step on Linux, as its run loop calls it.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

juce::File bundle()
{
    return juce::File(TEMBRIO_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

void pumpFor(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(2);
}

// The whole screen as a PNG for review, through xwd and ImageMagick.
bool grabScreen(const juce::String& name)
{
    const juce::File folder(RV_REVIEW_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile(name + ".png");
    const auto command = "xwd -root -silent | convert xwd:- png:" + file.getFullPathName().quoted();
    return std::system(command.toRawUTF8()) == 0 && file.existsAsFile();
}

int countLines(const juce::String& text, const juce::String& line)
{
    int count = 0;
    for (const auto& entry : juce::StringArray::fromLines(text))
        if (entry.endsWith(line))
            ++count;
    return count;
}

TEST(Vst3Editor, OpensAndClosesFiveTimesWhileTheHostPlays)
{
    std::signal(SIGPIPE, SIG_IGN);
    ASSERT_TRUE(bundle().isDirectory()) << bundle().getFullPathName();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundle().getFullPathName());
    ASSERT_EQ(types.size(), 1);
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*types[0], 48000.0, 512, error);
    ASSERT_NE(plugin, nullptr) << error;
    // JUCE's host asks by opening a view and closing it again: one more window.
    ASSERT_TRUE(plugin->hasEditor());

    {
        rv::test::HostAudioThread audio(*plugin);
        for (int round = 0; round < 5; ++round)
        {
            SCOPED_TRACE(round);
            const int before = audio.noteOns.load();
            auto window = std::make_unique<juce::DocumentWindow>("Tembrio host", juce::Colours::black,
                                                                 juce::DocumentWindow::allButtons);
            window->setUsingNativeTitleBar(true);
            auto* editor = plugin->createEditorIfNeeded();
            ASSERT_NE(editor, nullptr);
            window->setContentNonOwned(editor, true);
            window->setTopLeftPosition(0, 0);
            window->setVisible(true);
            pumpFor(1500);
            EXPECT_GE(editor->getWidth(), 1400);
            EXPECT_GE(editor->getHeight(), 820);
            if (round == 0)
            {
                EXPECT_TRUE(grabScreen("vst3_editor_console"));
            }
            window->clearContentComponent();
            delete editor;
            window.reset();
            pumpFor(200);
            EXPECT_GT(audio.noteOns.load(), before) << "the music went on while the window was open";
        }
    }

    // Every opening, logged by the plug-in in its temp folder.
    const auto runtime = juce::File(juce::String::fromUTF8(std::getenv("XDG_RUNTIME_DIR")));
    const auto log = runtime.getChildFile("Tembrio").getChildFile("playback.log").loadFileAsString();
    EXPECT_EQ(countLines(log, "window opened | VST3"), 1 + 5) << log;
    plugin.reset();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // A bare X server (no window manager) answers some of JUCE's requests with
    // errors such as BadAtom; Xlib's default handler would end the process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
