// The Structure table over a song of as many sections as a document may hold,
// on a real session. Faults guarded: rows built for the whole song rather than
// for the sight; a scroll showing a section in a row that still holds another
// one's values (a choice of "every 16 bars" left in a box handed to a section
// without it, a stale selection or frozen state); an edit in a row far down
// reaching another section; the scroll position lost on a refresh.
#include "StructureTabFixture.h"

#include "model/DocumentLimits.h"
#include "text/DisplayNames.h"

#include <gtest/gtest.h>

#include <set>

namespace rv::ui {
namespace {

juce::String choicesOf(const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add(box.getItemText(i));
    return texts.joinIntoString(",");
}

class StructureTableTest : public test::StructureTabTestBase
{
protected:
    static constexpr int count = static_cast<int>(limits::maxSections);

    void SetUp() override
    {
        StructureTabTestBase::SetUp();
        std::vector<Section> sections;
        for (int i = 0; i < count; ++i)
        {
            Section section;
            section.name = "part " + std::to_string(i + 1);
            section.bars = 1 + i % 16;
            section.energy = (i % 21) * 0.05;
            section.fill = fillTypes[static_cast<std::size_t>(i) % fillTypes.size()];
            section.crash = crashModes[static_cast<std::size_t>(i) % crashModes.size()];
            if (i % 7 == 3)
            {
                section.meter = MeterPair{7, 8};
                section.bpm = 90.5 + i % 3;
            }
            section.fillEvery = i == 700 ? 16 : i % 4 == 1 ? 4 : 0;
            section.crashEvery = i % 4 == 2 ? 2 : 0;
            sections.push_back(section);
        }
        f->session.commitStructure(sections, 0, {});
        ASSERT_EQ(f->tab->sectionCount(), count);
    }

    // The sections whose rows the viewport shows, wholly or in part.
    std::pair<int, int> sectionsInSight() const
    {
        const auto area = f->tab->viewport.getViewArea();
        return {area.getY() / StructureTab::rowHeight, (area.getBottom() - 1) / StructureTab::rowHeight};
    }

