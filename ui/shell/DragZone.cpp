/*
 * A dashed zone from which files are dragged out to other applications. setText chooses the
 * caption and whether the zone offers anything. Once a held press has moved past the threshold,
 * mouseDrag asks the owner for the files once per press and starts the external drag through
 * startExternalDrag. The dragging flag is set then and cleared by the drag's completion, and paint
 * shows it together with the hover state. isImportableMidiFile keeps the files these zones hand
 * out from being imported again.
 */
#include "ui/shell/DragZone.h"

#include "session/PlaybackLog.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <utility>

namespace rv::ui {
namespace {

constexpr int dragThreshold = 3; // pixels of movement that still count as a click
constexpr float corner = 6.0f;
constexpr float captionHeight = 13.0f;

} // namespace

// text is built from label after label has taken its value, which relies on label being declared
// before text.
DragZone::DragZone(juce::String label_) : label(std::move(label_)), text(label)
{
    // Offered for copying, never for moving: the files stay where the owner put them.
    startExternalDrag = [this](const juce::StringArray& files, std::function<void()> ended) {
        // false offers a copy only, and the zone is the drag's source component.
        return juce::DragAndDropContainer::performExternalDragDropOfFiles(files, false, this, std::move(ended));
    };
}

void DragZone::setText(const juce::String& newText, bool enabled_)
{
    // A disabled zone always shows its label, whatever text is passed.
    const juce::String shown = enabled_ ? newText : label;
    // Nothing changed, so there is no cursor change and no repaint.
    if (shown == text && enabled_ == enabled)
        return;
    text = shown;
    enabled = enabled_;
    setMouseCursor(enabled ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void DragZone::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DragZone::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DragZone::mouseDown(const juce::MouseEvent&)
{
    askedThisPress = false;
}

void DragZone::mouseDrag(const juce::MouseEvent& e)
{
    if (!enabled || dragging || askedThisPress || !getFiles)
        return;
    // The distance is in whole pixels, so the drag starts from 4 pixels of movement.
    if (e.getDistanceFromDragStart() <= dragThreshold)
        return;
    askedThisPress = true;
    const auto files = callOwner(onMessage, [this] { return getFiles(); });
    // An empty list starts nothing, and because askedThisPress stays set, the owner is not asked
    // again until the next press.
    if (files.isEmpty())
        return;

    dragging = true;
    repaint();
    // The completion may arrive after the zone has been deleted, so it holds a SafePointer and
    // checks it.
    const auto ended = [zone = juce::Component::SafePointer<DragZone>(this)] {
        if (zone == nullptr)
            return;
        zone->dragging = false;
        zone->repaint();
    };
    // Without a window, or while another drag runs, no drag starts and the
    // completion never comes.
    if (!startExternalDrag || !startExternalDrag(files, ended))
    {
        // No completion will come, so the flag is cleared here or the zone would stay highlighted.
        dragging = false;
        repaint();
    }
}

void DragZone::paint(juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Inset by 1 pixel so that the 2-pixel dashed stroke stays inside the bounds; the clamp keeps
    // a very small zone from getting a negative size.
    const juce::Rectangle<float> area(1.0f, 1.0f, std::max(0.0f, w - 2.0f), std::max(0.0f, h - 2.0f));
    const bool highlighted = enabled && (dragging || hovered);

    g.setColour(theme.colour("panel"));
    g.fillRoundedRectangle(area, corner);
    if (highlighted)
    {
        // The accent tint is stronger while a drag runs than on hover alone.
        g.setColour(theme.colour("accent").withAlpha(dragging ? 0.28f : 0.14f));
        g.fillRoundedRectangle(area, corner);
    }

    juce::Path outline;
    outline.addRoundedRectangle(area, corner);
    const float dashes[] = {6.0f, 4.0f};
    juce::Path dashed;
    // The dashes are 6 units drawn and 4 left blank along the rounded outline.
    juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke(dashed, outline, dashes, 2);
    g.setColour(theme.colour(highlighted ? "accent" : "border"));
    g.fillPath(dashed);

    g.setFont(theme.uiFont(captionHeight, juce::Font::plain));
    g.setColour(theme.colour(enabled ? "text" : "muted"));
    // The caption is centred, with 8-pixel side margins, and wraps to at most two lines.
    g.drawFittedText(text, juce::Rectangle<int>(8, 2, std::max(0, getWidth() - 16), std::max(0, getHeight() - 4)),
                     juce::Justification::centred, 2, 0.0f);
}

bool isImportableMidiFile(const juce::String& path)
{
    const juce::File file(path);
    if (!file.hasFileExtension(".mid;.midi"))
        return false;
    // Files inside the temporary folder are refused, so a zone's own file dropped back onto the
    // program is not imported.
    return !file.isAChildOf(tempFolder());
}

} // namespace rv::ui
