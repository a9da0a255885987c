/*
 * Builds a JUCE typeface from font bytes held in memory, using FreeType. The constructor opens a
 * private FreeType library and face, picks a Unicode character map and sets the face's
 * characteristics. Glyphs are loaded one character at a time when JUCE asks for them. Each outline
 * becomes a juce::Path scaled by 1 / (ascender − descender) with y flipped, and kerning pairs are
 * added against each character of the face. makeEmbeddedTypeface returns nullptr for bytes that do
 * not yield a usable face.
 */
#include "ui/shell/EmbeddedTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace rv::ui {
namespace {

// Glyphs are converted as JUCE converts those of its FreeType faces (unscaled
// outlines, normalised to ascent + descent, kerning pairs against every
// character of the face), so that text drawn with these faces is the same
// pixel for pixel.
class EmbeddedTypeface : public juce::CustomTypeface
{
public:
    // FreeType reads the face from data without copying it, so the bytes must outlive the
    // typeface.
    EmbeddedTypeface(const void* data, std::size_t size)
    {
        // A library of its own: faces of one library must not be opened or
        // closed from two threads at once, and these are made on any thread.
        if (FT_Init_FreeType(&library) != 0)
        {
            // A null library or face marks the failure; isLoaded reports it and the destructor
            // skips what was never opened.
            library = nullptr;
            return;
        }
        if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), 0, &face) != 0)
        {
            face = nullptr;
            return;
        }
        // A face without a Unicode map falls back to its first character map.
        if (FT_Select_Charmap(face, ft_encoding_unicode) != 0 && face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
        // The ascent is given as a share of the full height; for example an ascender of 800 and a
        // descender of −200 give 800 / 1000 = 0.8.
        setCharacteristics(face->family_name, face->style_name,
                           static_cast<float>(face->ascender) / static_cast<float>(face->ascender - face->descender),
                           L' ');
    }

    ~EmbeddedTypeface() override
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }

    EmbeddedTypeface(const EmbeddedTypeface&) = delete;
    EmbeddedTypeface& operator=(const EmbeddedTypeface&) = delete;

    // Equal ascender and descender would make the glyph scale divide by zero.
    bool isLoaded() const { return face != nullptr && face->ascender != face->descender; }

