#include "ui/shell/MenuPlacement.h"

namespace rv::ui {

juce::PopupMenu::Options menuAt(juce::Component& owner, juce::Point<int> screenPoint)
{
    // The target component sets the area to its own bounds: the point comes after.
    return juce::PopupMenu::Options().withTargetComponent(owner).withTargetScreenArea({screenPoint.x, screenPoint.y, 1,
                                                                                       1});
}

} // namespace rv::ui
