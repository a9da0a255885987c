#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// A button whose face is a small vector icon: "play", "stop", "prev", "next",
// "undo", "redo", "left" or "right"; any other name shows the frame alone.
// Clicks, enabling and tooltips are juce::Button's, wired by the owner.
class IconButton : public juce::Button
{
public:
    explicit IconButton(const char* iconName);

    // Emphasised (the play button while the song plays); the owner repaints.
    bool accent = false;
    const char* iconName; // a string literal, kept as given

    // The 14 x 14 box the icon is drawn in, centred in a button of that size.
    static juce::Rectangle<float> iconBox(float width, float height);

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

// The favourite star beside the style box: filled when the toggle state is on.
class StarButton : public juce::Button
{
public:
    StarButton();

    // The five-pointed star, point up, in a button of that size.
    static juce::Path starPath(float width, float height);

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

// The dice beside the song seed: a die showing five, filled when the toggle
// state is on.
class DiceButton : public juce::Button
{
public:
    DiceButton();

    struct Face
    {
        juce::Rectangle<float> die;
        float pipDiameter;
        float pipOffset; // from the die's centre, along both axes
    };
    static Face face(float width, float height);

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

} // namespace rv::ui