protected:
    bool loadGlyphIfPossible(juce::juce_wchar character) override
    {
        if (face == nullptr)
            return false;
        // FreeType gives index 0 for a character the face lacks, so that character gets the face's
        // missing-glyph shape.
        const auto glyphIndex = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
        // The outline is taken raw, in font units, with no hinting or bitmap strikes, so scaling
        // below decides everything.
        if (FT_Load_Glyph(face, glyphIndex,
                          FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING)
                != 0
            || face->glyph->format != ft_glyph_format_outline)
            return false;
        // With a 1000-unit height, an advance of 500 units becomes 0.5.
        const float scale = 1.0f / static_cast<float>(face->ascender - face->descender);
        juce::Path shape;
        if (!outlineToPath(face->glyph->outline, scale, shape))
            return false;
        addGlyph(character, shape, static_cast<float>(face->glyph->metrics.horiAdvance) * scale);
        if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
            addKerning(character, glyphIndex);
        return true;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    static bool outlineToPath(const FT_Outline& outline, float scaleX, juce::Path& shape)
    {
        // Font y grows upward and JUCE path y grows downward, hence the negation.
        const float scaleY = -scaleX;
        const auto* points = outline.points;
        const auto* tags = outline.tags;
        const auto tagOf = [&](int index) { return FT_CURVE_TAG(tags[index]); };
        for (int c = 0; c < outline.n_contours; ++c)
        {
            // contours holds the last point index of each contour; with {3, 9}, the contours run
            // over points 0–3 and 4–9.
            const int startPoint = c == 0 ? 0 : outline.contours[c - 1] + 1;
            const int endPoint = outline.contours[c];
            for (int p = startPoint; p <= endPoint; ++p)
            {
                const float x = scaleX * static_cast<float>(points[p].x);
                const float y = scaleY * static_cast<float>(points[p].y);
                if (p == startPoint)
                {
                    if (tagOf(p) == FT_Curve_Tag_Conic)
                    {
                        // A contour that starts off the curve starts halfway to
                        // its last point, unless that one is on the curve.
                        float x2 = scaleX * static_cast<float>(points[endPoint].x);
                        float y2 = scaleY * static_cast<float>(points[endPoint].y);
                        if (tagOf(endPoint) != FT_Curve_Tag_On)
                        {
                            x2 = (x + x2) * 0.5f;
                            y2 = (y + y2) * 0.5f;
                        }
                        shape.startNewSubPath(x2, y2);
                    }
                    else
                    {
                        shape.startNewSubPath(x, y);
                    }
                }

                if (tagOf(p) == FT_Curve_Tag_On)
                {
                    if (p != startPoint)
                        shape.lineTo(x, y);
                }
                else if (tagOf(p) == FT_Curve_Tag_Conic)
                {
                    // The point after the contour's last one is its first point.
                    const int next = p == endPoint ? startPoint : p + 1;
                    float x2 = scaleX * static_cast<float>(points[next].x);
                    float y2 = scaleY * static_cast<float>(points[next].y);
                    // Two off-curve points in a row imply an on-curve point halfway between them;
                    // otherwise the next point is the on-curve end and is consumed here.
                    if (tagOf(next) == FT_Curve_Tag_Conic)
                    {
                        x2 = (x + x2) * 0.5f;
                        y2 = (y + y2) * 0.5f;
                    }
                    else
                    {
                        ++p;
                    }
                    shape.quadraticTo(x, y, x2, y2);
                }
                else if (tagOf(p) == FT_Curve_Tag_Cubic)
                {
                    // A cubic segment needs two control points and then an on-curve point,
                    // wrapping to the start for the last segment.
                    const int next1 = p + 1;
                    const int next2 = p == endPoint - 1 ? startPoint : p + 2;
                    // A malformed cubic leaves the character without a glyph.
                    if (p >= endPoint || tagOf(next1) != FT_Curve_Tag_Cubic || tagOf(next2) != FT_Curve_Tag_On)
                        return false;
                    shape.cubicTo(x, y, scaleX * static_cast<float>(points[next1].x),
                                  scaleY * static_cast<float>(points[next1].y),
                                  scaleX * static_cast<float>(points[next2].x),
                                  scaleY * static_cast<float>(points[next2].y));
                    // Skips the control point and end point just consumed.
                    p += 2;
                }
            }
            shape.closeSubPath();
        }
        return true;
    }

    void addKerning(juce::juce_wchar character, FT_UInt glyphIndex)
    {
        // Kerning is divided by the same height as the outlines, so both are in the same units.
        const auto height = static_cast<float>(face->ascender - face->descender);
        FT_UInt rightGlyph = 0;
        // Walks every character the character map defines until FreeType returns glyph 0, so each
        // loaded glyph costs one kerning query per mapped character.
        auto rightCharacter = FT_Get_First_Char(face, &rightGlyph);
        while (rightGlyph != 0)
        {
            FT_Vector kerning;
            // Only nonzero adjustments are stored.
            if (FT_Get_Kerning(face, glyphIndex, rightGlyph, ft_kerning_unscaled, &kerning) == 0 && kerning.x != 0)
                addKerningPair(character, static_cast<juce::juce_wchar>(rightCharacter),
                               static_cast<float>(kerning.x) / height);
            rightCharacter = FT_Get_Next_Char(face, rightCharacter, &rightGlyph);
        }
    }
};

} // namespace

juce::Typeface::Ptr makeEmbeddedTypeface(const void* data, std::size_t size)
{
    auto face = std::make_unique<EmbeddedTypeface>(data, size);
    // A face that failed to open, or has zero height, gives nullptr.
    if (!face->isLoaded())
        return nullptr;
    // Ownership passes to the reference-counted Typeface::Ptr.
    return face.release();
}

} // namespace rv::ui
