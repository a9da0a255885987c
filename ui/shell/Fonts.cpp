#include "ui/shell/Fonts.h"

#include "TembrioFonts.h"
#include "ui/shell/EmbeddedTypeface.h"

#include <cstring>
#include <map>
#include <optional>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

namespace rv::ui {
namespace {

constexpr const char* sansFallbackFamily = "DejaVu Sans";
constexpr const char* monoFallbackFamily = "DejaVu Sans Mono";
constexpr juce::juce_wchar neverMappedCharacter = 0x10FFFD; // plane 16 private use: every face draws its .notdef

// One glyph as a face draws it: its outline and advance, normalised to a font
// height of 1 with the origin on the baseline.
struct Glyph
{
    juce::Path outline;
    float advance = 0.0f;
};

Glyph glyphOf(juce::Typeface& face, juce::juce_wchar character)
{
    Glyph glyph;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions(juce::String::charToString(character), glyphs, offsets);
    if (glyphs.isEmpty())
        return glyph;
    face.getOutlineForGlyph(glyphs.getFirst(), glyph.outline);
    glyph.advance = offsets[1];
    return glyph;
}

// What a face draws for characters it lacks, and whether a glyph is that.
struct MissingGlyph
{
    Glyph notdef;

    explicit MissingGlyph(juce::Typeface& face) : notdef(glyphOf(face, neverMappedCharacter)) {}

    bool matches(const Glyph& glyph, juce::juce_wchar character) const
    {
        if (!notdef.outline.isEmpty())
            return glyph.outline == notdef.outline;
        // An empty .notdef: only a blank that is not white space is taken as missing.
        return glyph.outline.isEmpty()
               && !juce::CharacterFunctions::isWhitespace(static_cast<juce::juce_wchar>(character)) && character != 0xa0
               && glyph.advance == notdef.advance;
    }
};

// A face drawing every character its primary face has from that face (with
// its kerning), and every other one from the first fallback face that has it.
// JUCE's own faces draw a missing character as the .notdef box. In a
// monospaced primary a borrowed glyph keeps the primary's advance, centred and
// narrowed to fit. Glyphs are loaded on first use, as JUCE's faces do.
//
// Its name differs from the primary's: JUCE caches rendered glyphs by face
// name, and a same-named face would be served the primary's boxes.
class FallbackTypeface : public juce::CustomTypeface
{
public:
    FallbackTypeface(const juce::String& family, juce::Typeface::Ptr primaryFace,
                     std::vector<juce::Typeface::Ptr> fallbackFaces, bool bold, bool italic)
        : primary(std::move(primaryFace)), primaryMissing(*primary), fallbacks(std::move(fallbackFaces)),
          slant(italic ? juce::AffineTransform::shear(-0.2f, 0.0f) : juce::AffineTransform())
    {
        for (const auto& face : fallbacks)
            fallbackMissing.emplace_back(*face);
        const char* style = bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
        setCharacteristics(family + " +fallback", style, primary->getAscent(), ' ');
        const float iWidth = glyphOf(*primary, 'i').advance;
        const float mWidth = glyphOf(*primary, 'M').advance;
        monoAdvance = iWidth > 0.0f && iWidth == mWidth ? mWidth : 0.0f;
    }

protected:
    bool loadGlyphIfPossible(juce::juce_wchar character) override
    {
        Glyph glyph = glyphOf(*primary, character);
        const bool fromPrimary = !primaryMissing.matches(glyph, character);
        if (!fromPrimary)
            if (auto borrowed = borrow(character))
                glyph = std::move(*borrowed);
        glyph.outline.applyTransform(slant);
        addGlyph(character, glyph.outline, glyph.advance);
        if (fromPrimary)
            addKerningWithLoadedGlyphs(character);
        loaded.push_back(character);
        return true;
    }

private:
    juce::Typeface::Ptr primary;
    MissingGlyph primaryMissing;
    std::vector<juce::Typeface::Ptr> fallbacks;
    std::vector<MissingGlyph> fallbackMissing;
    juce::AffineTransform slant;
    float monoAdvance = 0.0f;
    std::vector<juce::juce_wchar> loaded;
    std::set<juce::juce_wchar> kerned;

    std::optional<Glyph> borrow(juce::juce_wchar character)
    {
        for (std::size_t i = 0; i < fallbacks.size(); ++i)
        {
            Glyph glyph = glyphOf(*fallbacks[i], character);
            if (fallbackMissing[i].matches(glyph, character))
                continue;
            if (monoAdvance > 0.0f)
                fitIntoCell(glyph);
            return glyph;
        }
        return std::nullopt;
    }

