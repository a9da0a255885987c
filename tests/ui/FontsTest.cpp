/*
 * Checks the program's fonts on a machine with no display. The embedded font files must load with
 * outlines and draw exactly like JUCE's own face built from the same bytes. Fonts built by
 * makeFont must keep a positive descent in every theme, give every character one advance in the
 * monospaced face, and paint symbols instead of the missing-glyph box. themesToCheck supplies
 * every built-in theme plus one naming unknown families, so the fallback path is always covered.
 * paint draws one character into a small image, and samePixels and hasInk judge those images.
 */
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "support/UiTestSupport.h"
#include "ui/shell/Fonts.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using rv::ui::Theme;

// The built-in themes and a user theme naming families no machine has.
std::vector<Theme> themesToCheck()
{
    // A fresh library holding only the built-in documents, so listThemes returns the built-in
    // themes and no user theme.
    rv::Library library;
    rv::addBuiltinDocuments(library);
    std::vector<Theme> themes;
    for (const auto& id : rv::ui::listThemes(library))
        themes.push_back(rv::ui::loadTheme(library, id));
    // Starts from the test theme and swaps both families for names no machine has, so makeFont
    // must fall back for the UI and the mono font alike.
    Theme unknown = rv::test::testTheme();
    unknown.name = "unknown families";
    unknown.uiFamily = "No Such Sans";
    unknown.monoFamily = "No Such Mono";
    themes.push_back(unknown);
    return themes;
}

// One character painted white on black, large enough to tell glyphs apart.
juce::Image paint(const juce::Font& font, juce::juce_wchar character)
{
    // The cleared RGB image starts black; a 28-point glyph with its baseline at y = 30 leaves
    // about ten pixels below it for tails, inside the 40 x 40 frame.
    juce::Image image(juce::Image::RGB, 40, 40, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);
    g.setFont(font.withHeight(28.0f));
    g.drawSingleLineText(juce::String::charToString(character), 6, 30);
    return image;
}

// Compares every pixel exactly, reading the size from a; both images come from paint, so they
// share the 40 x 40 size.
bool samePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

// On paint's black background, any pixel brighter than 0.2 counts as drawn, so an empty cell
// returns false.
bool hasInk(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.2f)
                return true;
    return false;
}

TEST(Fonts, RunWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    // An unset DISPLAY and an empty one both pass.
    EXPECT_TRUE(display == nullptr || *display == '\0') << "these tests check the fonts on a machine with no display";
}

TEST(Fonts, EveryEmbeddedFileLoadsWithOutlines)
{
    // Each embedded file must give exactly one glyph for "A", with a non-empty outline and a
    // positive descent.
    for (const auto& file : rv::ui::embeddedFontFiles())
    {
        SCOPED_TRACE(file.fileName);
        const auto face = rv::ui::loadEmbeddedFontFile(file);
        ASSERT_NE(face, nullptr);
        juce::Path outline;
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face->getGlyphPositions("A", glyphs, offsets);
        ASSERT_EQ(glyphs.size(), 1);
        face->getOutlineForGlyph(glyphs[0], outline);
        EXPECT_FALSE(outline.isEmpty());
        EXPECT_GT(face->getDescent(), 0.0f);
    }
}

TEST(Fonts, EmbeddedFacesGiveJucesOwnGlyphsAndKerning)
{
    // The embedded files are read without JUCE's list of installed fonts, but
    // must draw exactly as JUCE's face of the same file: the same outlines,
    // advances, kerning and metrics.
    juce::String text;
    // The text covers U+0020 to U+017E, then kerning pairs such as "AV", "To" and "Ty", "fi" and
    // "ff", a few symbols, and U+10FFFD, which these tests use as a character with no glyph, so
    // the missing-glyph result is compared as well.
    for (juce::juce_wchar c = 0x20; c < 0x17F; ++c)
        text += juce::String::charToString(c);
    text += "AVATAR To Wa Yo fi ff LT Ty " + juce::String::fromUTF8("€ → ❄ ") + juce::String::charToString(0x10FFFD);
    for (const auto& file : rv::ui::embeddedFontFiles())
    {
        SCOPED_TRACE(file.fileName);
        const auto data = rv::ui::embeddedFontData(file);
        ASSERT_FALSE(data.empty());
        const auto ours = rv::ui::loadEmbeddedFontFile(file);
        // JUCE's face built from the same bytes is the reference every value below must equal.
        const auto juces = juce::Typeface::createSystemTypefaceFor(data.data(), data.size());
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(ours->getName(), juces->getName());
        EXPECT_EQ(ours->getStyle(), juces->getStyle());
        EXPECT_EQ(ours->getAscent(), juces->getAscent());
        EXPECT_EQ(ours->getDescent(), juces->getDescent());
        juce::Array<int> ourGlyphs, juceGlyphs;
        juce::Array<float> ourOffsets, juceOffsets;
        ours->getGlyphPositions(text, ourGlyphs, ourOffsets);
        juces->getGlyphPositions(text, juceGlyphs, juceOffsets);
        // The offsets give where each glyph starts, so equal offsets mean equal advances and
        // kerning over the whole string.
        EXPECT_EQ(ourOffsets, juceOffsets);
        ASSERT_EQ(ourGlyphs.size(), juceGlyphs.size());
        for (int i = 0; i < ourGlyphs.size(); ++i)
        {
            juce::Path ourOutline, juceOutline;
            ours->getOutlineForGlyph(ourGlyphs[i], ourOutline);
            juces->getOutlineForGlyph(juceGlyphs[i], juceOutline);
            EXPECT_TRUE(ourOutline == juceOutline) << "character " << i;
        }
    }
}

