/*
 * Tests how theme documents become Theme values: parseHexColour's reading of colour text, the four
 * built-in themes loaded through a Library that addBuiltinDocuments fills, the error each
 * malformed document raises, defaults and LCD fallbacks for omitted members, the order listThemes
 * returns, the magenta given for unknown colour names, and the current theme that setCurrentTheme
 * replaces. Most tests build their own Library, add documents under the "themes" kind, either made
 * by themeDocument or written inline, and load them by id with loadTheme. Only the CurrentTheme
 * test touches the shared current theme, and it leaves an empty Theme behind.
 */
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "support/ExpectThrow.h"
#include "support/UiTestSupport.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace {

using rv::ui::Theme;

// A fresh Library with the built-in documents, returned by value, so a test can add or scan into
// it without changing another test's library.
rv::Library builtinThemes()
{
    rv::Library library;
    rv::addBuiltinDocuments(library);
    return library;
}

// A theme document with the colours given (every required one by default).
std::string themeDocument(const std::string& name, const std::vector<std::string>& without = {},
                          const std::string& extra = "")
{
    // Every required colour except those in without gets the same value #102030. extra is pasted
    // in after the colors object, so it must begin with a comma. themeDocument("x", {"regen"})
    // thus lacks only regen.
    std::string colours;
    for (const auto& colourName : rv::ui::requiredColourNames())
        if (std::find(without.begin(), without.end(), colourName) == without.end())
            colours += (colours.empty() ? "" : ", ") + ("\"" + colourName + "\": \"#102030\"");
    return "{\"name\": \"" + name + "\", \"colors\": {" + colours + "}" + extra + "}";
}

TEST(ThemeColourText, ParsesAsTheStoredThemesWriteIt)
{
    // Documents are written by hand: case, blanks and stray "#" must not
    // change the colour, and a short text must not come out transparent.
    const struct
    {
        const char* text;
        // The expected colour as one 0xAARRGGBB number, compared with getARGB.
        juce::uint32 argb;
    } cases[] = {
        {"#80FF0000", 0x80ff0000u}, {"#ff0000", 0xffff0000u}, {" #00FF00 ", 0xff00ff00u},
        {"##123456", 0xff123456u},  {"#aBcDeF", 0xffabcdefu}, {"#1122334455", 0x22334455u},
        {"#12 34 56", 0x00123456u}, {"#12g456", 0x0ff12456u}, {"", 0x00000000u},
    };
    // An 8-digit text keeps its alpha, 6 digits come out opaque, and 10 digits keep their last
    // eight; the last three cases pin what an inner blank, a non-hex letter and an empty text
    // produce.
    for (const auto& c : cases)
        EXPECT_EQ(rv::ui::parseHexColour(c.text).getARGB(), c.argb) << '"' << c.text << '"';
}

