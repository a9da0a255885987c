#include "ui/shell/Tooltips.h"

namespace rv::ui {

Tooltips::Tooltips(juce::Component& ownerComponent, int delay) : owner(ownerComponent), delayMs(delay)
{
    setAlwaysOnTop(true);
    setOpaque(true);
    setAccessible(false);
    // The mouse goes through to what lies below the tip.
    setInterceptsMouseClicks(false, false);
    owner.addChildComponent(this);
    owner.addMouseListener(this, true);
}

Tooltips::~Tooltips()
{
    owner.removeMouseListener(this);
}

void Tooltips::mouseEnter(const juce::MouseEvent& e)
{
    followMouse(e.eventComponent, e.getScreenPosition());
}

void Tooltips::mouseMove(const juce::MouseEvent& e)
{
    followMouse(e.eventComponent, e.getScreenPosition());
}

void Tooltips::mouseExit(const juce::MouseEvent& e)
{
    // The component under the mouse is already the one it moved to.
    auto* next = e.source.getComponentUnderMouse();
    if (next == &owner || owner.isParentOf(next))
        return;
    stopTimer();
    hide();
    under = nullptr;
    seen = {};
}

void Tooltips::mouseDown(const juce::MouseEvent& e)
{
    stopTimer();
    hide();
    // A tip clicked away comes back after the delay only.
    hiddenAt = 0;
    dismissed = true;
    mouseAt = e.getScreenPosition();
}

void Tooltips::mouseDrag(const juce::MouseEvent& e)
{
    mouseDown(e);
}

void Tooltips::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    mouseDown(e);
}

void Tooltips::paint(juce::Graphics& g)
{
    getLookAndFeel().drawTooltip(g, tip, getWidth(), getHeight());
}

void Tooltips::timerCallback()
{
    stopTimer();
    if (dismissed)
        return;
    const auto text = tipOf(under.getComponent());
    if (text.isNotEmpty())
        show(text, mouseAt);
}

void Tooltips::followMouse(juce::Component* component, juce::Point<int> screenPosition)
{
    if (dismissed)
    {
        // After a click, the mouse has to move on before a tip shows again.
        if (screenPosition == mouseAt && component == under.getComponent())
            return;
        dismissed = false;
    }
    const bool sameComponent = component == under.getComponent();
    const auto text = tipOf(component);
    // One component may give several tips, one per part of it under the mouse.
    const bool otherTip = !sameComponent || text != seen;
    under = component;
    mouseAt = screenPosition;
    seen = text;
    if (text.isEmpty())
    {
        stopTimer();
        hide();
        return;
    }
    // While a tip shows, or just after, the next one comes at once.
    const bool fresh = isVisible() || juce::Time::getApproximateMillisecondCounter() < hiddenAt + freshForMs;
    if (fresh)
    {
        stopTimer();
        if (!isVisible() || text != tip)
            show(text, screenPosition);
        return;
    }
    // Else the delay, from the last change or from where the mouse came to rest.
    if (otherTip || !isTimerRunning()
        || screenPosition.toFloat().getDistanceFrom(waitingSince.toFloat()) > restingWithin)
    {
        waitingSince = screenPosition;
        startTimer(delayMs);
    }
}

void Tooltips::show(const juce::String& text, juce::Point<int> screenPosition)
{
    if (tip != text)
    {
        tip = text;
        repaint();
    }
    setBounds(getLookAndFeel().getTooltipBounds(text, owner.getLocalPoint(nullptr, screenPosition),
                                                owner.getLocalBounds()));
    setVisible(true);
    toFront(false);
}

void Tooltips::hide()
{
    if (!isVisible())
        return;
    tip = {};
    setVisible(false);
    hiddenAt = juce::Time::getApproximateMillisecondCounter();
}

juce::String Tooltips::tipOf(juce::Component* component)
{
    if (component == nullptr || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
        || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};
    // A program in the background shows no tips; a plug-in lives in its host's window.
    if (juce::JUCEApplicationBase::isStandaloneApp() && !juce::Process::isForegroundProcess())
        return {};
    if (auto* client = dynamic_cast<juce::TooltipClient*>(component))
        return client->getTooltip();
    return {};
}

} // namespace rv::ui
