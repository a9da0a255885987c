// The drag source of the output bar: when it asks its owner for files, what
// it hands to the platform's drag, how it looks in each state, and which
// dropped files the program imports.
#include "session/PlaybackLog.h"
#include "support/UiTestSupport.h"
#include "ui/shell/DragZone.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rv::ui {
namespace {

using test::pixelAt;
using test::sameColour;

// Each test starts from test::useTheme(), so that the pixel checks below can compare painted
// colours against themeColour.
class DragZoneTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

// Press at (20, 20), then one drag event per given distance to the right.
void pressAndMove(DragZone& zone, std::initializer_list<float> distances)
{
    // Every gesture presses at (20, 20) inside the 160 by 40 zone, so moves of up to 30 px to the
    // right still land inside it.
    const juce::Point<float> from(20.0f, 20.0f);
    const auto held = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    zone.mouseDown(test::mouseEvent(zone, from, held));
    for (const float distance : distances)
    {
        const auto at = from + juce::Point<float>(distance, 0.0f);
        const auto e = test::mouseEvent(zone, at, held, 1, true);
        // The event is rebuilt with the zone as its event and original component and with from as
        // its press position, so the zone measures each move from (20, 20): a distance of 3.0 is a
        // 3 px move.
        zone.mouseDrag(juce::MouseEvent(e.source, at, held, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
                                        &zone, &zone, e.eventTime, from, e.mouseDownTime, 1, true));
    }
    // Releasing with no button held ends the gesture, so each call is one complete press, move and
    // release, and the next call starts a new press.
    zone.mouseUp(test::mouseEvent(zone, from, {}));
}

// Counts each call of getFiles in asked, records every list handed to the drag in dragged, and
// keeps the last completion in ended; a test calls ended to finish a drag.
struct DragFixture
{
    DragZone zone{"Drag the song"};
    int asked = 0;
    juce::StringArray files{"/music/a.mid", "/music/b.mid"};
    std::vector<juce::StringArray> dragged;
    std::function<void()> ended;

