// The Structure tab after "Add" and "Duplicate". Fault guarded: the table
// stayed where it was while the new section's row was made below the sight,
// so after 291 Adds it still showed rows 1 to 10 and the user saw nothing
// happen. The tab runs over a real session, its buttons clicked.
#include "StructureTabFixture.h"

#include "model/DocumentLimits.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

class StructureTabAdds : public test::StructureTabTestBase
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        f = std::make_unique<test::StructureTabFixture>(test::smallestTabWidth, test::smallestTabHeight);
    }

    // The section's row is built, shows the section selected and lies in sight.
    void expectInSight(int index)
    {
        const auto* row = f->tab->rowFor(index);
        ASSERT_NE(row, nullptr) << index;
        EXPECT_TRUE(row->isVisible()) << index;
        // Wholly in sight from top to bottom; the columns past the sight's
        // width are cut by design.
        const auto sight = f->tab->viewport.getViewArea();
        EXPECT_TRUE(row->getY() >= sight.getY() && row->getBottom() <= sight.getBottom())
            << index << ": row " << row->getBounds().toString() << ", sight " << sight.toString();
        EXPECT_EQ(row->name.getText(), juce::String(f->section(index).name)) << index;
        EXPECT_TRUE(row->number.getToggleState()) << index << " is not shown selected";
    }
};

// Guards: every Add shows the section it made, also long after the table
// outgrew the sight; the picture of the tab after many Adds goes to review.
TEST_F(StructureTabAdds, EveryAddShowsTheNewRow)
{
    const int first = f->tab->sectionCount();
    for (int i = 1; i <= 291; ++i)
    {
        test::StructureTabFixture::press(f->tab->addButton);
        ASSERT_EQ(f->tab->sectionCount(), first + i);
        const int added = first + i - 1;
        ASSERT_EQ(f->session.selectedSection, std::optional<int>(added));
        expectInSight(added);
        if (HasFailure())
            return;
    }
    EXPECT_GT(f->tab->viewport.getViewPositionY(), 0);
    test::writeReviewPng(test::snapshot(*f->tab), "structure-tab-after-291-adds");
}

// Guards: Duplicate shows the copy, which comes right after its section:
// from the sight's bottom edge, and from a section far from the sight.
TEST_F(StructureTabAdds, DuplicateShowsTheCopy)
{
    for (int i = 0; i < 40; ++i)
        f->session.addSection();
    const auto area = f->tab->viewport.getViewArea();
    ASSERT_LT(area.getBottom(), 36 * 40) << "the table must outgrow the sight";

    struct Case
    {
        const char* where;
        int section;
        int scrolledTo; // the view's top before the click
    };
    const Case cases[] = {
        {"the last row in sight", area.getHeight() / 36 - 1, 0},
        {"a row above the sight", 3, 36 * 30},
        {"a row below the sight", 35, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        f->select(c.section);
        f->tab->viewport.setViewPosition(0, c.scrolledTo);
        const auto name = f->section(c.section).name;
        test::StructureTabFixture::press(f->tab->duplicateButton);
        ASSERT_EQ(f->session.selectedSection, std::optional<int>(c.section + 1));
        EXPECT_EQ(f->section(c.section + 1).name.rfind(name, 0), 0u) << f->section(c.section + 1).name;
        expectInSight(c.section + 1);
    }
}

// Guards: an Add the session refuses (the song holds as many sections as a
// document may) leaves the table where the user left it.
TEST_F(StructureTabAdds, ARefusedAddLeavesTheTableWhereItWas)
{
    std::vector<Section> sections(limits::maxSections, f->section(0));
    f->session.commitStructure(sections, 0, {});
    ASSERT_EQ(f->tab->sectionCount(), static_cast<int>(limits::maxSections));
    f->select(900);
    f->tab->viewport.setViewPosition(0, 36 * 20);
    test::StructureTabFixture::press(f->tab->addButton);
    EXPECT_EQ(f->tab->sectionCount(), static_cast<int>(limits::maxSections));
    EXPECT_EQ(f->tab->viewport.getViewPositionY(), 36 * 20);
}

} // namespace
} // namespace rv::ui
