#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// The tooltips of a component and of everything inside it, shown as JUCE's
// tooltip window shows them: the tip of the component under a resting mouse
// after the delay, near the mouse, drawn by the look; straight away for the
// next component while a tip shows or has just gone; hidden by a click, the
// wheel, a component without a tip or the mouse leaving.
//
// It follows the mouse by the owner's mouse events alone. JUCE's window asks
// the window system for the mouse position about eighteen times a second for
// as long as it exists; here a timer runs only from a mouse move to the tip
// (or to the end of the delay), so a resting mouse wakes nothing.
class Tooltips : public juce::Component, private juce::Timer
{
public:
    // A child of owner, on top of its other children; listens to the mouse
    // over owner and everything inside it.
    Tooltips(juce::Component& owner, int delayMs);
    ~Tooltips() override;

    // The tip on show, empty when none shows.
    const juce::String& shownTip() const { return tip; }
    // True while a tip is due: the mouse moved and the delay runs.
    bool isWaiting() const { return isTimerRunning(); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

    // After this long without a tip, the delay applies again.
    static constexpr juce::uint32 freshForMs = 500;
    // A mouse that moves farther than this from where the delay began restarts it.
    static constexpr float restingWithin = 12.0f;

private:
    void timerCallback() override;
    void followMouse(juce::Component* under, juce::Point<int> screenPosition);
    void show(const juce::String& text, juce::Point<int> screenPosition);
    void hide();
    // The tip a component gives now, as JUCE's tooltip window asks it.
    static juce::String tipOf(juce::Component* component);

    juce::Component& owner;
    const int delayMs;
    juce::String tip;  // on show
    juce::String seen; // under the mouse at its last move
    juce::Component::SafePointer<juce::Component> under;
    juce::Point<int> mouseAt;
    juce::Point<int> waitingSince;
    juce::uint32 hiddenAt = 0;
    // After a click or the wheel, no tip until the mouse moves on.
    bool dismissed = false;
};

} // namespace rv::ui
