/*
 * Builds the popups the main view offers for one section: its freeze, draw, colour, edit and seed
 * commands, its length choices and its fill kinds, plus the length typed in the dialog. Each menu
 * reads the section when it is built to set ticks and enabled states, while every action goes
 * through the wrap. Length, fill and typed-length changes all pass through editCopy, which checks
 * the index again when the item is finally chosen, since the song may have changed while the menu
 * was open.
 */
#include "ui/main/SectionMenus.h"

#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/main/MenuRules.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Theme.h"

#include <memory>

namespace rv::ui {
namespace {

// The section at index changed by edit and handed to the session, when the
// index is still one of the song's when the item is chosen.
void editCopy(Session& session, int index, const std::function<void(Section&)>& edit)
{
    // Checked at choice time, not build time: a section removed meanwhile makes the item do
    // nothing.
    if (!session.validSectionIndex(index))
        return;
    // The edit works on a copy; the song itself only changes through editSection, which gets the
    // whole edited section.
    Section copy = session.song.sections[static_cast<std::size_t>(index)];
    edit(copy);
    session.editSection(index, copy);
}

std::unique_ptr<juce::Drawable> swatch(juce::Colour colour)
{
    auto shape = std::make_unique<juce::DrawableRectangle>();
    // A 150 by 16 strip with 3-pixel corners, shown as the item's image.
    shape->setRectangle(juce::Parallelogram<float>(juce::Rectangle<float>(0.0f, 0.0f, 150.0f, 16.0f)));
    shape->setCornerSize({3.0f, 3.0f});
    shape->setFill(colour);
    return shape;
}

juce::PopupMenu colourMenu(Session& session, int index, const Section& section, const ActionWrap& wrap)
{
    const std::vector<juce::Colour>& palette = currentTheme().sectionColours;
    juce::PopupMenu menu;
    // Ticked when the section has no colour of its own; choosing it clears the colour.
    menu.addItem(tr("Automatic (the theme's colours in turn, in the order the roles come)"), true,
                 !section.color.has_value(), wrap([&session, index] { session.setRoleColour(index, std::nullopt); }));
    for (std::size_t i = 0; i < palette.size(); ++i)
    {
        juce::PopupMenu::Item item;
        // A hand-built item needs an id of its own: JUCE never triggers id 0.
        item.itemID = static_cast<int>(i) + 1;
        item.image = swatch(palette[i]);
        // The stored colour may lie outside the palette, so it is wrapped first: colour 7 with 6
        // theme colours ticks slot 1.
        item.isTicked = section.color.has_value() && paletteSlot(*section.color, palette.size()) == static_cast<int>(i);
        const auto colour = static_cast<std::int32_t>(i);
        // Choosing stores the slot index itself, always within the palette as it is now.
        item.action = wrap([&session, index, colour] { session.setRoleColour(index, colour); });
        menu.addItem(std::move(item));
    }
    return menu;
}

} // namespace

juce::PopupMenu sectionPopupFor(Session& session, const ActionWrap& wrap, std::function<void(int)> freezeWithMidiFile)
{
    juce::PopupMenu menu;
    // No selection, or a selection that no longer names a section, gives an empty popup.
    if (!session.selectedSection || !session.validSectionIndex(*session.selectedSection))
        return menu;
    const int index = *session.selectedSection;
    const Section& s = session.song.sections[static_cast<std::size_t>(index)];
    // A frozen section disables freezing again and another draw; unfreezing is enabled only when
    // frozen.
    const bool frozen = s.frozen.has_value();
    const auto name = quotedName(s.name);

    menu.addItem(tr("Freeze the section as it plays now"), !frozen, false,
                 wrap([&session] { session.freezeSection(); }));
    // Enabled even when frozen; the callback is captured by value so the action outlives this
    // call.
    menu.addItem(tr("Freeze it with a MIDI file (notes edited in the DAW)…"), true, false,
                 wrap([freezeWithMidiFile, index] { freezeWithMidiFile(index); }));
    menu.addItem(tr("Unfreeze the section (generated again)"), frozen, false,
                 wrap([&session] { session.unfreezeSection(); }));
    menu.addSeparator();
    menu.addItem(trArgs("Another draw of {name} (the notes with a chance, this section only)", {{"name", name}}),
                 !frozen, false, wrap([&session] { session.anotherSectionDraw(); }));
    menu.addSeparator();
    menu.addSubMenu(trArgs("Colour of the “{role}” sections", {{"role", quotedName(s.baseName())}}),
                    colourMenu(session, index, s, wrap), !currentTheme().sectionColours.empty());
    menu.addSeparator();
    // Enabled only when the section holds groove edits or fill edits.
    menu.addItem(tr("Clear my edits of this section (groove and fill)"), !s.edits.empty() || !s.fillEdits.empty(),
                 false, wrap([&session] { session.clearEdits("all"); }));
    menu.addItem(tr("Follow the song seeds again (forget “Another variation”, “Another fill” and “Another draw”)"),
                 s.variationSeed || s.fillSeed || s.chanceSeed, false, wrap([&session] { session.followSongSeed(); }));
    return menu;
}

juce::PopupMenu barsPopupFor(Session& session, int section, const ActionWrap& wrap, std::function<void(int)> otherLength)
{
    juce::PopupMenu menu;
    if (!session.validSectionIndex(section))
        return menu;
    const int bars = session.song.sections[static_cast<std::size_t>(section)].bars;
    // Only a current length among these five is ticked; a section of 3 bars ticks none.
    for (int n : {1, 2, 4, 8, 16})
        menu.addItem(barsText(n), true, n == bars,
                     wrap([&session, section, n] { editCopy(session, section, [n](Section& s) { s.bars = n; }); }));
    menu.addSeparator();
    menu.addItem(tr("Other length…"), true, false, wrap([otherLength, section] { otherLength(section); }));
    return menu;
}

juce::PopupMenu fillPopupFor(Session& session, int section, const ActionWrap& wrap)
{
    juce::PopupMenu menu;
    if (!session.validSectionIndex(section))
        return menu;
    const std::string& fill = session.song.sections[static_cast<std::size_t>(section)].fill;
    for (const std::string& kind : fillTypes)
        menu.addItem(fillDisplayName(kind), true, kind == fill, wrap([&session, section, kind] {
                         // kind is copied into the outer action, so the inner edit's reference
                         // points at that copy while the action runs.
                         editCopy(session, section, [&kind](Section& s) { s.fill = kind; });
                     }));
    return menu;
}

void applyTypedBars(Session& session, int section, const juce::String& text)
{
    // Text parseBars refuses changes nothing; editCopy then checks the index at this moment.
    if (const auto bars = parseBars(text))
        editCopy(session, section, [bars](Section& s) { s.bars = *bars; });
}

} // namespace rv::ui
