#pragma once

#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// A combo box whose menu its owner builds afresh each time it opens. Items
// carry their own actions; the box never selects by ID and shows what the
// owner sets at the next refresh.
class MenuBox : public juce::ComboBox
{
public:
    MenuBox();

    std::function<juce::PopupMenu()> getMenu;
    MessageSink onMessage;

    void showPopup() override;
};

} // namespace rv::ui