    // Every section in sight has its row, at its place, showing it; and no
    // more rows are built than the sight and a few beyond its edges.
    void expectTheSightBuilt()
    {
        const auto [first, last] = sectionsInSight();
        for (int i = first; i <= last; ++i)
        {
            const auto* row = f->tab->rowFor(i);
            ASSERT_NE(row, nullptr) << i;
            EXPECT_TRUE(row->isVisible()) << i;
            EXPECT_EQ(row->getBounds(), juce::Rectangle<int>(0, 36 * i, 1098, 36)) << i;
            EXPECT_EQ(row->name.getText(), juce::String(f->section(i).name)) << i;
        }
        int shown = 0;
        for (const auto& row : f->tab->rows)
            shown += row->isVisible() ? 1 : 0;
        EXPECT_LE(shown, last - first + 1 + 2 * StructureTab::rowsBeyondSight);
        EXPECT_LE(f->tab->rows.size(), static_cast<std::size_t>(last - first + 2 + 2 * StructureTab::rowsBeyondSight));
    }
};

TEST_F(StructureTableTest, OnlyTheRowsInSightAreBuiltAsTheTableScrolls)
{
    EXPECT_EQ(f->tab->rowsContainer.getHeight(), 36 * count);
    EXPECT_TRUE(f->tab->viewport.isVerticalScrollBarShown());
    expectTheSightBuilt();
    EXPECT_LT(f->tab->rows.size(), 30u);

    // Scrolled to the middle, the rows beyond both edges are built; from
    // then on rows are handed on, never made anew.
    f->tab->viewport.setViewPosition(0, 36 * 500 + 10);
    expectTheSightBuilt();
    const auto built = f->tab->rows.size();
    for (const int y : {36 * count - 1, 36 * 3, 0, 36 * 123 + 35})
    {
        SCOPED_TRACE(y);
        f->tab->viewport.setViewPosition(0, y);
        expectTheSightBuilt();
        // One more where the sight cuts a row at either edge.
        EXPECT_LE(f->tab->rows.size(), built + 1);
    }

    // A refresh keeps the scroll position, also when sections go and come.
    f->tab->viewport.setViewPosition(0, 36 * 400);
    f->session.deleteSection(3);
    EXPECT_EQ(f->tab->sectionCount(), count - 1);
    EXPECT_EQ(f->tab->rowsContainer.getHeight(), 36 * (count - 1));
    EXPECT_EQ(f->tab->viewport.getViewPositionY(), 36 * 400);
    expectTheSightBuilt();
    f->session.addSection();
    EXPECT_EQ(f->tab->sectionCount(), count);
    EXPECT_EQ(f->tab->viewport.getViewPositionY(), 36 * 400);
    expectTheSightBuilt();
}

TEST_F(StructureTableTest, EveryRowShowsItsOwnSectionWhereverTheTableScrolls)
{
    f->session.selectSection(10);
    f->session.freezeSection();
    f->select(800);
    ASSERT_TRUE(f->section(10).frozen.has_value());

    // Down and back up, a row at a time and a page at a time, so that every
    // row object shows many sections on the way.
    const int page = f->tab->viewport.getViewHeight();
    std::vector<int> positions;
    for (int y = 0; y <= 36 * 40; y += 36)
        positions.push_back(y);
    for (int y = 36 * 680; y <= 36 * 820; y += page)
        positions.push_back(y);
    positions.push_back(0);
    for (const int y : positions)
    {
        f->tab->viewport.setViewPosition(0, y);
        const auto [first, last] = sectionsInSight();
        for (int i = first; i <= last; ++i)
        {
            SCOPED_TRACE("scrolled to " + std::to_string(y) + ", section " + std::to_string(i + 1));
            const auto& row = *f->tab->rowFor(i);
            const auto& section = f->section(i);
            EXPECT_EQ(row.index, i);
            EXPECT_EQ(row.number.getButtonText(), juce::String(i + 1));
            EXPECT_EQ(row.number.getToggleState(), i == 800);
            EXPECT_EQ(row.bars.value(), section.bars);
            EXPECT_EQ(row.energy.getText(), juce::String((i % 21) * 5) + " %");
            EXPECT_EQ(row.fill.getText(), fillDisplayName(section.fill));
            EXPECT_EQ(row.crash.getText(), crashModeName(section.crash));
            EXPECT_EQ(row.meter.getText(), section.meter ? "7/8" : "");
            EXPECT_EQ(row.tempo.getText(), section.bpm ? formatTempo(*section.bpm) : juce::String());
            EXPECT_EQ(row.fillEvery.getText(),
                      section.fillEvery == 0 ? juce::String::fromUTF8("—") : juce::String(section.fillEvery));
            EXPECT_EQ(choicesOf(row.fillEvery),
                      juce::String::fromUTF8(i == 700 ? "—,2,4,8,16" : "—,2,4,8")); // 16 only where it is
            EXPECT_EQ(row.crashEvery.getText(),
                      section.crashEvery == 0 ? juce::String::fromUTF8("—") : juce::String(section.crashEvery));
            EXPECT_EQ(row.fill.isEnabled(), i != 10);
            EXPECT_EQ(row.name.mark(), i == 10 ? juce::String::fromUTF8("❄") : juce::String());
        }
    }
}

TEST_F(StructureTableTest, AnEditInARowFarDownCommitsToItsSection)
{
    const auto before = f->session.song.sections;
    const auto steps = f->session.undoSteps.size();
    auto& row = f->row(900);
    ASSERT_EQ(row.name.getText(), "part 901");
    row.energy.setText("35");
    row.energy.commitText();
    row.name.setText("break");
    row.name.onReturnKey();
    row.fillEvery.setSelectedId(8, juce::sendNotificationSync);
    EXPECT_EQ(f->session.undoSteps.size(), steps + 3);
    EXPECT_DOUBLE_EQ(f->section(900).energy, 0.35);
    EXPECT_EQ(f->section(900).name, "break");
    EXPECT_EQ(f->section(900).fillEvery, 8);
    for (int i = 0; i < count; ++i)
    {
        if (i != 900)
        {
            ASSERT_EQ(f->section(i), before[static_cast<std::size_t>(i)]) << i;
        }
    }

    // The row handed on to another section and back shows what was stored.
    f->tab->viewport.setViewPosition(0, 0);
    EXPECT_EQ(f->tab->rowFor(900), nullptr);
    EXPECT_EQ(f->row(900).name.getText(), "break");
    EXPECT_EQ(f->row(900).energy.getText(), "35 %");
    // A click on it selects its section.
    test::click(f->row(900), {600.0f, 2.0f});
    EXPECT_EQ(f->session.selectedSection, 900);
    EXPECT_TRUE(f->row(900).number.getToggleState());
    EXPECT_TRUE(f->messages.empty()) << f->messages.front();
}

TEST_F(StructureTableTest, ShowingARowScrollsAsLittleAsItTakes)
{
    const int height = f->tab->viewport.getViewHeight();
    ASSERT_GT(height, 36 * 3);
    f->row(30);
    EXPECT_EQ(f->tab->viewport.getViewPositionY(), 36 * 31 - height) << "down: the row at the bottom";
    f->row(28);
    EXPECT_EQ(f->tab->viewport.getViewPositionY(), 36 * 31 - height) << "already in sight: no scroll";
    f->row(2);
    EXPECT_EQ(f->tab->viewport.getViewPositionY(), 36 * 2) << "up: the row at the top";
    EXPECT_THROW(f->tab->showRow(count), std::out_of_range);
}

} // namespace
} // namespace rv::ui