TEST(Fonts, ThemeFontsHaveDescentInEveryTheme)
{
    // A family JUCE cannot find by name gets a face without descent, and
    // every "g", "y" and "p" loses its tail.
    for (const auto& theme : themesToCheck())
    {
        SCOPED_TRACE(theme.name);
        // Plain, bold by style, mono, and fonts boldened afterwards: the boldened ones change
        // style after creation and so take the lookup by name tested further down.
        for (const auto& font : {theme.uiFont(13.0f), theme.uiFont(13.0f, juce::Font::bold), theme.monoFont(15.0f),
                                 theme.uiFont(11.0f).boldened(), theme.monoFont(15.0f).boldened()})
        {
            SCOPED_TRACE(font.getTypefaceName().toStdString() + " " + font.getTypefaceStyle().toStdString());
            EXPECT_GT(font.getDescent(), 0.0f);
            // Ascent above descent rules out a face whose metrics are swapped or both near zero.
            EXPECT_GT(font.getAscent(), font.getDescent());
        }
    }
}

TEST(Fonts, MonospacedFontsKeepOneAdvanceForBorrowedSymbols)
{
    for (const auto& theme : themesToCheck())
    {
        SCOPED_TRACE(theme.name);
        const auto mono = theme.monoFont(15.0f);
        // Four "i" and four "M" of equal width show one advance for letters; the snowflakes and
        // the symbol mix must take the same width, or columns of borrowed symbols would drift.
        const float width = mono.getStringWidthFloat("iiii");
        EXPECT_GT(width, 0.0f);
        EXPECT_FLOAT_EQ(mono.getStringWidthFloat("MMMM"), width);
        EXPECT_FLOAT_EQ(mono.getStringWidthFloat(juce::String::fromUTF8("❄❄❄❄")), width);
        EXPECT_FLOAT_EQ(mono.getStringWidthFloat(juce::String::fromUTF8("▶★●▾")), width);
    }
}

TEST(Fonts, SymbolsAndLettersArePaintedNotBoxed)
{
    // The theme families carry only Latin letters: the symbols come from the
    // DejaVu faces, character by character, instead of the missing-glyph box.
    const auto characters = juce::String::fromUTF8("❄⇩▾▶★●↶↷↺‹›·…—“”«»ßœñ¿");
    for (const auto& theme : themesToCheck())
    {
        SCOPED_TRACE(theme.name);
        for (const auto& font : {theme.uiFont(13.0f), theme.uiFont(13.0f, juce::Font::bold), theme.monoFont(15.0f)})
        {
            // The picture of a character without a glyph is the box each symbol must not match;
            // hasInk also rejects a blank cell.
            const auto missing = paint(font, 0x10FFFD);
            for (const auto c : characters)
            {
                const auto painted = paint(font, c);
                EXPECT_TRUE(hasInk(painted)) << font.getTypefaceName() << " U+" << std::hex << int(c);
                EXPECT_FALSE(samePixels(painted, missing)) << font.getTypefaceName() << " U+" << std::hex << int(c);
            }
        }
    }
}