    // With platformDrag the zone keeps the platform's drag, which headless
    // has no window to start from and refuses.
    explicit DragFixture(bool platformDrag = false)
    {
        zone.setBounds(0, 0, 160, 40);
        zone.getFiles = [this] {
            ++asked;
            return files;
        };
        // Otherwise it stands in for the platform's drag: it keeps the files
        // and the completion.
        if (!platformDrag)
            zone.startExternalDrag = [this](const juce::StringArray& f, std::function<void()> done) {
                dragged.push_back(f);
                ended = std::move(done);
                return true;
            };
        // The zone starts enabled and showing "song.mid"; the first test disables it with the same
        // call.
        zone.setText("song.mid", true);
    }
};

// When disabled, the zone shows the label given to its constructor and the normal cursor, and no
// press or move asks for files.
TEST_F(DragZoneTest, ADisabledZoneShowsItsLabelAndNeverAsks)
{
    DragFixture f;
    f.zone.setText("song.mid", false);
    EXPECT_EQ(f.zone.text, "Drag the song");
    EXPECT_FALSE(f.zone.enabled);
    EXPECT_TRUE(f.zone.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
    pressAndMove(f.zone, {2.0f, 10.0f, 30.0f});
    EXPECT_EQ(f.asked, 0);

    f.zone.setText("song.mid", true);
    EXPECT_EQ(f.zone.text, "song.mid");
    EXPECT_TRUE(f.zone.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
}

// The threshold is strictly more than 3 px. The first gesture stops at 3 and asks nothing; in the
// second, 4 starts the drag, and the later moves of 8 and 20 neither ask nor drag again.
TEST_F(DragZoneTest, MovingMoreThanThreePixelsDragsAllFilesTogetherOnce)
{
    DragFixture f;
    pressAndMove(f.zone, {1.0f, 3.0f});
    EXPECT_EQ(f.asked, 0) << "3 px is still a click";

    pressAndMove(f.zone, {3.0f, 4.0f, 8.0f, 20.0f});
    EXPECT_EQ(f.asked, 1);
    ASSERT_EQ(f.dragged.size(), 1u);
    EXPECT_EQ(f.dragged[0], f.files);
    EXPECT_TRUE(f.zone.dragging);

    // While the drag runs, further presses and moves start nothing.
    pressAndMove(f.zone, {10.0f});
    EXPECT_EQ(f.asked, 1);

    // Only the completion clears dragging; after it runs, the next press drags again, asking for
    // the second time.
    f.ended();
    EXPECT_FALSE(f.zone.dragging);
    pressAndMove(f.zone, {10.0f});
    EXPECT_EQ(f.asked, 2);
    EXPECT_EQ(f.dragged.size(), 2u);
}

// The list is asked for at the first move past 3 px (here 4) and not again at 6, 8 or 12. An empty
// list starts no drag and leaves dragging false.
TEST_F(DragZoneTest, AnEmptyListIsAskedForOncePerPress)
{
    DragFixture f;
    f.files.clear();
    pressAndMove(f.zone, {4.0f, 6.0f, 8.0f, 12.0f});
    EXPECT_EQ(f.asked, 1);
    EXPECT_TRUE(f.dragged.empty());
    EXPECT_FALSE(f.zone.dragging);

    f.files.add("/music/a.mid");
    pressAndMove(f.zone, {4.0f, 6.0f});
    EXPECT_EQ(f.asked, 2) << "the next press asks again";
    EXPECT_EQ(f.dragged.size(), 1u);
}

TEST_F(DragZoneTest, ARefusedDragLeavesTheZoneAsItWas)
{
    // With the platform's drag kept, the headless start is refused: the zone asks once, stays not
    // dragging, and its fill at (20, 20) stays the panel colour.
    DragFixture f(true);
    const auto before = pixelAt(test::snapshot(f.zone), 20, 20);
    EXPECT_TRUE(sameColour(before, themeColour("panel")));
    pressAndMove(f.zone, {5.0f, 9.0f, 14.0f});
    EXPECT_EQ(f.asked, 1) << "asked once, not again at the next moves";
    EXPECT_FALSE(f.zone.dragging);
    EXPECT_TRUE(sameColour(pixelAt(test::snapshot(f.zone), 20, 20), before));
    pressAndMove(f.zone, {5.0f});
    EXPECT_EQ(f.asked, 2) << "the next press asks again";
}

TEST_F(DragZoneTest, AFailingProviderIsReportedOnceAndTheZoneGoesOn)
{
    DragFixture f;
    std::vector<juce::String> messages;
    f.zone.onMessage = [&messages](const juce::String& m) { messages.push_back(m); };
    // The thrown text comes back once through onMessage, prefixed with "Error: ", and a later
    // press with a working provider drags normally.
    f.zone.getFiles = []() -> juce::StringArray { throw std::runtime_error("cannot write /tmp/x.mid"); };
    pressAndMove(f.zone, {4.0f, 8.0f, 12.0f});
    EXPECT_EQ(messages, (std::vector<juce::String>{"Error: cannot write /tmp/x.mid"}));
    EXPECT_FALSE(f.zone.dragging);

    f.zone.getFiles = [] { return juce::StringArray{"/music/a.mid"}; };
    pressAndMove(f.zone, {4.0f});
    EXPECT_EQ(f.dragged.size(), 1u);
}

TEST_F(DragZoneTest, HoverAndDragTintTheZoneAndTurnItsDashesToAccent)
{
    // Top edge: a dash from x 7 to 13, a gap from 13 to 17.
    const auto panel = themeColour("panel");
    // Accent at the given alpha over the panel colour. Dragging (0.28) takes precedence over hover
    // (0.14), as the "dragging, hovered" case shows.
    const auto tint = [&](float alpha) { return panel.overlaidWith(themeColour("accent").withAlpha(alpha)); };
    struct Case
    {
        const char* name;
        bool enabled, hovered, dragging;
        juce::Colour fill;
        const char* dash;
    };
    const Case cases[] = {
        {"disabled", false, false, false, panel, "border"},
        {"disabled, hovered", false, true, false, panel, "border"},
        {"enabled", true, false, false, panel, "border"},
        {"hovered", true, true, false, tint(0.14f), "accent"},
        {"dragging", true, false, true, tint(0.28f), "accent"},
        {"dragging, hovered", true, true, true, tint(0.28f), "accent"},
    };
    for (const auto& c : cases)
    {
        DragZone zone("Drag");
        zone.setBounds(0, 0, 160, 40);
        zone.setText("", c.enabled);
        if (c.hovered)
            zone.mouseEnter(test::mouseEvent(zone, {80.0f, 20.0f}));
        zone.dragging = c.dragging;
        const auto image = test::snapshot(zone);
        EXPECT_TRUE(sameColour(pixelAt(image, 20, 20), c.fill)) << c.name << " " << test::hex(pixelAt(image, 20, 20));
        EXPECT_TRUE(sameColour(pixelAt(image, 9, 1), themeColour(c.dash))) << c.name;
        // x 15 falls in the 13 to 17 gap of the top edge, so it shows the fill rather than the
        // dash colour.
        EXPECT_TRUE(sameColour(pixelAt(image, 15, 1), c.fill)) << c.name << ": a gap";
        // The corner pixel lies outside the rounded field, so it is fully transparent.
        EXPECT_EQ(pixelAt(image, 0, 0).getAlpha(), 0) << c.name << ": outside the rounded field";
    }
    DragZone zone("Drag");
    zone.setBounds(0, 0, 160, 40);
    zone.setText("", true);
    zone.mouseEnter(test::mouseEvent(zone, {80.0f, 20.0f}));
    // Leaving to x 200, past the 160 px width, clears the hover, so the fill goes back to the
    // plain panel colour.
    zone.mouseExit(test::mouseEvent(zone, {200.0f, 20.0f}));
    EXPECT_TRUE(sameColour(pixelAt(test::snapshot(zone), 20, 20), panel));
}

TEST_F(DragZoneTest, OnlyMidiFilesOutsideTheTemporaryFolderAreImportable)
{
    const auto temp = tempFolder();
    ASSERT_NE(temp, juce::File());
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    struct Case
    {
        juce::File file;
        bool importable;
    };
    // The .mid and .midi extensions match in any letter case. Files at any depth under the
    // temporary folder are refused, but a sibling folder whose name only begins with the temporary
    // folder's name is accepted, so the exclusion goes by folder containment and not by the path's
    // text.
    const Case cases[] = {
        {home.getChildFile("Desktop/beat.MID"), true},
        {home.getChildFile("beat.mid"), true},
        {home.getChildFile("beat.midi"), true},
        {home.getChildFile("beat.Midi"), true},
        {home.getChildFile("beat.mid.txt"), false},
        {home.getChildFile("beat"), false},
        {home.getChildFile("mid"), false},
        {temp.getChildFile("song.mid"), false},
        {temp.getChildFile("sections/verse/bar.midi"), false},
        {temp.getChildFile("sections/verse/take 2/bar.MID"), false},
        {temp.getSiblingFile(temp.getFileName() + "-other").getChildFile("song.mid"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isImportableMidiFile(c.file.getFullPathName()), c.importable) << c.file.getFullPathName();
}

} // namespace
} // namespace rv::ui
