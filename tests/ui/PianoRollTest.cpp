// What the piano roll reports and how it sizes itself. Faults guarded: a roll
// that does not grow with the song or with a lane outside the 13 keys, ruler
// clicks reporting the wrong bar (or anything left of the song or past its
// end), the closing "ending" bar selectable, a menu opened before selecting.
#include "session/PlaybackLog.h"
#include "tests/ui/SongViewFixtures.h"
#include "text/DisplayNames.h"
#include "ui/views/LaneNames.h"
#include "ui/views/PianoRoll.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using songviews::rightButton;
using songviews::SongSession;
using Log = std::vector<juce::String>;

// A default song session with a PianoRoll fed from it; each callback the roll raises is written as
// one text line in log, so a test compares what a gesture reported with a plain Log value.
struct Roll
{
    SongSession song;
    rv::ui::PianoRoll view;
    Log log;

    Roll()
    {
        // The song is set before the callbacks are hooked, so nothing that setSong may raise
        // reaches log.
        view.setSong(song.view());
        view.onSelect = [this](int i) { log.push_back("select " + juce::String(i)); };
        view.onRulerClick = [this](int tick) { log.push_back("ruler " + juce::String(tick)); };
        view.onRulerRightClick = [this](int tick) { log.push_back("ruler end " + juce::String(tick)); };
        view.onMenu = [this](int i, juce::Point<int> at) {
            log.push_back("menu " + juce::String(i) + " at " + at.toString());
        };
        view.onFreezeWithMidi = [this](int i, const juce::File& file) {
            log.push_back("freeze " + juce::String(i) + " " + file.getFileName());
        };
    }

    // The log is cleared first, so the returned Log holds only what this one click raised; right
    // picks the right-button modifiers.
    Log click(float x, float y, bool right = false)
    {
        log.clear();
        rv::test::click(view, {x, y}, right ? rightButton : juce::ModifierKeys());
        return log;
    }

    // The middle of a section's span on the time line.
    float middleOf(int section) const
    {
        // The tick halfway between the span's start and end, by integer division, put on the time
        // line: a span from 1920 to 3840 gives tick 2880.
        const auto& span = song.spans()[static_cast<std::size_t>(section)];
        return rv::ui::timelineX((span.startTick + span.endTick) / 2);
    }
};

TEST(PianoRoll, SizesItselfToTheSongAndItsLanes)
{
    Roll r;
    const int length = r.song.rendered().lengthTicks;
    // 26 px plus 22 px for each 480 ticks, rounded down: a song of 7680 ticks is 16 × 22 = 352 px
    // of time, so 378 px wide.
    EXPECT_EQ(r.view.getWidth(), 26 + static_cast<int>(std::floor(length / 480.0 * 22.0)));
    // 13 rows of 13 px under 46 px of ruler and bands.
    EXPECT_EQ(r.view.getHeight(), 13 * 13 + 46);
    EXPECT_EQ(r.view.lanes, rv::laneKeys);

    // Notes of lanes outside the 13 keys, as an imported document may hold,
    // add rows after "perc" in byte order; the position stays.
    r.view.setTopLeftPosition(30, 40);
    // "kick" is one of the keys and adds no row; "agogo" and "cowbell" do, giving 15 rows.
    r.song.session->song.sections[1].frozen = std::vector<rv::FrozenEvent>{{0, "kick", 100},
                                                                           {480, "cowbell", 90},
                                                                           {960, "agogo", 80}};
    r.song.session->publishSong();
    r.view.setSong(r.song.view());
    std::vector<std::string> expected = rv::laneKeys;
    expected.push_back("agogo");
    expected.push_back("cowbell");
    EXPECT_EQ(r.view.lanes, expected);
    EXPECT_TRUE(r.view.hitLanes.contains("cowbell"));
    EXPECT_EQ(r.view.getHeight(), 15 * 13 + 46);
    EXPECT_EQ(r.view.getPosition(), juce::Point<int>(30, 40));
    EXPECT_EQ(rv::laneDisplayName("cowbell"), "cowbell");

    // Without a song the size stays as it was.
    r.view.setSong({});
    // The height stays at 15 rows while the lanes go back to the 13 keys.
    EXPECT_EQ(r.view.getHeight(), 15 * 13 + 46);
    EXPECT_EQ(r.view.lanes, rv::laneKeys);
}

