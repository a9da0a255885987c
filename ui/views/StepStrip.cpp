/*
 * Paints numbered step boxes lined up with the grid's step columns and shifted by the viewport's
 * horizontal position. It registers as a listener on the grid in the constructor and unregisters
 * in the destructor.
 */
#include "ui/views/StepStrip.h"

#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

namespace rv::ui {

StepStrip::StepStrip(StepGrid& grid_, juce::Viewport& viewport_) : grid(grid_), viewport(viewport_)
{
    fillsWith(*this, "panel");
    grid.addComponentListener(this);
}

StepStrip::~StepStrip()
{
    grid.removeComponentListener(this);
}

void StepStrip::componentMovedOrResized(juce::Component&, bool wasMoved, bool)
{
    // A scroll moves the grid inside its viewport.
    if (wasMoved)
        repaint();
}

void StepStrip::paint(juce::Graphics& g)
{
    callOwner(onMessage, [&] {
        const Theme& theme = currentTheme();
        g.fillAll(theme.colour("panel"));
        const int steps = grid.stepsPerBar();
        // Without steps or a palette there is nothing to number, and the modulo below needs at
        // least one colour.
        if (steps <= 0 || theme.stepGroups.empty())
            return;
        g.setFont(theme.monoFont(10.5f));
        const int perBeat = grid.stepsPerBeat();
        const int viewX = viewport.getViewPositionX();
        for (int i = 0; i < steps; ++i)
        {
            const auto box = juce::Rectangle<int>(grid.stepX(i) - viewX, 2, grid.stepWidth - 3, 18);
            // Colours go by beat and wrap around the palette: with 4 steps per beat and 3 colours,
            // step index 13 is in beat 3 and takes colour 3 % 3 = 0.
            g.setColour(theme.stepGroups[static_cast<std::size_t>(i / perBeat) % theme.stepGroups.size()]);
            g.fillRect(box);
            g.setColour(theme.colour("window"));
            g.drawText(juce::String(i + 1), box, juce::Justification::centred, true);
        }
    });
}

} // namespace rv::ui
