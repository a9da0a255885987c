/*
 * Builds Theme values from the library's JSON "themes" documents and keeps the one theme the
 * interface paints with. loadTheme parses a document and converts each colour string with
 * parseHexColour. It rejects a document lacking any of requiredColourNames, fills the display
 * colours the document leaves out from their panel counterparts, and reads the optional look, font
 * and colour-list entries with defaults. Components read the stored theme through currentTheme at
 * paint time, asking it for colour, uiFont and monoFont. setCurrentTheme replaces that theme in
 * place.
 */
#include "ui/shell/Theme.h"

#include "model/Json.h"
#include "model/Library.h"
#include "ui/shell/Fonts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace rv::ui {
namespace {

// A missing key gives an empty list; otherwise each entry is read as a string and parsed as a hex
// colour.
std::vector<juce::Colour> parseColourList(const Json& document, const char* key)
{
    std::vector<juce::Colour> colours;
    if (const Json* list = document.find(key))
        for (const Json& text : list->asArray())
            colours.push_back(parseHexColour(text.asString()));
    return colours;
}

} // namespace

juce::Colour Theme::colour(const std::string& colourName) const
{
    const auto found = colours.find(colourName);
    return found == colours.end() ? juce::Colour(0xffff00ffu) : found->second;
}

juce::Colour Theme::colourWithAlpha(const std::string& colourName, juce::uint8 alpha) const
{
    // The given alpha replaces the colour's own alpha rather than scaling it.
    return colour(colourName).withAlpha(alpha);
}

juce::Font Theme::uiFont(float height, int styleFlags) const
{
    // Only text below 14 px that is not bold switches family, and only when the theme names a
    // small family. For example, 13 px plain uses uiSmallFamily, while 13 px bold uses uiFamily.
    const bool small = height < smallTextBelow && (styleFlags & juce::Font::bold) == 0;
    return makeFont(small && !uiSmallFamily.empty() ? uiSmallFamily : uiFamily, "Segoe UI", height, styleFlags);
}

juce::Font Theme::monoFont(float height) const
{
    return makeFont(monoFamily, "Consolas", height, juce::Font::plain);
}

const std::vector<std::string>& requiredColourNames()
{
    // loadTheme checks these in this order. Every source name of the display colour copies is in
    // this list.
    static const std::vector<std::string> names{"window",        "panel",      "raised",       "border",
                                                "text",          "muted",      "accent",       "on_accent",
                                                "cell_a",        "cell_b",     "cell_shadow",  "hit",
                                                "hit_accent",    "ghost",      "led_off",      "knob",
                                                "knob_mark",     "display_bg", "display_grid", "display_text",
                                                "display_muted", "changed",    "frozen",       "selected",
                                                "fill_zone",     "lock_on",    "regen"};
    return names;
}

juce::Colour parseHexColour(const std::string& text)
{
    // Every "#" is dropped wherever it stands, and then blanks are trimmed from both ends. The
    // length test below therefore sees the digits plus any other characters that remain.
    std::string digits;
    for (const char c : text)
        if (c != '#')
            digits += c;
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!digits.empty() && isBlank(static_cast<unsigned char>(digits.back())))
        digits.pop_back();
    const auto first = std::find_if_not(digits.begin(), digits.end(),
                                        [&](char c) { return isBlank(static_cast<unsigned char>(c)); });
    digits.erase(digits.begin(), first);
    // Six characters gain an opaque "ff" alpha, so "#112233" parses as 0xff112233, while
    // "#80112233" keeps alpha 0x80.
    if (digits.size() == 6)
        digits = "ff" + digits;

    std::uint32_t argb = 0;
    for (const char c : digits)
    {
        const auto u = static_cast<unsigned char>(c);
        if (std::isxdigit(u) == 0)
            continue;
        // Each hex digit becomes 0..15, with letters accepted in either case.
        const std::uint32_t value = std::isdigit(u) != 0 ? u - '0' : (std::tolower(u) - 'a' + 10);
        argb = (argb << 4) | value; // the oldest digits fall off the top: the last eight count
    }
    return juce::Colour(argb);
}

Theme loadTheme(const Library& library, const std::string& id)
{
    const auto text = library.find("themes", id);
    // A missing id throws before anything is parsed.
    if (!text)
        throw std::runtime_error("unknown theme " + id);
    const Json document = parseJson(*text);

    Theme theme;
    theme.name = document.at("name").asString();
    // The label falls back to the name when the document gives none.
    theme.label = document.get("label", theme.name).asString();
    for (const auto& [colourName, value] : document.at("colors").asObject())
        theme.colours[colourName] = parseHexColour(value.asString());
    // This runs after every colour has been read, so the error names the first required name, in
    // list order, that the document lacks.
    for (const auto& colourName : requiredColourNames())
        if (theme.colours.count(colourName) == 0)
            throw std::runtime_error("theme " + theme.name + ": missing colour " + colourName);
    // The display's own colours: the song views draw their marks on the dark
    // display in these, which a light theme gives where its panel colours
    // cannot be read there.
    static const std::pair<const char*, const char*> copiedColours[] = {
        {"lcd_bg", "display_bg"},     {"lcd_text", "display_text"},         {"lcd_muted", "display_muted"},
        {"lcd_frame", "window"},      {"display_changed", "changed"},       {"display_accent", "accent"},
        {"display_hit", "hit"},       {"display_hit_accent", "hit_accent"}, {"display_ghost", "ghost"},
        {"display_frozen", "frozen"}, {"display_selected", "selected"},     {"display_section", "raised"}};
    // Because this runs after the required-name check, at(source) always finds its source, since
    // each source is a required name. A colour the document already gives under the display name
    // is kept, not overwritten.
    for (const auto& [copy, source] : copiedColours)
        if (theme.colours.count(copy) == 0)
            theme.colours[copy] = theme.colours.at(source);

    // controls and cells fall back to "slider" and "filled" when absent; their values are not
    // checked here.
    theme.controls = document.get("controls", "slider").asString();
    theme.cells = document.get("cells", "filled").asString();
    const Json fonts = document.get("fonts", Json::object());
    fonts.asObject(); // a "fonts" that is no object is an error, not an empty one
    // Absent font entries leave empty family names, and uppercase_labels is false when absent.
    theme.uiFamily = fonts.get("ui", "").asString();
    theme.monoFamily = fonts.get("mono", "").asString();
    theme.uiSmallFamily = fonts.get("ui_small", "").asString();
    theme.uppercaseLabels = fonts.get("uppercase_labels", false).asBool();
    theme.stepGroups = parseColourList(document, "step_groups");
    theme.sectionColours = parseColourList(document, "section_colors");
    return theme;
}

std::vector<std::string> listThemes(const Library& library)
{
    auto names = library.list("themes");
    // "console" sorts before every other name. The rest compare as std::string, byte by byte, so
    // the comparator stays a strict weak ordering.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool aConsole = a == "console";
        const bool bConsole = b == "console";
        if (aConsole != bConsole)
            return aConsole;
        return a < b;
    });
    return names;
}

Theme& currentTheme()
{
    // The theme is built on first call as an empty Theme, so colour gives the fallback for every
    // name until setCurrentTheme runs.
    static Theme theme;
    return theme;
}

void setCurrentTheme(Theme&& theme)
{
    // This move-assigns into the same object, so references taken earlier from currentTheme stay
    // valid and see the new theme.
    currentTheme() = std::move(theme);
}

} // namespace rv::ui
