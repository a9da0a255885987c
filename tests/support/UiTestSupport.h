#pragma once

// What the interface tests share: a theme whose colours all differ, painting
// a component into an image and reading its pixels, synthesised mouse, wheel
// and key events, a message pump, a real session to show, and the pictures
// written for review.

#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"
#include "ui/shell/Look.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rv::test {

// The look the test main made JUCE's default.
ui::Look& testLook();
void setTestLook(ui::Look* look);

// A theme in which every colour (the 27 required and the four LCD colours)
// is opaque and differs from every other one by at least 40 in some channel,
// so a probed pixel tells which colour was painted. Fonts "Inter" and
// "JetBrains Mono"; `uppercase` sets "uppercase_labels".
ui::Theme testTheme(bool uppercase = false);

// Makes the test theme (or the given one) current and pushes its colours
// into the test look.
void useTheme(ui::Theme theme = testTheme());

// A test that paints in the test theme.
class ThemedTest : public ::testing::Test
{
protected:
    void SetUp() override { useTheme(); }
};

// The command key of the shortcuts (undo, redo, select all) on Linux.
inline const juce::ModifierKeys ctrlKey(juce::ModifierKeys::ctrlModifier);

// Text of full blocks: painted, it is a solid patch in the text colour, so a
// pixel in its middle tells the colour text is drawn in.
inline juce::String blockText()
{
    return juce::String::fromUTF8("██████");
}

// The component painted as the screen would show it, at scale 1.
juce::Image snapshot(juce::Component& component);

// The pixel at (x, y), as an unpremultiplied colour.
juce::Colour pixelAt(const juce::Image& image, int x, int y);

// Whether two colours are the same up to `tolerance` per channel (alpha included).
bool sameColour(juce::Colour a, juce::Colour b, int tolerance = 2);

// Contrast of two opaque colours as the accessibility guidelines define it:
// 1 for equal colours, 21 for black on white.
double contrast(juce::Colour a, juce::Colour b);

// Readable for test messages: "#AARRGGBB".
std::string hex(juce::Colour colour);

// Synthesised events, delivered straight to the component as JUCE would.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {},
                            int clicks = 1, bool dragged = false);
void click(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {});
void doubleClick(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {});
void drag(juce::Component& component, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys modifiers = {},
          int steps = 4);
void hover(juce::Component& component, juce::Point<float> position);
void wheel(juce::Component& component, juce::Point<float> position, float deltaY, juce::ModifierKeys modifiers = {});
bool pressKey(juce::Component& component, int keyCode, juce::ModifierKeys modifiers = {},
              juce::juce_wchar character = 0);

// Delivers the messages waiting on the queue (asynchronous calls, repaints,
// timers that are due), then returns.
void pumpMessages();
// Pumps until the condition holds or the time runs out; says whether it held.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 2000);

// The windows opened since there were `before` on the desktop, once the
// newest one shows (none when nothing opened in time).
std::vector<juce::Component*> windowsSince(int before);

// How many components of the type lie in the component's tree, itself included.
template <typename Type>
int countOf(juce::Component& component)
{
    int count = dynamic_cast<Type*>(&component) != nullptr ? 1 : 0;
    for (auto* child : component.getChildren())
        count += countOf<Type>(*child);
    return count;
}

// A document store with the built-in documents, made once.
const Library& builtinLibrary();

// A real document store with the built-in documents, a player and a session
// over them, as the processor makes them (the user folder lives in the
// test's own home folder).
struct SessionFixture
{
    Library library;
    Engine engine;
    std::unique_ptr<Session> session;

    SessionFixture();
    ~SessionFixture();
};

// Writes the image as <build>/review/<name>.png for a person to look at, and
// returns the file.
juce::File writeReviewPng(const juce::Image& image, const std::string& name);

} // namespace rv::test
