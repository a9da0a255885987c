// Where the main view puts everything: the top row, the header with its LCD
// panel, the controls panel, the tabs, the output bar and the status line, at
// the default and the smallest size, with text widths measured through the
// theme's own fonts (so a change of font cannot push a widget off its place).
#include "model/BuiltinDocuments.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "support/UiTestSupport.h"
#include "ui/main/MainView.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"
#include "ui/views/NoteMapPanel.h"

namespace rv::test {
namespace {

using juce::Rectangle;

class MainViewLayout : public ::testing::Test
{
protected:
    void useThemeNamed(const std::string& name)
    {
        ui::setCurrentTheme(ui::loadTheme(processor.library, name));
        testLook().applyThemeColours();
    }

    ui::MainView& makeView(int width, int height)
    {
        view.reset();
        view = std::make_unique<ui::MainView>(RhyvoEditor::pluginParts(processor), testLook());
        view->setSize(width, height);
        return *view;
    }

    // The header's texts as a user sees them in English.
    void setHeaderTexts(ui::MainView& v, const juce::String& suffix = {})
    {
        v.newTakeButton.setButtonText("New take" + suffix);
        v.keepTakeButton.setButtonText("Keep take" + suffix);
        v.songRangeButton.setButtonText("Song" + suffix);
        v.sectionRangeButton.setButtonText("Section" + suffix);
        v.fillRangeButton.setButtonText("Fill" + suffix);
        v.loopButton.setButtonText("Loop" + suffix);
        v.withHostButton.setButtonText("With host" + suffix);
        v.styleCaption.setText("Style", juce::dontSendNotification);
        v.seedCaption.setText("Song seed" + suffix, juce::dontSendNotification);
        v.tempoCaption.setText("Tempo", juce::dontSendNotification);
        v.drawCaption.setText("Draw", juce::dontSendNotification);
        v.takeCaption.setText("Take", juce::dontSendNotification);
        // The texts above are set without notification, so the layout is run again by hand to
        // place the header with their new widths.
        v.resized();
    }

    // Each test starts from the "console" theme, so widths measured before any switch come from
    // one known set of fonts.
    void SetUp() override { useThemeNamed("console"); }

