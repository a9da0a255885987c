#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// The product's mark (a 2 x 2 grid of rounded squares in the theme's step
// colours) and its name, which shrinks to fit and is left out when it would
// be smaller than 10 px.
class Logo : public juce::Component
{
public:
    void paint(juce::Graphics& g) override;

    // The name's font height once fitted into a text area that wide, for a
    // logo that high.
    static float fittedFontHeight(float width, float height);
};

} // namespace rv::ui
