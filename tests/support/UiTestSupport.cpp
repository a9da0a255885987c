/*
 * Implements the interface tests' helpers: the look the test main installs, a theme with generated
 * colours, picture reads and comparisons, mouse and key events handed straight to a component's
 * handlers, message pumping and waiting, a session over the built-in documents, and review
 * pictures written as PNG files. The look is a pointer to the main's own object, set by
 * setTestLook before the tests run and cleared after, so testLook and useTheme work only between
 * those calls. Events skip the peer and the mouse-source machinery: each helper calls the
 * component's handler directly with a built MouseEvent.
 */
#include "support/UiTestSupport.h"

#include "model/BuiltinDocuments.h"
#include "model/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace juce {
// JUCE's own step of its message loop (Linux): one message, or false when
// none waits.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace rv::test {
namespace {

// Not owned here; null before the test main installs its look and after it removes it.
ui::Look* installedLook = nullptr;

const char* const lcdColourNames[] = {"lcd_bg", "lcd_text", "lcd_muted", "lcd_frame"};

} // namespace

ui::Look& testLook()
{
    if (installedLook == nullptr)
        throw std::logic_error("the interface test main installs the look");
    return *installedLook;
}

void setTestLook(ui::Look* look)
{
    installedLook = look;
}

ui::Theme testTheme(bool uppercase)
{
    // The required colour names plus the four LCD ones, each given a colour of its own below.
    std::vector<std::string> names = ui::requiredColourNames();
    names.insert(names.end(), std::begin(lcdColourNames), std::end(lcdColourNames));
    Json colours = Json::object();
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Steps of 40 and 80 through two channels keep any two colours at
        // least 40 apart; the third channel varies the hue.
        const auto r = static_cast<unsigned>(20 + 40 * (i % 6));
        const auto g = static_cast<unsigned>(20 + 40 * ((i / 6) % 6));
        const auto b = static_cast<unsigned>(235 - 30 * (i % 7));
        // For i = 7: r = 20 + 40 = 60, g = 20 + 40 = 60, b = 235 - 0 = 235, giving "#3C3CEB";
        // every channel stays within 20 to 235, so two hex digits each fit the eight bytes with
        // the terminator.
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
        colours.set(names[i], text);
    }
    Json document = Json::object();
    document.set("name", "test");
    document.set("label", "Test");
    document.set("controls", "knob");
    document.set("fonts",
                 Json(Json::Object{{"ui", "Inter"}, {"mono", "JetBrains Mono"}, {"uppercase_labels", uppercase}}));
    document.set("colors", std::move(colours));
    document.set("step_groups", Json(Json::Array{"#D9452B", "#EF8A2A", "#F2C84B", "#ECE6D8"}));
    Library library;
    library.add("themes", "test", document.dump());
    // The document goes through a library of its own and loadTheme, as a theme from the store
    // would.
    return ui::loadTheme(library, "test");
}

void useTheme(ui::Theme theme)
{
    // The theme becomes current before the look reapplies its colours; without an installed look,
    // testLook throws here.
    ui::setCurrentTheme(std::move(theme));
    testLook().applyThemeColours();
}

juce::Image snapshot(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

juce::Colour pixelAt(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y);
}

bool sameColour(juce::Colour a, juce::Colour b, int tolerance)
{
    // Per channel, alpha included: with tolerance 2, 100 against 102 matches, 100 against 103 does
    // not.
    const auto near = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return near(a.getRed(), b.getRed()) && near(a.getGreen(), b.getGreen()) && near(a.getBlue(), b.getBlue())
           && near(a.getAlpha(), b.getAlpha());
}