// Every built-in theme carries 39 colours, the same count as the rows of the colour table below;
// only console has step groups (4) and section colours (6).
TEST(BuiltinThemes, LoadThroughTheStoreWithTheirSettings)
{
    const auto library = builtinThemes();
    const struct
    {
        const char* id;
        const char* label;
        const char* controls;
        const char* cells;
        const char* ui;
        const char* mono;
        bool uppercase;
        std::size_t stepGroups;
        std::size_t sectionColours;
    } cases[] = {
        {"console", "Rhythm console", "knob", "filled", "Archivo", "JetBrains Mono", false, 4, 6},
        {"hardware", "Hardware panel", "knob", "led", "IBM Plex Sans Condensed", "IBM Plex Mono Medium", true, 0, 0},
        {"night", "Synthwave night", "slider", "filled", "Space Grotesk", "JetBrains Mono", false, 0, 0},
        {"studio", "Dark studio", "slider", "filled", "Inter", "JetBrains Mono", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const Theme theme = rv::ui::loadTheme(library, c.id);
        EXPECT_EQ(theme.name, c.id);
        EXPECT_EQ(theme.label, c.label);
        EXPECT_EQ(theme.controls, c.controls);
        EXPECT_EQ(theme.cells, c.cells);
        EXPECT_EQ(theme.uiFamily, c.ui);
        EXPECT_EQ(theme.monoFamily, c.mono);
        EXPECT_EQ(theme.uppercaseLabels, c.uppercase);
        // Only the light theme draws its small texts heavier.
        EXPECT_EQ(theme.uiSmallFamily, std::string(c.id) == "hardware" ? "IBM Plex Sans Condensed Medium" : "");
        EXPECT_EQ(theme.stepGroups.size(), c.stepGroups);
        EXPECT_EQ(theme.sectionColours.size(), c.sectionColours);
        EXPECT_EQ(theme.colours.size(), 39u);
    }
}

TEST(BuiltinThemes, ColoursEqualTheirTables)
{
    // console, hardware, night, studio; the LCD colours of the last three are
    // copies of the display and window colours, and the display's own colours
    // ("display_changed", "display_accent", ...) copies of the panel colours
    // they stand for, except where the panel colour does not read on the
    // display: all of them in the light "hardware", the hits in "studio".
    const std::pair<const char*, std::array<const char*, 4>> table[] = {
        {"window", {"#1B1A18", "#E7E3DA", "#0E0B1F", "#121316"}},
        {"panel", {"#26241F", "#DAD5CA", "#171332", "#1A1C21"}},
        {"raised", {"#35322B", "#CFCAC0", "#221C46", "#23262D"}},
        {"border", {"#4A463D", "#A9A397", "#3A3270", "#343842"}},
        {"text", {"#ECE6D8", "#1F1E1C", "#ECE9FF", "#E6E8EC"}},
        {"muted", {"#AEA797", "#36332E", "#A9A3D6", "#9AA1AD"}},
        {"accent", {"#EF8A2A", "#782A0D", "#FF9ACB", "#F2A33A"}},
        {"on_accent", {"#1B1A18", "#FFFFFF", "#1A0717", "#1A1206"}},
        {"cell_a", {"#35322B", "#F1EEE7", "#231D48", "#262A31"}},
        {"cell_b", {"#2F2C26", "#C9C3B7", "#1D183D", "#202329"}},
        {"cell_shadow", {"#12110F", "#9E988C", "#171332", "#1A1C21"}},
        {"hit", {"#EF8A2A", "#A8401A", "#3ED6E8", "#C98A3A"}},
        {"hit_accent", {"#F2C84B", "#923612", "#FF4FA3", "#F2A33A"}},
        {"ghost", {"#F2C84B", "#A8401A", "#3ED6E8", "#F2A33A"}},
        {"led_off", {"#4A463D", "#B0A99C", "#2E2760", "#3A3E47"}},
        {"knob", {"#3A3730", "#2B2A27", "#2E2760", "#2E323A"}},
        {"knob_mark", {"#ECE6D8", "#F1EEE7", "#3ED6E8", "#F2A33A"}},
        {"display_bg", {"#12110F", "#1E2A22", "#120F29", "#16181C"}},
        {"display_grid", {"#2A2722", "#2C3D31", "#2A2350", "#2A2D34"}},
        {"display_text", {"#ECE6D8", "#B8EEC6", "#ECE9FF", "#E6E8EC"}},
        {"display_muted", {"#B8B2A3", "#8FCDA0", "#A9A3D6", "#AAB0BB"}},
        {"changed", {"#F2C84B", "#553000", "#FF4FA3", "#FF6B6B"}},
        {"frozen", {"#8FAE86", "#143A24", "#9D97CF", "#5B9CFF"}},
        {"selected", {"#F2C84B", "#387D5C", "#3ED6E8", "#F2A33A"}},
        {"fill_zone", {"#EF8A2A", "#FFB07A", "#FF4FA3", "#F2A33A"}},
        {"lock_on", {"#F2C84B", "#2B2A27", "#FF4FA3", "#F2A33A"}},
        {"regen", {"#A39C8C", "#3A3934", "#8A83BF", "#7E8592"}},
        {"lcd_bg", {"#29251F", "#1E2A22", "#120F29", "#16181C"}},
        {"lcd_text", {"#E2CF9F", "#B8EEC6", "#ECE9FF", "#E6E8EC"}},
        {"lcd_muted", {"#B3A176", "#8FCDA0", "#A9A3D6", "#AAB0BB"}},
        {"lcd_frame", {"#0D0C0A", "#E7E3DA", "#0E0B1F", "#121316"}},
        {"display_changed", {"#F2C84B", "#FFB07A", "#FF4FA3", "#FF6B6B"}},
        {"display_accent", {"#EF8A2A", "#FFB07A", "#FF9ACB", "#F2A33A"}},
        {"display_hit", {"#EF8A2A", "#FFA070", "#3ED6E8", "#E0A452"}},
        {"display_hit_accent", {"#F2C84B", "#FFD0A8", "#FF4FA3", "#F2A33A"}},
        {"display_ghost", {"#F2C84B", "#FFB07A", "#3ED6E8", "#F2A33A"}},
        {"display_frozen", {"#8FAE86", "#6FAF82", "#9D97CF", "#5B9CFF"}},
        {"display_selected", {"#F2C84B", "#9FE0B0", "#3ED6E8", "#F2A33A"}},
        {"display_section", {"#35322B", "#35503F", "#221C46", "#23262D"}},
    };
    // Colours are compared as hex text so a mismatch prints readable values; column t of the table
    // belongs to ids[t].
    const auto library = builtinThemes();
    const char* ids[] = {"console", "hardware", "night", "studio"};
    for (int t = 0; t < 4; ++t)
    {
        const Theme theme = rv::ui::loadTheme(library, ids[t]);
        for (const auto& [colourName, values] : table)
            EXPECT_EQ(rv::test::hex(theme.colour(colourName)), rv::test::hex(rv::ui::parseHexColour(values[t])))
                << ids[t] << ' ' << colourName;
    }

    // Console's step groups and section colours are checked in order, element by element.
    const Theme console = rv::ui::loadTheme(library, "console");
    const char* steps[] = {"#E86040", "#EF8A2A", "#F2C84B", "#ECE6D8"};
    const char* sections[] = {"#5B4A3A", "#704428", "#8C3826", "#4D5A46", "#5A4E6E", "#3F5A63"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(console.stepGroups[i], rv::ui::parseHexColour(steps[i]));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(console.sectionColours[i], rv::ui::parseHexColour(sections[i]));
}

// Each document is broken in one way: no colors, no name, missing colours, a number in
// step_groups, fonts given as a string, or text that is not JSON, which is checked only for its
// exception type. "noname" has an empty colors object yet fails on its name, so the name is
// checked before any colour.
TEST(ThemeDocument, MissingPartsFailWithTheirOwnMessages)
{
    rv::Library library;
    library.add("themes", "nocolours", R"({"name": "nocolours"})");
    library.add("themes", "noregen", themeDocument("Regenless", {"regen", "lock_on"}));
    library.add("themes", "nowindow", themeDocument("w", {"window", "regen"}));
    library.add("themes", "noname", R"({"colors": {}})");
    library.add("themes", "badlist", themeDocument("l", {}, R"(, "step_groups": ["#000000", 7])"));
    library.add("themes", "badfonts", themeDocument("f", {}, R"(, "fonts": "Inter")"));
    library.add("themes", "broken", "{ nope");

    // An id the library does not hold fails with runtime_error, not JsonError.
    rv::test::expectThrow<std::runtime_error>([&] { rv::ui::loadTheme(library, "missing"); }, "unknown theme missing");
    rv::test::expectThrow<rv::JsonError>([&] { rv::ui::loadTheme(library, "nocolours"); }, "missing JSON key 'colors'");
    rv::test::expectThrow<rv::JsonError>([&] { rv::ui::loadTheme(library, "noname"); }, "missing JSON key 'name'");
    // The first missing colour in the checking order, named by the theme's own name.
    rv::test::expectThrow<std::runtime_error>([&] { rv::ui::loadTheme(library, "noregen"); },
                                              "theme Regenless: missing colour lock_on");
    // nowindow lacks both window and regen; window is the one named.
    rv::test::expectThrow<std::runtime_error>([&] { rv::ui::loadTheme(library, "nowindow"); },
                                              "theme w: missing colour window");
    rv::test::expectThrow<rv::JsonError>([&] { rv::ui::loadTheme(library, "badlist"); }, "JSON value is not a string");
    rv::test::expectThrow<rv::JsonError>([&] { rv::ui::loadTheme(library, "badfonts"); },
                                         "JSON value is not an object");
    EXPECT_THROW(rv::ui::loadTheme(library, "broken"), rv::JsonError);
}

// regen missing alone still fails, so it is checked even though lock_on is named first when both
// are missing.
TEST(ThemeDocument, RegenAloneMissingIsNamed)
{
    rv::Library library;
    library.add("themes", "x", themeDocument("x", {"regen"}));
    rv::test::expectThrow<std::runtime_error>([&] { rv::ui::loadTheme(library, "x"); },
                                              "theme x: missing colour regen");
}

// A document with only the required colours gets label equal to its name, slider controls, filled
// cells, no font families, no uppercase, no step groups or section colours, and lcd_frame copied
// from window.
TEST(ThemeDocument, OptionalMembersTakeTheirDefaults)
{
    rv::Library library;
    library.add("themes", "bare", themeDocument("bare"));
    // uppercase_labels accepts a number, 2 reading as true and 0 as false; unknown top-level
    // members such as default and extra do not stop the load.
    library.add("themes", "numeric",
                themeDocument("numeric", {}, R"(, "fonts": {"uppercase_labels": 2}, "default": true, "extra": [1])"));
    library.add("themes", "zero", themeDocument("zero", {}, R"(, "fonts": {"uppercase_labels": 0})"));

    const Theme bare = rv::ui::loadTheme(library, "bare");
    EXPECT_EQ(bare.label, "bare");
    EXPECT_EQ(bare.controls, "slider");
    EXPECT_EQ(bare.cells, "filled");
    EXPECT_EQ(bare.uiFamily, "");
    EXPECT_EQ(bare.monoFamily, "");
    EXPECT_FALSE(bare.uppercaseLabels);
    EXPECT_TRUE(bare.stepGroups.empty());
    EXPECT_TRUE(bare.sectionColours.empty());
    EXPECT_EQ(bare.colour("lcd_frame"), bare.colour("window"));
    EXPECT_TRUE(rv::ui::loadTheme(library, "numeric").uppercaseLabels);
    EXPECT_FALSE(rv::ui::loadTheme(library, "zero").uppercaseLabels);
}

TEST(ThemeDocument, UserConsoleWithoutLcdBackgroundCopiesTheDisplayBackground)
{
    // A user's console.json replaces the built-in one whole: its LCD
    // background comes from its own display background, not the built-in's.
    const auto root = std::filesystem::path(std::getenv("TEMBRIO_TEST_ROOT")) / "user";
    // create_directories does nothing if the folder already exists, and the ofstream below
    // replaces any earlier console.json.
    std::filesystem::create_directories(root / "themes");
    // The document gives lcd_text but omits lcd_bg, lcd_muted and lcd_frame: they come from its
    // own display_bg #ABCDEF, display_muted #151515 and window #010101.
    std::ofstream(root / "themes" / "console.json")
        << R"({"name": "console", "colors": {"window": "#010101", "panel": "#020202", "raised": "#030303",
        "border": "#040404", "text": "#050505", "muted": "#060606", "accent": "#070707", "on_accent": "#080808",
        "cell_a": "#090909", "cell_b": "#0A0A0A", "cell_shadow": "#0B0B0B", "hit": "#0C0C0C", "hit_accent": "#0D0D0D",
        "ghost": "#0E0E0E", "led_off": "#0F0F0F", "knob": "#101010", "knob_mark": "#111111", "display_bg": "#ABCDEF",
        "display_grid": "#131313", "display_text": "#141414", "display_muted": "#151515", "changed": "#161616",
        "frozen": "#171717", "selected": "#181818", "fill_zone": "#191919", "lock_on": "#1A1A1A", "regen": "#1B1B1B",
        "lcd_text": "#FEDCBA"}})";
    auto library = builtinThemes();
    // Scanning after the built-ins lets the user console.json take over the id, so even console's
    // step groups are gone.
    library.scan(root);
    const Theme theme = rv::ui::loadTheme(library, "console");
    EXPECT_EQ(theme.colour("lcd_bg").getARGB(), 0xffabcdefu);
    EXPECT_EQ(theme.colour("lcd_text").getARGB(), 0xfffedcbau);
    EXPECT_EQ(theme.colour("lcd_muted").getARGB(), 0xff151515u);
    EXPECT_EQ(theme.colour("lcd_frame").getARGB(), 0xff010101u);
    EXPECT_TRUE(theme.stepGroups.empty());
}

// Console comes first, then the rest in byte order of their ids, where uppercase sorts before
// lowercase, so "Zed" lands before "aurora"; a library with no documents lists none.
TEST(ThemeList, ConsoleFirstThenByteOrder)
{
    auto library = builtinThemes();
    EXPECT_EQ(rv::ui::listThemes(library), (std::vector<std::string>{"console", "hardware", "night", "studio"}));
    library.add("themes", "aurora", themeDocument("aurora"));
    library.add("themes", "Zed", themeDocument("Zed"));
    EXPECT_EQ(rv::ui::listThemes(library),
              (std::vector<std::string>{"console", "Zed", "aurora", "hardware", "night", "studio"}));
    EXPECT_TRUE(rv::ui::listThemes(rv::Library()).empty());
}

// An empty Theme, an unknown name and an empty name all give opaque magenta. colourWithAlpha swaps
// only the alpha byte: accent #EF8A2A at 0x78 gives 0x78ef8a2a, and a missing name gives magenta
// at that alpha.
TEST(ThemeColours, MissingNamesPaintMagenta)
{
    const Theme empty;
    EXPECT_EQ(empty.colour("window").getARGB(), 0xffff00ffu);
    const Theme console = rv::ui::loadTheme(builtinThemes(), "console");
    EXPECT_EQ(console.colour("no_such_colour").getARGB(), 0xffff00ffu);
    EXPECT_EQ(console.colour("").getARGB(), 0xffff00ffu);
    EXPECT_EQ(console.colourWithAlpha("accent", 0x78).getARGB(), 0x78ef8a2au);
    EXPECT_EQ(console.colourWithAlpha("missing", 0x10).getARGB(), 0x10ff00ffu);
}

// setCurrentTheme replaces the whole process-wide theme that themeColour and currentTheme read, so
// hardware's window #E7E3DA shows through themeColour. The test ends by setting an empty Theme
// again so no later test inherits hardware.
TEST(CurrentTheme, StartsEmptyAndTakesEveryFieldOfALoadedTheme)
{
    rv::ui::setCurrentTheme(Theme{});
    EXPECT_EQ(rv::ui::themeColour("window").getARGB(), 0xffff00ffu);
    rv::ui::setCurrentTheme(rv::ui::loadTheme(builtinThemes(), "hardware"));
    EXPECT_EQ(rv::ui::currentTheme().name, "hardware");
    EXPECT_TRUE(rv::ui::currentTheme().uppercaseLabels);
    EXPECT_EQ(rv::ui::themeColour("window").getARGB(), 0xffe7e3dau);
    rv::ui::setCurrentTheme(Theme{});
    EXPECT_TRUE(rv::ui::currentTheme().colours.empty());
}

} // namespace
