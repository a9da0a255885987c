// The controls panel: the Complexity knob, one knob per song control, "Style
// defaults" and the help box. A knob moves the song at once and the motifs
// when it is let go; each gesture is one undo step, recorded by the session.
#include "ui/main/MainView.h"

#include "generator/Style.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <algorithm>

namespace rv::ui {

void MainView::buildKnobs()
{
    controlsCaption.setText(tr("Controls"), juce::dontSendNotification);
    controlsCaption.getProperties().set("caption", true);
    complexityCaption.setText(tr("Complexity"), juce::dontSendNotification);
    complexityCaption.getProperties().set("strong", true);
    complexityHint.setText(tr("bare beat ↔ busy groove"), juce::dontSendNotification);
    complexityHint.getProperties().set("muted", true);
    complexityHint.setBorderSize({});
    complexityValue.getProperties().set("muted", true);

    complexityKnob.setTooltip(complexityHelpText());
    complexityCaption.setTooltip(complexityHelpText());
    complexityKnob.onMessage = statusSink();
    complexityKnob.onChange = [this](int v) { changeComplexity(v); };
    complexityKnob.onGestureEnd = [this] { endComplexityGesture(); };
    complexityKnob.onHover = [this](bool entered) {
        guarded([this, entered] { updateHelp(entered ? "complexity" : ""); });
    };
    for (auto* child : std::initializer_list<juce::Component*>{&controlsCaption, &complexityCaption, &complexityHint,
                                                               &complexityValue, &complexityKnob})
        addAndMakeVisible(child);

    for (const auto& key : rv::controlKeys)
    {
        auto cell = std::make_unique<ControlCell>();
        cell->key = key;
        cell->knob = std::make_unique<Knob>(40, "accent");
        cell->knob->setTooltip(controlHelpText(key));
        cell->knob->onMessage = statusSink();
        cell->knob->onChange = [this, key = std::string(key)](int v) { changeControl(key, v); };
        cell->knob->onGestureEnd = [this, key = std::string(key)] { endControlGesture(key); };
        cell->knob->onHover = [this, key = std::string(key)](bool entered) {
            guarded([this, &key, entered] { updateHelp(entered ? key : std::string()); });
        };
        cell->nameLabel.setText(controlDisplayName(key), juce::dontSendNotification);
        cell->nameLabel.setJustificationType(juce::Justification::centred);
        cell->nameLabel.setTooltip(controlHelpText(key));
        cell->valueLabel.setJustificationType(juce::Justification::centred);
        cell->valueLabel.getProperties().set("muted", true);
        addAndMakeVisible(*cell->knob);
        addAndMakeVisible(cell->nameLabel);
        addAndMakeVisible(cell->valueLabel);
        controlCells.push_back(std::move(cell));
    }

    styleDefaultsButton.setButtonText(tr("Style defaults"));
    styleDefaultsButton.onClick = [this] { applyStyleDefaults(); };
    helpBox.framed = true;
    helpBox.minFontSize = 10.0f;
    addAndMakeVisible(styleDefaultsButton);
    addAndMakeVisible(helpBox);
    updateHelp({});
}

// A step runs at once when the last one lies a frame behind, else with the
// latest value a frame after it (KnobSteps); the knob shows its value at
// once, and its value label too.
void MainView::changeControl(const std::string& key, int percent)
{
    knobSteps.step(key, percent, [this, key](int v) {
        showKnobsNow();
        guarded([&] { session->setControl(key, v); });
    });
    if (const auto waiting = knobSteps.waiting(key))
        for (auto& cell : controlCells)
            if (cell->key == key)
                cell->valueLabel.setText(juce::String(*waiting) + " %", juce::dontSendNotification);
}

void MainView::changeComplexity(int percent)
{
    knobSteps.step("complexity", percent, [this](int v) {
        showKnobsNow();
        guarded([&] { session->setComplexity(v); });
    });
    if (const auto waiting = knobSteps.waiting("complexity"))
        complexityValue.setText(juce::String(*waiting) + " %", juce::dontSendNotification);
}

// A render of a long song holds the message thread for tens of
// milliseconds: what the knobs show is put on the screen before it, so that
// the hand sees the knob follow it at once, not a render later.
void MainView::showKnobsNow()
{
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}

void MainView::endControlGesture(const std::string& key)
{
    // The song ends on the value let go, even when its render was waiting.
    knobSteps.flush();
    guarded([this, &key] { session->commitControl(key); });
}

void MainView::endComplexityGesture()
{
    knobSteps.flush();
    guarded([this] { session->commitComplexity(); });
}

void MainView::applyStyleDefaults()
{
    guarded([this] { session->applyStyleDefaults(); });
}

void MainView::updateHelp(const std::string& key)
{
    hoveredControl = key;
    juce::String text;
    if (key == "complexity")
    {
        text = "**" + tr("Complexity") + "**\n" + complexityHelpText();
    }
    else if (!key.empty())
    {
        text = "**" + controlDisplayName(key) + "**\n" + controlHelpText(key);
    }
    else
    {
        const auto general = tr("Hover a control to see what it does. The controls act on the song at once, and on the "
                                "motifs when you let go: your edits and the padlocked rows stay (Swing, Intensity and "
                                "Variation act on the song only).");
        const auto energy = toBoxMarkup(
            tr("<b>Energy</b> — the gauge of each section in the song: how busy and loud it "
               "plays (50 % = the motif as written). It is set per section, in the "
               "Structure tab."));
        text = general + "\n\n" + energy;
        // Measured as it would show: with both paragraphs in the box, at the
        // size the box would fit them to.
        if (helpBox.getWidth() > 0)
        {
            TextBox candidate;
            candidate.framed = helpBox.framed;
            candidate.fontSize = helpBox.fontSize;
            candidate.minFontSize = helpBox.minFontSize;
            candidate.setBounds(helpBox.getBounds());
            candidate.text = text;
            const float size = candidate.fitFontSize();
            if (candidate.textHeight(static_cast<float>(helpBox.getWidth()), size)
                > static_cast<float>(helpBox.getHeight()))
                text = general;
        }
    }
    helpBox.setText(text);
}

void MainView::refreshControls()
{
    // A knob whose step waits for its frame keeps the value it shows.
    const int complexity = knobSteps.waiting("complexity").value_or(session->complexity);
    complexityKnob.setValue(complexity, false);
    complexityValue.setText(juce::String(complexity) + " %", juce::dontSendNotification);
    for (auto& cell : controlCells)
    {
        const int percent = knobSteps.waiting(cell->key).value_or(session->controlPercent(cell->key));
        const int shown = std::clamp(percent, 0, 100);
        if (cell->knob->value != shown)
            cell->knob->setValue(shown, false);
        cell->valueLabel.setText(juce::String(percent) + " %", juce::dontSendNotification);
    }
}

} // namespace rv::ui