TEST(PianoRoll, RulerClicksGiveBarStarts)
{
    Roll r;
    const auto& bars = r.song.rendered().bars;
    const int length = r.song.rendered().lengthTicks;
    const auto xOf = [](int tick) { return rv::ui::timelineX(tick); };
    // Five pixels right of a bar line, so the click lands inside bar 3 and not on the line.
    const auto x3 = xOf(bars[3].tick) + 5.0f;
    const auto xLast = xOf(bars.back().tick) + 5.0f;
    struct Case
    {
        const char* what;
        float x;
        float y;
        bool right;
        Log expected;
    };
    // A left click on the ruler (y 18 to 33.5) reports the bar's start, a right click the bar's
    // end: the next bar's start, or the song's length after the last bar. At y 34 the click falls
    // below the ruler, on the rows, and selects the section holding bar 3.
    const std::vector<Case> cases{
        {"a bar's start", x3, 26.0f, false, {"ruler " + juce::String(bars[3].tick)}},
        {"the top of the ruler", x3, 18.0f, false, {"ruler " + juce::String(bars[3].tick)}},
        {"the next bar's start", x3, 33.5f, true, {"ruler end " + juce::String(bars[4].tick)}},
        {"the last bar: the length", xLast, 26.0f, true, {"ruler end " + juce::String(length)}},
        {"the last bar", xLast, 26.0f, false, {"ruler " + juce::String(bars.back().tick)}},
        {"left of the song", 5.5f, 26.0f, false, {}},
        {"at the song's end", xOf(length), 26.0f, false, {}},
        {"past the song's end", xOf(length) + 10.0f, 26.0f, true, {}},
        {"below the ruler selects", x3, 34.0f, false, {"select 0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.click(c.x, c.y, c.right), c.expected) << c.what;
}

TEST(PianoRoll, ClicksSelectSectionsButNeverTheEnding)
{
    Roll r;
    // The ending is the last span, so this index also tests that no section sits after it.
    const int ending = static_cast<int>(r.song.spans().size()) - 1;
    ASSERT_EQ(r.song.spans()[static_cast<std::size_t>(ending)].name, "ending");
    // The menu's point is reported in screen coordinates, so the expected text comes from the
    // rounded click point mapped through localPointToGlobal.
    const juce::String at = r.view.localPointToGlobal(juce::Point<int>(juce::roundToInt(r.middleOf(2)), 100)).toString();
    EXPECT_EQ(r.click(r.middleOf(2), 10.0f), Log{"select 2"}) << "the section bands";
    EXPECT_EQ(r.click(r.middleOf(2), 100.0f), Log{"select 2"}) << "the rows";
    // A right click selects first and opens the menu second, in that order.
    EXPECT_EQ(r.click(r.middleOf(2), 100.0f, true), (Log{"select 2", "menu 2 at " + at}));
    EXPECT_EQ(r.click(r.middleOf(ending), 100.0f), Log{"select -1"});
    EXPECT_EQ(r.click(r.middleOf(ending), 100.0f, true), Log{"select -1"});
    EXPECT_EQ(r.click(2.0f, 100.0f), Log{"select -1"}) << "left of the song";
}

TEST(PianoRoll, MidiFilesDroppedOnASectionFreezeIt)
{
    Roll r;
    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const juce::String midi = home.getChildFile("fill.MIDI").getFullPathName();
    const juce::String wav = home.getChildFile("loop.wav").getFullPathName();
    const juce::String exported = rv::tempFolder().getChildFile("a/b/song.mid").getFullPathName();
    // Only the first file decides: a MIDI file first is taken even with a wave after it, a wave
    // first refuses the whole drag. The ".MIDI" extension is matched in any case; a file under the
    // temp folder is refused.
    EXPECT_TRUE(r.view.isInterestedInFileDrag({midi}));
    EXPECT_FALSE(r.view.isInterestedInFileDrag({wav, midi}));
    EXPECT_FALSE(r.view.isInterestedInFileDrag({exported}));

    const auto drop = [&](const juce::StringArray& files, float x) {
        r.log.clear();
        r.view.filesDropped(files, juce::roundToInt(x), 100);
        return r.log;
    };
    EXPECT_EQ(drop({midi, wav}, r.middleOf(3)), Log{"freeze 3 fill.MIDI"});
    EXPECT_EQ(drop({wav, midi}, r.middleOf(3)), Log{});
    EXPECT_EQ(drop({exported}, r.middleOf(3)), Log{});
    // Like clicks, a drop on the ending freezes nothing.
    EXPECT_EQ(drop({midi}, r.middleOf(static_cast<int>(r.song.spans().size()) - 1)), Log{}) << "the ending";
}

TEST(PianoRoll, WithoutASongClicksOnlyDeselect)
{
    Roll r;
    r.view.setSong({});
    // With no song there are no bars, so the ruler reports nothing, while clicks on the rows still
    // deselect.
    EXPECT_EQ(r.click(100.0f, 26.0f), Log{}) << "the ruler";
    EXPECT_EQ(r.click(100.0f, 100.0f), Log{"select -1"});
    EXPECT_EQ(r.click(100.0f, 100.0f, true), Log{"select -1"});
    const juce::String
        midi = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("a.mid").getFullPathName();
    r.log.clear();
    r.view.filesDropped({midi}, 100, 100);
    EXPECT_TRUE(r.log.empty());
}

TEST(PianoRoll, OwnerErrorsGoToTheStatusLine)
{
    Roll r;
    Log messages;
    r.view.onMessage = [&](const juce::String& text) { messages.push_back(text); };
    // The roll catches what a callback throws and reports it through onMessage after "Error: ";
    // the next click shows it still works.
    r.view.onRulerClick = [](int) { throw std::invalid_argument("no such bar"); };
    r.click(rv::ui::timelineX(r.song.rendered().bars[1].tick) + 4.0f, 26.0f);
    EXPECT_EQ(messages, Log{"Error: no such bar"});
    EXPECT_EQ(r.click(r.middleOf(1), 100.0f), Log{"select 1"});
}

} // namespace
