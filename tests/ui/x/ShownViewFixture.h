#pragma once

// The main view shown in a real window on the display: the focus as the window
// system gives it, keys through the window's peer (to the focused component,
// then up through its parents), clicks through the peer so every mouse
// listener sees them as on the screen.
#include "support/HeaderFixture.h"
#include "support/XQueue.h"
#include "ui/shell/WaitingEvents.h"

#include <gtest/gtest.h>

namespace rv::test {

// A press and release of the left button at a point of the window, handed
// to its peer as the windowing system would.
inline void clickThroughPeer(juce::ComponentPeer& peer, juce::Point<float> position)
{
    const auto time = juce::Time::currentTimeMillis();
    peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position,
                          juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                          juce::MouseInputSource::defaultPressure, 0.0f, time);
    peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                          juce::MouseInputSource::defaultPressure, 0.0f, time + 10);
}

class ShownViewTest : public HeaderViewTest
{
protected:
    void SetUp() override
    {
        HeaderViewTest::SetUp();
        engine().followHost = false;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();
        if (view != nullptr && view->isOnDesktop())
            view->removeFromDesktop();
        HeaderViewTest::TearDown();
    }

    bool show()
    {
        view->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        view->setVisible(true);
        view->toFront(true);
        // Up to the view's own first tick, which takes the focus once: a
        // test that moves the focus afterwards keeps it.
        return pumpUntil([this] { return view->isShowing() && view->getPeer() != nullptr; })
               && pumpUntil([this] { return view->focusGrabbed; }) && readFocusIn();
    }

    // The window's focus comes from the X server at once, but its focus-in
    // event is taken into Xlib's queue on the way and waits there until JUCE
    // reads the connection again; read late, it hands the focus back to the
    // view, from a field a test has moved it to since. The editor's window
    // has it read on its next frame; the bare view is woken here until JUCE
    // has read it.
    bool readFocusIn()
    {
        for (int look = 0; look < 100; ++look)
        {
            if (!focusInWaiting(*view))
                return true;
            ui::WaitingEventsWake::wakeIfWaiting(*view);
            // Looking reads the connection too: JUCE is given the time to
            // read it first.
            pumpUntil([] { return ui::WaitingEventsWake::eventsWaiting() == 0; }, 50);
        }
        ADD_FAILURE() << "the window's focus-in event was not handled within 100 wakes";
        return false;
    }

    // The key as the window system delivers it: to the focused component,
    // then up through its parents until one takes it.
    bool type(const juce::KeyPress& key) { return view->getPeer()->handleKeyPress(key); }

    void typeText(const juce::String& text)
    {
        for (const auto c : text)
            type(juce::KeyPress(static_cast<int>(c), {}, c));
    }

    // A press and release of the left button at a point of the view, through
    // the window, so every mouse listener sees it as on the screen.
    void clickAt(juce::Point<int> where)
    {
        clickThroughPeer(*view->getPeer(), where.toFloat());
        pumpMessages();
    }

    juce::Point<int> centreOf(juce::Component& c) { return view->getLocalArea(&c, c.getLocalBounds()).getCentre(); }

    // Asked again until it holds: JUCE asks the X server for the focus only
    // once the window is viewable.
    bool focusOn(juce::Component& c)
    {
        return pumpUntil([&c] {
            if (!c.hasKeyboardFocus(true))
                c.grabKeyboardFocus();
            return c.hasKeyboardFocus(true);
        });
    }
};

} // namespace rv::test
