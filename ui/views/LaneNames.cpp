/*
 * Paints a column of labels, one for each of the roll's lanes, spaced like the roll's rows. A lane
 * listed in hitLanes is drawn in the text colour and any other in the muted colour. A 1 px divider
 * is drawn at x 119.
 */
#include "ui/views/LaneNames.h"

#include "text/DisplayNames.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

namespace rv::ui {

LaneNames::LaneNames(const PianoRoll& pianoRoll) : roll(pianoRoll)
{
    fillsWith(*this, "display_bg");
}

void LaneNames::paint(juce::Graphics& g)
{
    const Theme& theme = currentTheme();
    g.fillAll(theme.colour("display_bg"));
    g.setFont(theme.uiFont(10.5f, juce::Font::plain));
    for (std::size_t row = 0; row < roll.lanes.size(); ++row)
    {
        const std::string& lane = roll.lanes[row];
        g.setColour(theme.colour(roll.hitLanes.contains(lane) ? "display_text" : "display_muted"));
        const int top = PianoRoll::rowsTop + PianoRoll::rowHeight * static_cast<int>(row);
        // Names are fitted to 110 px from x 8, so they end at 118, just left of the divider.
        g.drawText(upperIfTheme(fitToPlace(laneDisplayName(lane), 110.0f, 10.5f)), 8, top, 110, PianoRoll::rowHeight,
                   juce::Justification::centredLeft, true);
    }
    if (getHeight() > 0)
    {
        g.setColour(theme.colour("display_grid"));
        g.fillRect(119, 0, 1, getHeight());
    }
}

} // namespace rv::ui
