#include "ui/shell/MenuBox.h"

namespace rv::ui {

MenuBox::MenuBox() : juce::ComboBox(juce::String()) {}

void MenuBox::showPopup()
{
    // JUCE marks the box's menu active before it calls this, and its popup
    // never calls back for a menu without items: without a menu to show the
    // box would never open again, so the mark is cleared at once.
    if (!getMenu)
    {
        hidePopup();
        return;
    }
    auto menu = callOwner(onMessage, [this] { return getMenu(); });
    if (menu.getNumItems() == 0)
    {
        hidePopup();
        return;
    }
    // The items' actions are owner code too. JUCE runs a chosen item on a
    // later message, when the host may have closed the window: an item runs
    // only while the box, and so its owner, still exists.
    for (juce::PopupMenu::MenuItemIterator items(menu, true); items.next();)
    {
        auto& item = items.getItem();
        if (item.action)
            item.action = [box = juce::Component::SafePointer<MenuBox>(this), action = std::move(item.action),
                           sink = onMessage] {
                if (box != nullptr)
                    callOwner(sink, action);
            };
    }
    menu.setLookAndFeel(&getLookAndFeel());
    const auto options = juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth());
    menu.showMenuAsync(options, [box = juce::Component::SafePointer<MenuBox>(this)](int) {
        if (box != nullptr && box->isPopupActive())
            box->hidePopup();
    });
}

} // namespace rv::ui