    RhyvoProcessor processor;
    std::unique_ptr<ui::MainView> view;
};

// Returns the width in pixels of the text in the current theme's UI font at that size and style.
// The expectations below are built from it rather than fixed numbers, so a theme with wider fonts
// moves the widgets with it.
int uiTextWidth(const juce::String& text, float size, int style)
{
    return ui::textWidth(text, ui::currentTheme().uiFont(size, style));
}

TEST_F(MainViewLayout, FrameAtTheDefaultAndTheSmallestSize)
{
    // Both sizes are checked with the same formulas: the top row is built from the right edge, the
    // rest from the view's height.
    for (const auto& [w, h] : {std::pair{1500, 900}, std::pair{1400, 820}})
    {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        auto& v = makeView(w, h);
        // The history button is its bold 13 px text plus 24 px of padding. It ends 12 px from the
        // right edge, at y 2, 22 px high.
        const int history = uiTextWidth(v.historyButton.getButtonText(), 13.0f, juce::Font::bold) + 24;
        EXPECT_EQ(v.historyButton.getBounds(), Rectangle<int>(w - 12 - history, 2, history, 22));
        // Redo and undo are 26 px wide, 2 px apart, left of a 6 px gap before the history button.
        // Redo starts 28 px before that gap and undo 58 px before it.
        EXPECT_EQ(v.redoButton.getBounds(), Rectangle<int>(w - 12 - history - 6 - 28, 2, 26, 22));
        EXPECT_EQ(v.undoButton.getBounds(), Rectangle<int>(w - 12 - history - 6 - 58, 2, 26, 22));
        // This puts the about label's right edge 2 px left of the undo button's x. The label is
        // its 12 px text plus 24 px and fills the full 26 px row height.
        const int aboutRight = w - 12 - history - 6 - 60;
        const int about = uiTextWidth(v.aboutLabel.getText(), 12.0f, juce::Font::plain) + 24;
        EXPECT_EQ(v.aboutLabel.getBounds(), Rectangle<int>(aboutRight - about, 0, about, 26));
        // The menu bar gets everything from x 0 up to the about label.
        EXPECT_EQ(v.menuBar.getBounds(), Rectangle<int>(0, 0, aboutRight - about, 26));

        // At 1500 x 900 this gives a status line of (14, 880, 1472, 20), an output bar of (12,
        // 836, 1476, 40) and a controls panel of (12, 92, 250, 740). The tabs are (272, 92, 1216,
        // 740): 10 px right of the panel, ending 12 px from the right edge.
        EXPECT_EQ(v.statusLabel.getBounds(), Rectangle<int>(14, h - 20, w - 28, 20));
        EXPECT_EQ(v.outBar, Rectangle<int>(12, h - 64, w - 24, 40));
        EXPECT_EQ(v.knobPanel, Rectangle<int>(12, 92, 250, h - 160));
        EXPECT_EQ(v.tabs.getBounds(), Rectangle<int>(272, 92, w - 284, h - 160));
        EXPECT_EQ(v.tabs.getTabBarDepth(), 36);
    }
}

TEST_F(MainViewLayout, ALongAboutTextTakesAtMostHalfTheRowLeftOfTheUndoButton)
{
    auto& v = makeView(1400, 820);
    // Sixty repeats make a text far wider than the row, so the clamp decides the width, not the
    // text.
    v.aboutLabel.setText(juce::String::repeatedString("About and support ", 60), juce::dontSendNotification);
    v.resized();
    // Together these say the label fills the rest of the row after its x and takes half of undo.x
    // - 2. For example, if undo.x - 2 is 401, the label is 200 wide at x 201, and the menu bar
    // gets the 201 px left of it.
    EXPECT_EQ(v.aboutLabel.getWidth(), v.undoButton.getX() - 2 - v.aboutLabel.getX());
    EXPECT_EQ(v.aboutLabel.getWidth(), (v.undoButton.getX() - 2) / 2);
    EXPECT_EQ(v.menuBar.getWidth(), v.aboutLabel.getX());
}

// At 1800 px the logo and the style column get all they ask for, whatever the
// theme's fonts are.
TEST_F(MainViewLayout, HeaderWithRoomGivesTheLogoAndTheStyleColumnTheirFullWidth)
{
    // The expected bounds are fixed numbers, so each of the four themes must fit its fonts in the
    // room that 1800 px leaves.
    for (const auto* theme : {"console", "hardware", "night", "studio"})
    {
        SCOPED_TRACE(theme);
        useThemeNamed(theme);
        auto& v = makeView(1800, 900);
        setHeaderTexts(v);
        // The 198 px logo slot plus a 14 px gap puts the LCD panel at x 224. The panel is 2 px
        // higher and 4 px taller than the logo.
        EXPECT_EQ(v.logo.getBounds(), Rectangle<int>(12, 36, 198, 46));
        EXPECT_EQ(v.lcdPanel.getX(), 12 + 212);
        EXPECT_EQ(v.lcdPanel.getY(), 34);
        EXPECT_EQ(v.lcdPanel.getHeight(), 50);
        // Style column: 210 px, of which the caption and box get 190.
        EXPECT_EQ(v.styleCaption.getBounds(), Rectangle<int>(12 + 212 + 4 + 10, 34 + 4 + 3, 190, 13));
        // The star is square and right-aligned with the caption, and the style box stops 2 px
        // before it. Box and star share the caption's 190 px.
        EXPECT_EQ(v.favouriteStar.getRight(), v.styleCaption.getRight());
        EXPECT_EQ(v.favouriteStar.getWidth(), v.favouriteStar.getHeight());
        EXPECT_EQ(v.styleBox.getRight(), v.favouriteStar.getX() - 2);
        // The seed column starts after the 210 px style column, a 2 px gap and the same 10 px
        // inset: 12 + 212 + 4 + 210 + 2 + 10 = 450.
        EXPECT_EQ(v.seedCaption.getX(), 12 + 212 + 4 + 210 + 2 + 10);
        EXPECT_EQ(v.drawDice.getWidth(), v.drawDice.getHeight());
        // A tolerance of one pixel allows for rounding when the two widths differ by an odd
        // amount.
        EXPECT_NEAR(v.drawDice.getBounds().getCentreX(), v.drawCaption.getBounds().getCentreX(), 1);

        // The take buttons follow the LCD panel; the transport and the range
        // buttons sit at the right end, the room left over between them.
        EXPECT_EQ(v.newTakeButton.getX(), v.lcdPanel.getRight() + 12);
        EXPECT_EQ(v.keepTakeButton.getX(), v.newTakeButton.getRight() + 6);
        // From the right: with-host ends 12 px from the edge, and loop and fill follow with 6 px
        // gaps. Section and song touch the button to their right with no gap.
        EXPECT_EQ(v.withHostButton.getRight(), 1800 - 12);
        EXPECT_EQ(v.loopButton.getRight(), v.withHostButton.getX() - 6);
        EXPECT_EQ(v.fillRangeButton.getRight(), v.loopButton.getX() - 6);
        EXPECT_EQ(v.sectionRangeButton.getRight(), v.fillRangeButton.getX());
        EXPECT_EQ(v.songRangeButton.getRight(), v.sectionRangeButton.getX());
        // Next sits 8 px plus its 34 px slot left of the song button. Prev starts three 36 px
        // slots further left.
        EXPECT_EQ(v.nextButton.getBounds(), Rectangle<int>(v.songRangeButton.getX() - 8 - 34, 42, 32, 34));
        EXPECT_EQ(v.prevButton.getX(), v.nextButton.getX() - 3 * 36);
        // The room left between the take buttons and the transport must stay positive, or the two
        // groups would overlap.
        EXPECT_GT(v.prevButton.getX(), v.keepTakeButton.getRight());
        // The host label spans from 20 px left of prev to 20 px right of next, at y 76 below the
        // 34 px buttons.
        EXPECT_EQ(v.hostLabel.getBounds(),
                  Rectangle<int>(v.prevButton.getX() - 20, 76, v.nextButton.getRight() - v.prevButton.getX() + 40, 14));
        for (auto* button : {&v.newTakeButton, &v.keepTakeButton, &v.songRangeButton, &v.loopButton})
        {
            EXPECT_EQ(button->getY(), 42);
            EXPECT_EQ(button->getHeight(), 34);
        }
    }
}

// Without room, the style column gives up at most 60 px and the logo never
// gets narrower than 54 px (40 drawn); beyond that the last ones get less.
TEST_F(MainViewLayout, HeaderWithoutRoomSqueezesTheStyleColumnAndTheLogoToTheirLeast)
{
    // This is the smallest size, with every suffixed text long enough to force all the squeezing.
    auto& v = makeView(1400, 820);
    setHeaderTexts(v, " with a long translation");
    // The logo is drawn 40 px wide in a 54 px slot, which puts the LCD at x 66. The 130 px caption
    // means a 150 px style column, the most it gives up (60 px).
    EXPECT_EQ(v.logo.getWidth(), 40);
    EXPECT_EQ(v.styleCaption.getWidth(), 150 - 20);
    EXPECT_EQ(v.lcdPanel.getX(), 12 + 54);
    // However hard the rest is squeezed, these three stay inside the 12 px margins and never get a
    // negative width.
    for (auto* child : {static_cast<juce::Component*>(&v.withHostButton), static_cast<juce::Component*>(&v.prevButton),
                        static_cast<juce::Component*>(&v.keepTakeButton)})
    {
        EXPECT_GE(child->getX(), 12);
        EXPECT_LE(child->getRight(), 1400 - 12);
        EXPECT_GE(child->getWidth(), 0);
    }

    // A header of ordinary texts at the smallest size: the style column
    // keeps what it can.
    setHeaderTexts(v);
    // Only lower bounds here: with ordinary texts the layout may keep more than the least.
    EXPECT_GE(v.styleCaption.getWidth(), 130);
    EXPECT_GE(v.logo.getWidth(), 40);
    EXPECT_LE(v.withHostButton.getRight(), 1400 - 12);
}

TEST_F(MainViewLayout, ControlRowsAre82PxBelow900AndOtherwise86)
{
    // Each case gives the theme, the view height, the expected distance between knob rows, the
    // knob size and the complexity knob's size.
    struct Case
    {
        const char* theme;
        int height;
        int row;
        juce::Point<int> knob;
        juce::Point<int> complexity;
    };
    // Heights 899 and 900 sit on either side of the threshold. Console has 44 x 46 knobs and a 62
    // x 64 complexity knob; night and studio use 96 x 22 for both.
    for (const auto& c : {Case{"console", 899, 82, {44, 46}, {62, 64}}, Case{"console", 900, 86, {44, 46}, {62, 64}},
                          Case{"night", 899, 82, {96, 22}, {96, 22}}, Case{"studio", 900, 86, {96, 22}, {96, 22}}})
    {
        SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.height));
        useThemeNamed(c.theme);
        auto& v = makeView(1500, c.height);
        // The cells are laid out two per row, so cells 0 and 2 are in consecutive rows and their
        // knob y difference is one row pitch.
        ASSERT_EQ(v.controlCells.size(), 8u);
        const auto& first = *v.controlCells[0];
        const auto& third = *v.controlCells[2];
        EXPECT_EQ(third.knob->getY() - first.knob->getY(), c.row);
        EXPECT_EQ(first.knob->getWidth(), c.knob.x);
        EXPECT_EQ(first.knob->getHeight(), c.knob.y);
        EXPECT_EQ(v.complexityKnob.getWidth(), c.complexity.x);
        EXPECT_EQ(v.complexityKnob.getHeight(), c.complexity.y);