TEST(Fonts, FamilyThenFallbackThenDefault)
{
    // Expected faces: a known family wins, matched case-sensitively; a missing family takes an
    // embedded fallback such as Inter; otherwise DejaVu Sans, or DejaVu Sans Mono when the
    // fallback is Consolas; a null fallback gives DejaVu Sans. Style decides bold, and the height
    // stays 17.
    const struct
    {
        std::string family;
        const char* fallback;
        int style;
        const char* face;
        bool bold;
    } cases[] = {
        {"Inter", "Segoe UI", juce::Font::plain, "Inter +fallback", false},
        {"Inter", "Segoe UI", juce::Font::bold, "Inter +fallback", true},
        {"Archivo", "Segoe UI", juce::Font::bold, "Archivo +fallback", true},
        {"inter", "Segoe UI", juce::Font::plain, "DejaVu Sans +fallback", false}, // names match case-sensitively
        {"No Such Sans", "Segoe UI", juce::Font::plain, "DejaVu Sans +fallback", false},
        {"No Such Sans", "Inter", juce::Font::plain, "Inter +fallback", false},
        {"", "Consolas", juce::Font::plain, "DejaVu Sans Mono +fallback", false},
        {"JetBrains Mono", "Consolas", juce::Font::plain, "JetBrains Mono +fallback", false},
        {"", nullptr, juce::Font::plain, "DejaVu Sans +fallback", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.family + " / " + (c.fallback != nullptr ? c.fallback : "null"));
        const auto font = rv::ui::makeFont(c.family, c.fallback, 17.0f, c.style);
        EXPECT_EQ(font.getTypefaceName(), c.face);
        EXPECT_EQ(font.isBold(), c.bold);
        EXPECT_FLOAT_EQ(font.getHeight(), 17.0f);
    }
}

TEST(Fonts, InstalledFamiliesAlsoBorrowMissingCharacters)
{
    // Runs only where that family is installed, since it tests an installed family rather than an
    // embedded one.
    if (!juce::Font::findAllTypefaceNames().contains("DejaVu Serif"))
        GTEST_SKIP() << "DejaVu Serif is not installed";
    const auto font = rv::ui::makeFont("DejaVu Serif", "Segoe UI", 20.0f, juce::Font::plain);
    EXPECT_EQ(font.getTypefaceName(), "DejaVu Serif +fallback");
    EXPECT_GT(font.getDescent(), 0.0f);
    // An installed family is named with " +fallback" like the embedded ones, and its "g" still
    // paints as a glyph, not as the missing box.
    EXPECT_FALSE(samePixels(paint(font, 'g'), paint(font, 0x10FFFD)));
}

TEST(Fonts, TheLookFindsTheFacesByNameAfterAStyleChange)
{
    // JUCE drops a font's face when its style changes and asks the default
    // look for one by name: the answer must still be the embedded face.
    const auto plain = rv::ui::makeFont("Space Grotesk", "Segoe UI", 15.0f, juce::Font::plain);
    // boldened changes only the style, so the face is looked up again by name; it must come back
    // as the embedded bold face, wider for "Mix" than the plain one.
    const auto bold = plain.boldened();
    EXPECT_EQ(bold.getTypefaceName(), "Space Grotesk +fallback");
    EXPECT_EQ(bold.getTypefacePtr()->getName(), "Space Grotesk +fallback");
    EXPECT_EQ(bold.getTypefacePtr()->getStyle(), "Bold");
    EXPECT_GT(bold.getStringWidthFloat("Mix"), plain.getStringWidthFloat("Mix"));

    const struct
    {
        juce::String name;
        const char* face;
    } names[] = {
        {"Inter", "Inter +fallback"},
        {juce::Font::getDefaultSansSerifFontName(), "DejaVu Sans +fallback"},
        {juce::Font::getDefaultMonospacedFontName(), "DejaVu Sans Mono +fallback"},
        {"No Such Family", "DejaVu Sans +fallback"},
    };
    for (const auto& n : names)
    {
        // A font made straight from a name: the default sans name and an unknown name both resolve
        // to DejaVu Sans, the default mono name to DejaVu Sans Mono, and each keeps a positive
        // descent.
        const juce::Font font(n.name, 14.0f, juce::Font::plain);
        EXPECT_EQ(font.getTypefacePtr()->getName(), n.face) << n.name;
        EXPECT_GT(font.getDescent(), 0.0f) << n.name;
    }
}

TEST(Fonts, ItalicIsSlanted)
{
    const auto upright = rv::ui::makeFont("Inter", "Segoe UI", 28.0f, juce::Font::plain);
    const auto italic = rv::ui::makeFont("Inter", "Segoe UI", 28.0f, juce::Font::italic);
    EXPECT_TRUE(italic.isItalic());
    // At 28 points the slant moves the pixels of "l", so the italic picture cannot equal the
    // upright one.
    EXPECT_FALSE(samePixels(paint(upright, 'l'), paint(italic, 'l')));
}

} // namespace
