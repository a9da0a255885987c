/*
 * Builds the About overlay. The constructor fills and styles the labels, picks the support
 * sentence and which link buttons show from whether their addresses are set, and wires the
 * buttons. resized centres the card and lays its contents out top to bottom, clamping every size
 * so a very small editor gives zero-sized parts rather than negative ones. Closing, by the button
 * or by Escape, only calls onClose; paint draws the backdrop and the card that resized placed.
 */
#include "ui/shell/AboutPanel.h"

#include "text/Translation.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include "TembrioVersion.h"

#include <algorithm>

namespace rv::ui {

namespace {

// Left empty until they are published: the buttons and the author line stay hidden.
constexpr const char* supportPage = "";
constexpr const char* webSite = "";
constexpr const char* authorCredit = "";
constexpr const char* versionText = TEMBRIO_VERSION;

// Text size, muted and bold are stored as component properties rather than set on the label; muted
// and bold are set only when true.
void styleLabel(juce::Label& label, float size, bool muted, bool bold)
{
    label.getProperties().set("size", static_cast<double>(size));
    if (muted)
        label.getProperties().set("muted", true);
    if (bold)
        label.getProperties().set("bold", true);
}

} // namespace

juce::String supportPageUrl()
{
    return juce::String::fromUTF8(supportPage);
}

juce::String webSiteUrl()
{
    // The built-in address goes through the same trimming and language suffix as any given one.
    return webSiteUrl(juce::String::fromUTF8(webSite));
}

juce::String webSiteUrl(const juce::String& base)
{
    // An empty base gives an empty address, which keeps the site button hidden.
    if (base.isEmpty())
        return {};
    auto root = base;
    // Every trailing slash goes: "base//" becomes "base" before the suffix is added.
    while (root.endsWithChar('/'))
        root = root.dropLastCharacters(1);
    return root + (currentLanguage() == "fr" ? "/fr/" : "/");
}

AboutPanel::AboutPanel()
{
    // Focus lets Escape reach keyPressed.
    setWantsKeyboardFocus(true);

    title.setText("Tembrio", juce::dontSendNotification);
    styleLabel(title, 20.0f, false, true);
    tagline.setText(tr("MIDI drum sequencer and song-structure editor, built on editable motifs"),
                    juce::dontSendNotification);
    styleLabel(tagline, 13.0f, true, false);
    version.setText(trArgs("Version {v}", {{"v", versionText}}), juce::dontSendNotification);
    styleLabel(version, 12.0f, true, false);
    version.setJustificationType(juce::Justification::centredRight);

    // One check picks both the body's support sentence and whether the support button shows.
    const bool support = supportPageUrl().isNotEmpty();
    const auto supportSentence =
        support ? tr("If it finds its way into your tracks, a coffee on Ko-fi pays for the next features and for the "
                     "Mac version. Sharing a track made with it, or telling a friend, helps just as much.")
                : tr("Sharing a track made with it, or telling a friend, is the best way to support it.");
    body.setText(tr("Tembrio is free: every feature, no account, no time limit.") + "\n\n" + supportSentence,
                 juce::dontSendNotification);
    styleLabel(body, 14.0f, false, false);
    body.getProperties().set("wrap", true);
    body.setJustificationType(juce::Justification::topLeft);

    juce::String credit = juce::String::fromUTF8(authorCredit);
    // The newline is added only with a credit, so the credits never start with a blank line.
    if (credit.isNotEmpty())
        credit += "\n";
    credits.setText(credit + tr("Made with JUCE. VST is a registered trademark of Steinberg Media Technologies GmbH."),
                    juce::dontSendNotification);
    styleLabel(credits, 12.0f, true, false);
    credits.getProperties().set("wrap", true);
    credits.setJustificationType(juce::Justification::bottomLeft);

    for (auto* label : {&title, &tagline, &version, &body, &credits})
        addAndMakeVisible(*label);

    supportButton.setButtonText(tr("Support on Ko-fi"));
    setPrimary(supportButton, true);
    // The address is read again at each click.
    supportButton.onClick = [] { juce::URL(supportPageUrl()).launchInDefaultBrowser(); };
    siteButton.setButtonText(tr("Web site"));
    siteButton.setTooltip(tr("Updates, the manuals and the demo video"));
    siteButton.onClick = [] { juce::URL(webSiteUrl()).launchInDefaultBrowser(); };
    closeButton.setButtonText(tr("Close"));
    // onClose may be unset; the panel never removes itself.
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    // Added hidden; each link button is shown just below only when its address is non-empty.
    addChildComponent(supportButton);
    addChildComponent(siteButton);
    addAndMakeVisible(closeButton);
    supportButton.setVisible(support);
    siteButton.setVisible(webSiteUrl().isNotEmpty());
}

bool AboutPanel::keyPressed(const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // Only plain Escape closes; with Shift, Ctrl or Alt the key is passed on by returning false.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || modifiers.isShiftDown() || modifiers.isCtrlDown()
        || modifiers.isAltDown())
        return false;
    if (onClose)
        onClose();
    return true;
}