    void fitIntoCell(Glyph& glyph) const
    {
        const auto bounds = glyph.outline.getBounds();
        if (bounds.getWidth() > monoAdvance * 0.9f)
        {
            const float scale = monoAdvance * 0.9f / bounds.getWidth();
            glyph.outline.applyTransform(juce::AffineTransform::scale(scale, 1.0f));
        }
        const auto fitted = glyph.outline.getBounds();
        glyph.outline.applyTransform(
            juce::AffineTransform::translation((monoAdvance - fitted.getWidth()) * 0.5f - fitted.getX(), 0.0f));
        glyph.advance = monoAdvance;
    }

    // The primary's kerning between the new character and every character
    // loaded before it, both ways round.
    void addKerningWithLoadedGlyphs(juce::juce_wchar character)
    {
        kerned.insert(character);
        const float width = glyphOf(*primary, character).advance;
        for (const juce::juce_wchar other : loaded)
        {
            if (kerned.count(other) == 0)
                continue;
            addKerningPair(character, other, pairAdvance(character, other) - width);
            addKerningPair(other, character, pairAdvance(other, character) - glyphOf(*primary, other).advance);
        }
    }

    float pairAdvance(juce::juce_wchar first, juce::juce_wchar second) const
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        primary->getGlyphPositions(juce::String::charToString(first) + juce::String::charToString(second), glyphs,
                                   offsets);
        return offsets.size() > 1 ? offsets[1] : 0.0f;
    }
};

bool isEmbeddedFamily(const juce::String& family)
{
    for (const auto& file : embeddedFontFiles())
        if (family == file.family)
            return true;
    return false;
}

// Read once per process: a family installed while the program runs is used
// only after a restart.
bool isInstalledFamily(const std::string& family)
{
    static const std::set<std::string> installed = [] {
        std::set<std::string> names;
        for (const auto& name : juce::Font::findAllTypefaceNames())
            names.insert(name.toStdString());
        return names;
    }();
    return installed.count(family) != 0;
}

bool isPresent(const std::string& family)
{
    return !family.empty() && (isEmbeddedFamily(juce::String(family)) || isInstalledFamily(family));
}

bool isMonospacedName(const juce::String& name)
{
    return name == juce::Font::getDefaultMonospacedFontName() || name == "Consolas" || name == monoFallbackFamily;
}

// The plain face of an embedded family, bold from its bold file when it has one.
juce::Typeface::Ptr embeddedFace(const juce::String& family, bool bold)
{
    const EmbeddedFontFile* regular = nullptr;
    for (const auto& file : embeddedFontFiles())
        if (family == file.family)
        {
            if (file.bold == bold)
                return loadEmbeddedFontFile(file);
            if (!file.bold)
                regular = &file;
        }
    return regular != nullptr ? loadEmbeddedFontFile(*regular) : nullptr;
}

struct FaceKey
{
    juce::String family;
    bool bold;
    bool italic;

    bool operator<(const FaceKey& other) const
    {
        return std::tie(family, bold, italic) < std::tie(other.family, other.bold, other.italic);
    }
};

juce::Typeface::Ptr createFallbackFace(const FaceKey& key)
{
    juce::Typeface::Ptr primary = embeddedFace(key.family, key.bold);
    if (primary == nullptr) // an installed family
        primary = juce::Typeface::createSystemTypefaceFor(juce::Font(key.family, 10.0f,
                                                                     key.bold ? juce::Font::bold : juce::Font::plain));
    std::vector<juce::Typeface::Ptr> fallbacks;
    const juce::String sans = sansFallbackFamily;
    const juce::String mono = monoFallbackFamily;
    const float iWidth = glyphOf(*primary, 'i').advance;
    const bool monospaced = isMonospacedName(key.family) || (iWidth > 0.0f && iWidth == glyphOf(*primary, 'M').advance);
    for (const auto& family : monospaced ? std::vector<juce::String>{mono, sans} : std::vector<juce::String>{sans, mono})
        if (family != key.family)
            fallbacks.push_back(embeddedFace(family, key.bold));
    return new FallbackTypeface(key.family, primary, std::move(fallbacks), key.bold, key.italic);
}

// The faces made so far: each family's face with its fallbacks, and each
// embedded file's face. They go with JUCE's own shutdown, while JUCE still
// counts its typefaces, and not with the program's static objects after it;
// a face asked for after that is made again.
struct FaceCache : juce::DeletedAtShutdown
{
    std::map<FaceKey, juce::Typeface::Ptr> fallbacks;
    std::map<std::string, juce::Typeface::Ptr> files;

