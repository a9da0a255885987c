// The main of every interface test: JUCE's GUI side started once for the
// process, with the program's look as the default look-and-feel, as the
// editor makes it.
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

namespace {

// A bare X server (Xvfb without a window manager) answers some of JUCE's
// requests with errors such as BadAtom; Xlib's default handler would end the
// process on the first one. They are harmless to what the tests check.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

// Read by LeakSanitizer in the instrumented build (unused elsewhere): a
// delayed call still pending when the tests end (a knob's end-of-wheel
// gesture, say) is freed by JUCE only when it fires, which it never will.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:juce::Timer::callAfterDelay\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0')
        XSetErrorHandler(ignoreXError);

    const juce::ScopedJuceInitialiser_GUI gui;
    int result = 0;
    {
        rv::ui::Look look;
        rv::test::setTestLook(&look);
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        result = RUN_ALL_TESTS();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        rv::test::setTestLook(nullptr);
    }
    return result;
}