        // Inner area: 12 px in from the panel's sides, 10 from its top.
        EXPECT_EQ(v.controlsCaption.getBounds(), Rectangle<int>(24, 102, 226, 20));
        EXPECT_EQ(v.complexityArea, Rectangle<int>(24, 126, 226, 78));
        const int column = c.theme == std::string("console") ? 62 : 96;
        // The caption starts 8 px inside the area, past the knob column and a 10 px gap, and ends
        // 8 px before the area's right. For console that is x 104, 138 px wide, ending at 242.
        EXPECT_EQ(v.complexityCaption.getBounds(), Rectangle<int>(32 + column + 10, 134, 226 - 16 - column - 10, 20));
        EXPECT_EQ(v.complexityHint.getY(), 154);
        EXPECT_EQ(v.complexityValue.getY(), 172);
        // The hint's font size is read from its "size" property and doubled so that half sizes
        // compare as integers: 9.5 to 12 pass.
        const int hintSize = static_cast<int>(static_cast<double>(v.complexityHint.getProperties()["size"]) * 2);
        EXPECT_GE(hintSize, 19);
        EXPECT_LE(hintSize, 24);

        // Two columns of 113 px; the names and values under each knob band.
        const int band = std::min(c.row, c.knob.y + 2);
        // The knob band is the knob height plus 2, capped at one row, and the name takes the rest
        // of the row, at most 18 px. For console at 899: band = min(82, 48) = 48, so the name sits
        // at y 260, 18 px high. The 212 is the complexity area's bottom (204) plus 8.
        EXPECT_EQ(first.nameLabel.getBounds(), Rectangle<int>(24, 212 + band, 113, std::min(c.row - band, 18)));
        EXPECT_EQ(v.controlCells[1]->nameLabel.getX(), 24 + 113);
        // Each knob is centred in its 113 px column: for console, (113 - 44) / 2 = 34, so x 58.
        EXPECT_EQ(first.knob->getX(), 24 + (113 - c.knob.x) / 2);
        // The defaults button starts four rows plus 4 px below y 212: at 899, 212 + 328 + 4 = 544.
        EXPECT_EQ(v.styleDefaultsButton.getBounds(), Rectangle<int>(24, 212 + 4 * c.row + 4, 226, 28));
        // The gap above the help box is 6 px below 900 and 8 px at 900 or more. The box then fills
        // down to 10 px above the panel's bottom.
        EXPECT_EQ(v.helpBox.getY(), v.styleDefaultsButton.getBottom() + (c.height < 900 ? 6 : 8));
        EXPECT_EQ(v.helpBox.getBottom(), v.knobPanel.getBottom() - 10);
    }
}

