#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// The author's support page; empty while none is published (its button is then hidden).
juce::String supportPageUrl();
// The product's web site in the language in force: "/fr/" for French, "/"
// otherwise; empty while no site is published (its button is then hidden).
juce::String webSiteUrl();
// The same for a given base address (a trailing "/" is dropped).
juce::String webSiteUrl(const juce::String& base);

// The About overlay: a dimmed backdrop over the whole editor with a card that
// names the product, its version, how it is offered and supported, and its
// credits. It never deletes itself: the editor does, after onClose.
class AboutPanel : public juce::Component
{
public:
    AboutPanel();

    // The close button and Escape.
    std::function<void()> onClose;

    juce::Label title, tagline, version, body, credits;
    juce::TextButton supportButton, siteButton, closeButton;
    juce::Rectangle<int> card;

    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
};

} // namespace rv::ui
