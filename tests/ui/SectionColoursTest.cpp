// Section colours: the strip, the roll and the Structure tab colour every
// section by its role. Faults guarded: a negative or large own colour index
// falling outside the palette, a role's colour depending on which of its
// sections carries the index, roles cycling in the wrong order.
#include "model/Song.h"
#include "ui/shell/Theme.h"
#include "ui/views/Timeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Palette entry i is the colour 0xff000000 + i + 1, "raised" is grey.
rv::ui::Theme themeWithPalette(int entries)
{
    rv::ui::Theme theme;
    theme.colours["raised"] = juce::Colour(0xff808080);
    for (int i = 0; i < entries; ++i)
        theme.sectionColours.push_back(juce::Colour(0xff000000u + static_cast<juce::uint32>(i + 1)));
    return theme;
}

struct Named
{
    std::string name;
    std::optional<std::int32_t> color;
};

struct Case
{
    const char* what;
    int palette;
    std::vector<Named> sections;
    std::vector<int> entries; // palette entry per section; -1 = "raised"
};

TEST(SectionColours, FollowTheRolesThroughThePalette)
{
    const std::vector<Case> cases{
        {"an empty palette gives raised", 0, {{"intro", std::nullopt}, {"verse", 3}}, {-1, -1}},
        {"-1 wraps to the last entry", 6, {{"verse", -1}}, {5}},
        {"13 wraps to entry 1", 6, {{"verse", 13}}, {1}},
        {"the first with a colour fixes its role", 5, {{"chorus", std::nullopt}, {"chorus 2", 7}}, {2, 2}},
        {"the first colour of a role wins", 5, {{"chorus", 1}, {"chorus 2", 3}}, {1, 1}},
        {"roles cycle in order of appearance",
         3,
         {{"intro", std::nullopt},
          {"verse", std::nullopt},
          {"chorus", std::nullopt},
          {"bridge", std::nullopt},
          {"verse 2", std::nullopt}},
         {0, 1, 2, 0, 1}},
        {"a fixed role still uses its turn",
         6,
         {{"intro", std::nullopt},
          {"verse", 4},
          {"chorus", std::nullopt},
          {"verse 2", std::nullopt},
          {"bridge", std::nullopt}},
         {0, 4, 2, 4, 3}},
        {"numbering of any kind shares one role",
         6,
         {{"verse", std::nullopt}, {"verse 2", std::nullopt}, {"verse_3", std::nullopt}, {"verse-4", std::nullopt}},
         {0, 0, 0, 0}},
        {"the extreme indexes stay inside",
         7,
         {{"a", INT32_MIN}, {"b", INT32_MAX}},
         {static_cast<int>(((INT32_MIN % 7) + 7) % 7), INT32_MAX % 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        rv::ui::setCurrentTheme(themeWithPalette(c.palette));
        std::vector<rv::Section> sections;
        for (const Named& named : c.sections)
        {
            rv::Section section;
            section.name = named.name;
            section.color = named.color;
            sections.push_back(section);
        }
        const std::vector<juce::Colour> colours = rv::ui::sectionColours(sections);
        ASSERT_EQ(colours.size(), sections.size());
        const rv::ui::Theme& theme = rv::ui::currentTheme();
        for (std::size_t i = 0; i < colours.size(); ++i)
        {
            const int entry = c.entries[i];
            const juce::Colour expected = entry < 0 ? theme.colour("raised")
                                                    : theme.sectionColours[static_cast<std::size_t>(entry)];
            EXPECT_EQ(colours[i], expected) << "section " << i;
        }
    }
}

TEST(SectionColours, NoSectionsNoColours)
{
    rv::ui::setCurrentTheme(themeWithPalette(6));
    EXPECT_TRUE(rv::ui::sectionColours({}).empty());
}

} // namespace