TEST_F(MainViewLayout, OutputBar)
{
    auto& v = makeView(1500, 900);
    // The inner area is the bar less 12 px on each side and 6 px top and bottom. At 1500 x 900
    // that is (24, 842, 1452, 28).
    const auto inner = v.outBar.reduced(12, 6);
    // The MIDI-out caption is measured in upper case with the label font, plus 14 px, never under
    // 80. The note-map caption uses the 13 px UI font plus 10, never under 74.
    const int caption = std::max(80, ui::textWidth(ui::upperCase(v.midiOutCaption.getText()),
                                                   testLook().getLabelFont(v.midiOutCaption))
                                         + 14);
    EXPECT_EQ(v.midiOutCaption.getBounds(), Rectangle<int>(inner.getX(), inner.getY(), caption, 28));
    const int mapCaption = std::max(74, uiTextWidth(v.noteMapCaption.getText(), 13.0f, juce::Font::plain) + 10);
    EXPECT_EQ(v.noteMapCaption.getBounds(), Rectangle<int>(inner.getX() + caption, inner.getY(), mapCaption, 28));
    const int boxX = inner.getX() + caption + mapCaption;
    // The box (200 px), a 6 px gap, the learn button (90 px) and a 14 px gap come before the
    // zones.
    EXPECT_EQ(v.noteMapBox.getBounds(), Rectangle<int>(boxX, inner.getY() + 3, 200, 22));
    EXPECT_EQ(v.learnButton.getBounds(), Rectangle<int>(boxX + 206, inner.getY() + 3, 90, 22));
    const int zonesX = boxX + 206 + 90 + 14;
    const int r = inner.getRight() - zonesX;
    // The zones share what is left (r): song and section each get r * 2 / 5 less 6 px of insets,
    // and the sections zone gets the remainder.
    const int p = r * 2 / 5;
    EXPECT_EQ(v.songZone.getBounds(), Rectangle<int>(zonesX + 3, inner.getY(), p - 6, 28));
    EXPECT_EQ(v.sectionZone.getBounds(), Rectangle<int>(zonesX + p + 3, inner.getY(), r * 2 / 5 - 6, 28));
    EXPECT_EQ(v.sectionsZone.getBounds(),
              Rectangle<int>(zonesX + p + r * 2 / 5 + 3, inner.getY(), r - p - r * 2 / 5 - 12, 28));
}