void AboutPanel::paint(juce::Graphics& g)
{
    // The nearly opaque backdrop covers the whole editor behind the card.
    g.fillAll(currentTheme().colourWithAlpha("window", 245));
    fillRounded(g, card.toFloat(), "panel", 10.0f);
}

void AboutPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The card is at most 620 by 336, with 20 pixels kept free on every side: a 500 by 300 editor
    // gets a 460 by 260 card.
    const int cw = std::min(620, w - 40), ch = std::min(336, h - 40);
    // The max(0) keeps the card from a negative size when the editor is under 40 pixels wide or
    // high.
    card = {(w - cw) / 2, (h - ch) / 2, std::max(0, cw), std::max(0, ch)};

    const int x0 = card.getX() + 28, y0 = card.getY() + 24;
    // 28 pixels of padding left and right, 24 above and below.
    const int g = std::max(0, cw - 56), height = std::max(0, ch - 48);
    const int t = std::min(32, height);
    const int v = std::min(200, g);
    // The version sits right-aligned in up to 200 pixels at the top; the title takes the rest of
    // that row.
    version.setBounds(x0 + g - v, y0, v, t);
    title.setBounds(x0, y0, g - v, t);
    const int l = std::min(20, height - t);
    tagline.setBounds(x0, y0 + t, g, l);

    // The rest splits into a 12-pixel gap, the text block, a 14-pixel gap and a 34-pixel button
    // row; at full size r is 236, the text block 176, credits 36 and the body 132, leaving 8
    // pixels between them.
    const int r = height - t - l;
    const int a = std::min(12, r);
    const int b = std::min(34, r - a);
    const int s = r - a - b;
    const int c = std::min(14, s);
    const int rest = s - c;
    const int u = std::min(36, rest);
    const int y1 = y0 + t + l + a;
    body.setBounds(x0, y1, g, (rest - u) - std::min(8, rest - u));
    credits.setBounds(x0, y1 + rest - u, g, u);

    juce::Rectangle<int> row(x0, y1 + s, g, b);
    const auto font = currentTheme().uiFont(13.0f, juce::Font::bold);
    // Each button is its text width plus 32, capped to the row; left-placed buttons keep an
    // 8-pixel gap after them.
    const auto place = [&](juce::TextButton& button, bool fromRight) {
        const int width = std::min(row.getWidth(), textWidth(button.getButtonText(), font) + 32);
        button.setBounds(fromRight ? row.removeFromRight(width) : row.removeFromLeft(width));
        if (!fromRight)
            row.removeFromLeft(std::min(8, row.getWidth()));
    };
    // Support and site buttons fill from the left and Close from the right; hidden buttons take no
    // room.
    if (supportButton.isVisible())
        place(supportButton, false);
    if (siteButton.isVisible())
        place(siteButton, false);
    place(closeButton, true);
}

} // namespace rv::ui