    ~FaceCache() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON(FaceCache, false)
};

JUCE_IMPLEMENT_SINGLETON(FaceCache)

juce::Typeface::Ptr fallbackFace(const juce::String& family, int styleFlags)
{
    static std::mutex mutex;
    const FaceKey key{family, (styleFlags & juce::Font::bold) != 0, (styleFlags & juce::Font::italic) != 0};
    const std::lock_guard<std::mutex> lock(mutex);
    auto& face = FaceCache::getInstance()->fallbacks[key];
    if (face == nullptr)
        face = createFallbackFace(key);
    return face;
}

juce::String realFamily(const juce::String& name)
{
    if (name == juce::Font::getDefaultMonospacedFontName())
        return monoFallbackFamily;
    if (name == juce::Font::getDefaultSansSerifFontName() || name == juce::Font::getDefaultSerifFontName())
        return sansFallbackFamily;
    return name;
}

// The generated name of an embedded file's data.
const char* resourceName(const char* fileName)
{
    for (int i = 0; i < rv_fonts::namedResourceListSize; ++i)
        if (std::strcmp(rv_fonts::originalFilenames[i], fileName) == 0)
            return rv_fonts::namedResourceList[i];
    return "";
}

} // namespace

const std::vector<EmbeddedFontFile>& embeddedFontFiles()
{
    static const std::vector<EmbeddedFontFile> files{
        {"Inter", false, "inter-latin-400-normal.woff2"},
        {"Inter", true, "inter-latin-700-normal.woff2"},
        {"Archivo", false, "archivo-latin-400-normal.woff2"},
        {"Archivo", true, "archivo-latin-700-normal.woff2"},
        {"Space Grotesk", false, "space-grotesk-latin-400-normal.woff2"},
        {"Space Grotesk", true, "space-grotesk-latin-700-normal.woff2"},
        {"IBM Plex Sans Condensed", false, "ibm-plex-sans-condensed-latin-400-normal.woff2"},
        {"IBM Plex Sans Condensed", true, "ibm-plex-sans-condensed-latin-700-normal.woff2"},
        {"IBM Plex Sans Condensed Medium", false, "ibm-plex-sans-condensed-latin-500-normal.woff2"},
        {"IBM Plex Sans Condensed Medium", true, "ibm-plex-sans-condensed-latin-700-normal.woff2"},
        {"JetBrains Mono", false, "jetbrains-mono-latin-400-normal.woff2"},
        {"IBM Plex Mono", false, "ibm-plex-mono-latin-400-normal.woff2"},
        {"IBM Plex Mono Medium", false, "ibm-plex-mono-latin-500-normal.woff2"},
        {"DejaVu Sans", false, "DejaVuSans.ttf"},
        {"DejaVu Sans", true, "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans Mono", false, "DejaVuSansMono.ttf"},
    };
    return files;
}

std::string_view embeddedFontData(const EmbeddedFontFile& file)
{
    int size = 0;
    const char* data = rv_fonts::getNamedResource(resourceName(file.fileName), size);
    if (data == nullptr || size <= 0)
        return {};
    return {data, static_cast<std::size_t>(size)};
}

juce::Typeface::Ptr loadEmbeddedFontFile(const EmbeddedFontFile& file)
{
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& face = FaceCache::getInstance()->files[file.fileName];
    if (face == nullptr)
    {
        const std::string_view data = embeddedFontData(file);
        if (data.empty())
            return nullptr;
        face = makeEmbeddedTypeface(data.data(), data.size());
    }
    return face;
}

juce::Typeface::Ptr findTypeface(const juce::String& typefaceName, int styleFlags)
{
    auto family = realFamily(typefaceName);
    if (family.endsWith(" +fallback"))
        family = family.dropLastCharacters(10);
    if (!isPresent(family.toStdString()))
        family = isMonospacedName(family) ? monoFallbackFamily : sansFallbackFamily;
    return fallbackFace(family, styleFlags);
}

juce::Font makeFont(const std::string& family, const char* fallback, float height, int styleFlags)
{
    juce::String chosen;
    if (isPresent(family))
        chosen = juce::String(family);
    else if (fallback != nullptr && isPresent(fallback))
        chosen = fallback;
    else
        chosen = isMonospacedName(fallback != nullptr ? fallback : "") ? monoFallbackFamily : sansFallbackFamily;
    juce::Font font(fallbackFace(chosen, styleFlags));
    font.setHeight(height);
    return font;
}

} // namespace rv::ui