TEST_F(MainViewLayout, TheNoteMapWindowCoversTheWholeViewAfterAResize)
{
    auto& v = makeView(1500, 900);
    // The panel opened here has to follow the view's later setSize, not just match its size when
    // opened.
    v.openNoteMap();
    ASSERT_NE(v.noteMapPanel, nullptr);
    EXPECT_EQ(v.noteMapPanel->getBounds(), Rectangle<int>(0, 0, 1500, 900));
    v.setSize(1400, 820);
    EXPECT_EQ(v.noteMapPanel->getBounds(), Rectangle<int>(0, 0, 1400, 820));
}

// The About card keeps its size at every size the editor allows and shrinks
// only in a panel smaller than 660 x 376, always to 40 px less.
TEST(AboutPanelLayout, CardSizeAndButtonRow)
{
    // Without a fixture, the theme is applied here before the panel is built.
    useTheme();
    ui::AboutPanel panel;
    // Each tuple is the panel size followed by the expected card size. The card stays 620 x 336
    // down to 660 x 376. Below that it is 40 px less than the panel (659 x 375 gives 619 x 335,
    // 300 x 200 gives 260 x 160), clamped at zero for 20 x 10.
    for (const auto& [w, h, cw, ch] :
         {std::tuple{1500, 900, 620, 336}, std::tuple{840, 492, 620, 336}, std::tuple{660, 376, 620, 336},
          std::tuple{659, 375, 619, 335}, std::tuple{300, 200, 260, 160}, std::tuple{20, 10, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        panel.setSize(w, h);
        EXPECT_EQ(panel.card.getWidth(), cw);
        EXPECT_EQ(panel.card.getHeight(), ch);
        if (cw == 620)
        {
            // With a full-size card, title plus version and the tagline share the inner width of
            // 564 = 620 - 2 * 28.
            EXPECT_EQ(panel.title.getWidth() + panel.version.getWidth(), 564);
            EXPECT_EQ(panel.tagline.getWidth(), 564);
        }
        // The close button ends at the inner area's right edge. The inner width is clamped at 0,
        // so a card of zero width still gives a valid right edge.
        EXPECT_EQ(panel.closeButton.getRight(), panel.card.getX() + 28 + std::max(0, cw - 56));
    }

    panel.setSize(1500, 900);
    // A 600-character text cannot push the button past the card's inner 564 px.
    panel.closeButton.setButtonText(juce::String::repeatedString("Close ", 100));
    panel.resized();
    EXPECT_EQ(panel.closeButton.getWidth(), 564);
    EXPECT_EQ(panel.closeButton.getRight(), panel.card.getX() + 28 + 564);
}

TEST(AboutPanelAddresses, TheWebSiteHasAFrenchPathAndTheRootForEveryOtherLanguage)
{
    // The French, German and Spanish documents are added with empty string tables only if missing,
    // so setLanguage can switch to each of them.
    Library library;
    addBuiltinDocuments(library);
    for (const auto* code : {"fr", "de", "es"})
        if (!library.find("i18n", code))
            library.add("i18n", code, R"({"strings": {}})");
    EXPECT_EQ(ui::webSiteUrl(""), "");
    struct Case
    {
        const char* language;
        const char* base;
        const char* expected;
    };
    // For French, a French path is added to the base, whether or not the base ends in a slash.
    // Every other language gets the base with exactly one trailing slash, even from a doubled one.
    for (const auto& c : {Case{"fr", "https://example.org/", "https://example.org/fr/"},
                          Case{"fr", "https://example.org", "https://example.org/fr/"},
                          Case{"de", "https://example.org//", "https://example.org/"},
                          Case{"es", "https://example.org", "https://example.org/"},
                          Case{"en", "https://example.org/", "https://example.org/"}})
    {
        SCOPED_TRACE(c.language);
        setLanguage(library, c.language);
        EXPECT_EQ(ui::webSiteUrl(c.base), c.expected);
    }
    // English is set back before the panel is built, so the panel reads the same addresses as a
    // fresh start.
    setLanguage(library, "en");
    // No address published: both link buttons hidden, "Close" alone.
    ui::AboutPanel panel;
    // Each link button is shown exactly when its address is non-empty; the close button always is.
    EXPECT_EQ(panel.supportButton.isVisible(), ui::supportPageUrl().isNotEmpty());
    EXPECT_EQ(panel.siteButton.isVisible(), ui::webSiteUrl().isNotEmpty());
    EXPECT_TRUE(panel.closeButton.isVisible());
}

} // namespace
} // namespace rv::test