// Ratio of relative luminances, each raised by 0.05: white on black gives (1 + 0.05) / (0 + 0.05)
// = 21, and equal colours give 1.
double contrast(juce::Colour a, juce::Colour b)
{
    const auto luminance = [](juce::Colour colour) {
        const auto linear = [](juce::uint8 channel) {
            const double c = channel / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.getRed()) + 0.7152 * linear(colour.getGreen()) + 0.0722 * linear(colour.getBlue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Larger over smaller, so the order of a and b does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(juce::Colour colour)
{
    // Colour::toString writes alpha first, so opaque blue comes out as "#FF0000FF".
    return ("#" + colour.toString().toUpperCase()).toStdString();
}

juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers,
                            int clicks, bool dragged)
{
    // One time for both the event and its press, so the event reads as a press made just now.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks,
                            dragged);
}

void click(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // A popup-menu press keeps the buttons it was given; any other press holds the left button.
    // The release carries the modifiers as passed.
    const auto down = modifiers.withFlags(modifiers.isPopupMenu() ? 0 : juce::ModifierKeys::leftButtonModifier);
    component.mouseDown(mouseEvent(component, position, down));
    component.mouseUp(mouseEvent(component, position, modifiers));
}

void doubleClick(juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // A single click first, then a second press, release and double-click with a count of 2, as a
    // real double click arrives.
    click(component, position, modifiers);
    const auto down = modifiers.withFlags(juce::ModifierKeys::leftButtonModifier);
    component.mouseDown(mouseEvent(component, position, down, 2));
    component.mouseUp(mouseEvent(component, position, modifiers, 2));
    component.mouseDoubleClick(mouseEvent(component, position, modifiers, 2));
}

void drag(juce::Component& component, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys modifiers,
          int steps)
{
    const auto held = modifiers.withFlags(juce::ModifierKeys::leftButtonModifier);
    component.mouseDown(mouseEvent(component, from, held));
    for (int i = 1; i <= steps; ++i)
    {
        // Even steps ending exactly at to: from (0,0) to (100,0) in 4 steps gives x = 25, 50, 75,
        // 100. With steps 0 no drag is sent.
        const auto at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        auto event = mouseEvent(component, at, held, 1, true);
        // Rebuilt so the press position stays at from; mouseEvent would set it to the current
        // point.
        component.mouseDrag(juce::MouseEvent(event.source, at, held, event.pressure, event.orientation, event.rotation,
                                             event.tiltX, event.tiltY, &component, &component, event.eventTime, from,
                                             event.mouseDownTime, 1, true));
    }
    const auto last = mouseEvent(component, to, modifiers, 1, true);
    // The release lies at to, pressed at from, with the modifiers as given, so a handler reading
    // the drag distance on release sees the whole drag.
    component.mouseUp(juce::MouseEvent(last.source, to, modifiers, last.pressure, last.orientation, last.rotation,
                                       last.tiltX, last.tiltY, &component, &component, last.eventTime, from,
                                       last.mouseDownTime, 1, true));
}

void hover(juce::Component& component, juce::Point<float> position)
{
    // Enter before move, as the mouse source delivers them.
    component.mouseEnter(mouseEvent(component, position));
    component.mouseMove(mouseEvent(component, position));
}

void wheel(juce::Component& component, juce::Point<float> position, float deltaY, juce::ModifierKeys modifiers)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    component.mouseWheelMove(mouseEvent(component, position, modifiers), details);
}

bool pressKey(juce::Component& component, int keyCode, juce::ModifierKeys modifiers, juce::juce_wchar character)
{
    return component.keyPressed(juce::KeyPress(keyCode, modifiers, character));
}

void pumpMessages()
{
    // Bounded: a timer that keeps posting must not hold the test forever.
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
}

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is checked before any message, so one already true returns at once.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        // Sleeps a millisecond only when no message waits, so an idle wait does not spin.
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return true;
}

std::vector<juce::Component*> windowsSince(int before)
{
    auto& desktop = juce::Desktop::getInstance();
    std::vector<juce::Component*> windows;
    // Empty when no new window appears before pumpUntil's timeout.
    if (!pumpUntil([&] { return desktop.getNumComponents() > before; }))
        return windows;
    auto* newest = desktop.getComponent(desktop.getNumComponents() - 1);
    // Waits for the newest window to show with a height, then drains what is queued so its layout
    // settles.
    pumpUntil([&] { return newest->isShowing() && newest->getHeight() > 0; });
    pumpMessages();
    // Every window added since before, in desktop order.
    for (int i = before; i < desktop.getNumComponents(); ++i)
        windows.push_back(desktop.getComponent(i));
    return windows;
}

const Library& builtinLibrary()
{
    // Filled once per process and shared by every caller.
    static const Library library = [] {
        Library store;
        addBuiltinDocuments(store);
        return store;
    }();
    return library;
}

SessionFixture::SessionFixture()
{
    // The documents go in before the session is made over the library.
    addBuiltinDocuments(library);
    session = std::make_unique<Session>(library, engine);
}

SessionFixture::~SessionFixture() = default;

juce::File writeReviewPng(const juce::Image& image, const std::string& name)
{
    const juce::File folder(RV_REVIEW_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile(juce::String(name) + ".png");
    // Deleted first because FileOutputStream writes after an existing file's end.
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk() || !juce::PNGImageFormat().writeImageToStream(image, out))
        throw std::runtime_error("cannot write " + file.getFullPathName().toStdString());
    return file;
}

} // namespace rv::test
