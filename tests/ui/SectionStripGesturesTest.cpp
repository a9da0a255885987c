// What the section strip reports to the Song tab. Faults guarded: a right click
// that opens the menu before selecting, pills of a frozen section still
// clickable, a motif chip with a single motif, drops on the "ending" bar or of
// files the program exported itself, tooltip lines out of order, an exception
// of the owner's code reaching JUCE.
#include "session/PlaybackLog.h"
#include "tests/ui/SongViewFixtures.h"
#include "ui/views/SectionStrip.h"

#include <gtest/gtest.h>

namespace {

using songviews::SongSession;

// The example song with section 2 frozen and section 1 on motif B (two motifs).
struct Strip
{
    // log holds one text line per owner callback, so each test compares the whole sequence a
    // gesture caused.
    SongSession song;
    rv::ui::SectionStrip view;
    std::vector<juce::String> log;

    // Pushing the current motif state makes two motifs, section 1 takes index 1 (motif B), and
    // section 2 gets two frozen events. publishSong lets the song views see these edits; one row
    // 1600 px wide holds every block.
    Strip()
    {
        rv::Session& session = *song.session;
        session.motifs.push_back(session.motifState());
        session.song.sections[1].motif = 1;
        session.song.sections[2].frozen = std::vector<rv::FrozenEvent>{{0, "kick", 100}, {960, "snare", 90}};
        session.publishSong();
        view.rows = 1;
        view.setSize(1600, 80);
        show(2);

        // Menu callbacks log the index and the global point, which at() reproduces for the
        // expected strings.
        view.onSelect = [this](int i) { log.push_back("select " + juce::String(i)); };
        const auto menu = [this](const char* name) {
            return [this, name](int i, juce::Point<int> at) {
                log.push_back(juce::String(name) + " " + juce::String(i) + " at " + at.toString());
            };
        };
        view.onMenu = menu("menu");
        view.onBarsMenu = menu("bars");
        view.onFillMenu = menu("fill");
        view.onMotifMenu = menu("motif");
        view.onFreezeWithMidi = [this](int i, const juce::File& file) {
            log.push_back("freeze " + juce::String(i) + " " + file.getFileName());
        };
    }

    // motifCount decides whether a motif chip is drawn; varied and edited mark section 0, which
    // gives it the ✦ and ● tooltip lines. The pill areas that tests read are the ones the snapshot
    // lays out.
    void show(int motifCount)
    {
        rv::ui::SongView model = song.view();
        model.motifCount = motifCount;
        model.varied = {0};
        model.edited = {0};
        view.setSong(model);
        rv::test::snapshot(view);
    }

    // Throws when no block has that index, so a test that asks for a missing block fails loudly.
    rv::ui::BlockRect block(int index) const
    {
        for (const rv::ui::BlockRect& b : view.blockRects())
            if (b.index == index)
                return b;
        throw std::out_of_range("no block");
    }

    juce::Point<float> centreOf(int index) const
    {
        const rv::ui::BlockRect b = block(index);
        return {b.x + b.w / 2.0f, b.y + b.h / 2.0f};
    }

    // Rounds to whole pixels and converts to global coordinates, the form the menu callbacks
    // report.
    juce::String at(juce::Point<float> point) const { return view.localPointToGlobal(point.roundToInt()).toString(); }

    // Clears the log first, so the result holds only what this one click caused.
    std::vector<juce::String> click(juce::Point<float> point, bool right = false)
    {
        log.clear();
        rv::test::click(view, point, right ? songviews::rightButton : juce::ModifierKeys());
        return log;
    }
};

using GestureLog = std::vector<juce::String>;

TEST(StripGestures, ClicksSelectAndRightClicksOpenTheMenuAfterwards)
{
    Strip s;
    // A right click must select before the menu; a reversed order would log "menu 3" first.
    const auto centre = s.centreOf(3);
    EXPECT_EQ(s.click(centre), (GestureLog{"select 3"}));
    EXPECT_EQ(s.click(centre, true), (GestureLog{"select 3", "menu 3 at " + s.at(centre)}));

    // The ending block is the last span, 28 px wide, and cannot be selected with either button.
    // (5, 83.5) lies below the 80 px strip.
    const int ending = static_cast<int>(s.song.spans().size()) - 1;
    const auto endingBlock = s.block(ending);
    EXPECT_EQ(endingBlock.w, 28.0f);
    EXPECT_EQ(s.click(s.centreOf(ending)), (GestureLog{"select -1"}));
    EXPECT_EQ(s.click(s.centreOf(ending), true), (GestureLog{"select -1"}));
    EXPECT_EQ(s.click({5.0f, 83.5f}), (GestureLog{"select -1"})) << "below every block";
}

TEST(StripGestures, PillsOpenTheirPopups)
{
    Strip s;
    // The areas per block are length pill [0], fill pill [1] and motif chip [2].
    const auto& pills = s.view.pillMap();
    ASSERT_TRUE(pills.contains(1));
    const auto& areas = pills.at(1);
    EXPECT_EQ(s.click(areas[0].getCentre()), (GestureLog{"select 1", "bars 1 at " + s.at(areas[0].getCentre())}));
    EXPECT_EQ(s.click(areas[1].getCentre()), (GestureLog{"select 1", "fill 1 at " + s.at(areas[1].getCentre())}));
    EXPECT_EQ(s.click(areas[2].getCentre()), (GestureLog{"select 1", "motif 1 at " + s.at(areas[2].getCentre())}));
    // A right click on a pill is the block's menu.
    EXPECT_EQ(s.click(areas[0].getCentre(), true), (GestureLog{"select 1", "menu 1 at " + s.at(areas[0].getCentre())}));
}

TEST(StripGestures, AFrozenSectionOnlySelects)
{
    Strip s;
    const auto& spans = s.song.spans();
    ASSERT_TRUE(spans[2].frozen);
    EXPECT_FALSE(s.view.pillMap().contains(2));
    const rv::ui::BlockRect frozen = s.block(2);
    // Where the length pill, the fill pill and the chip of a live block lie.
    const auto live = s.view.pillMap().at(3);
    const rv::ui::BlockRect liveBlock = s.block(3);
    // Each live pill area is moved onto frozen block 2 twice, keeping its offset from the right
    // edge and from the left edge, so the test covers pills anchored to either side; both points
    // must only select.
    for (const auto& area : live)
    {
        const juce::Point<float> same = area.getCentre() - juce::Point<float>(liveBlock.x + liveBlock.w, 0.0f)
                                        + juce::Point<float>(frozen.x + frozen.w, 0.0f);
        const juce::Point<float> left = area.getCentre() - juce::Point<float>(liveBlock.x, 0.0f)
                                        + juce::Point<float>(frozen.x, 0.0f);
        EXPECT_EQ(s.click(same), (GestureLog{"select 2"}));
        EXPECT_EQ(s.click(left), (GestureLog{"select 2"}));
    }
}

TEST(StripGestures, OneMotifHasNoChip)
{
    Strip s;
    // With two motifs the chip has an area. With show(1) every chip is empty and the tooltip drops
    // its motif line.
    EXPECT_FALSE(s.view.pillMap().at(1)[2].isEmpty());
    s.show(1);
    for (const auto& [index, areas] : s.view.pillMap())
        EXPECT_TRUE(areas[2].isEmpty()) << index;
    EXPECT_FALSE(s.view.tooltipAt(s.centreOf(1)).contains("motif"));
}

TEST(StripGestures, MidiFilesDroppedOnABlockFreezeIt)
{
    Strip s;
    // The files need not exist. Only a list whose first file is MIDI is accepted; files in the
    // program's temp folder, and an empty list, are refused.
    const juce::File desktop = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const juce::String midi = desktop.getChildFile("groove.mid").getFullPathName();
    const juce::String wav = desktop.getChildFile("loop.wav").getFullPathName();
    const juce::String exported = rv::tempFolder().getChildFile("song.mid").getFullPathName();
    const auto centre = s.centreOf(4);

    EXPECT_TRUE(s.view.isInterestedInFileDrag({midi, wav}));
    EXPECT_FALSE(s.view.isInterestedInFileDrag({wav, midi}));
    EXPECT_FALSE(s.view.isInterestedInFileDrag({exported}));
    EXPECT_FALSE(s.view.isInterestedInFileDrag({}));

    // Drops at whole-pixel coordinates and returns what that drop logged.
    const auto drop = [&](const juce::StringArray& files, juce::Point<float> at) {
        s.log.clear();
        s.view.filesDropped(files, juce::roundToInt(at.x), juce::roundToInt(at.y));
        return s.log;
    };
    EXPECT_EQ(drop({midi, wav}, centre), (GestureLog{"freeze 4 groove.mid"}));
    EXPECT_EQ(drop({wav, midi}, centre), GestureLog{});
    EXPECT_EQ(drop({exported}, centre), GestureLog{});
    // The ending block refuses even a MIDI file.
    EXPECT_EQ(drop({midi}, s.centreOf(static_cast<int>(s.song.spans().size()) - 1)), GestureLog{}) << "the ending";
}

TEST(StripGestures, TooltipLinesComeInOrder)
{
    Strip s;
    const auto& spans = s.song.spans();
    // Section 0's lines: summary, motif, ✦ and ● (from varied and edited in show), then the
    // right-click hint.
    const juce::StringArray first = juce::StringArray::fromLines(s.view.tooltipAt(s.centreOf(0)));
    const juce::String dot = juce::String::fromUTF8(" · ");
    EXPECT_EQ(first,
              juce::StringArray(std::initializer_list<juce::String>{
                  juce::String::fromUTF8(spans[0].name.c_str()) + dot + "bar 1" + dot + "4 bars of 4/4" + dot
                      + "energy 30 %" + dot + "fill small",
                  "Built on motif A", juce::String::fromUTF8("✦: a variation of its own (New take, Another variation)"),
                  juce::String::fromUTF8("●: edited by hand (Clear my edits in its menu)"),
                  "Right click: freeze, colour and the other section actions"}));

    const juce::StringArray frozen = juce::StringArray::fromLines(s.view.tooltipAt(s.centreOf(2)));
    // A frozen block's summary ends with the frozen note instead of energy and fill; firstBar
    // counts from 0, hence the + 1.
    EXPECT_EQ(frozen[0], juce::String::fromUTF8(spans[2].name.c_str()) + dot + "bar "
                             + juce::String(spans[2].firstBar + 1) + dot + "8 bars of 4/4" + dot
                             + "frozen: its notes are played as they are");
    EXPECT_EQ(frozen[1], "Built on motif A");

    const juce::StringArray bridge = juce::StringArray::fromLines(s.view.tooltipAt(s.centreOf(4)));
    EXPECT_TRUE(bridge[0].contains("4 bars of 7/8")) << bridge[0];
    EXPECT_EQ(juce::StringArray::fromLines(s.view.tooltipAt(s.centreOf(1)))[1], "Built on motif B");

    const int ending = static_cast<int>(spans.size()) - 1;
    const auto end = s.block(ending);
    // The ending's tooltip reaches 2 px above the block: 2.0 above still shows it, 2.5 above shows
    // nothing, and neither does a point to the block's right.
    EXPECT_EQ(s.view.tooltipAt({end.x + 1.0f, end.y - 2.0f}),
              juce::String::fromUTF8("End of the song: one bar with a crash, added because the last section ends "
                                     "with a fill (choose “none” as its fill to do without)"));
    EXPECT_EQ(s.view.tooltipAt({end.x + 1.0f, end.y - 2.5f}), "");
    EXPECT_EQ(s.view.tooltipAt({end.x + end.w + 1.0f, end.y + 10.0f}), "");
}

TEST(StripGestures, WithoutASongNothingButSelectMinusOne)
{
    Strip s;
    // An empty song leaves no blocks, so clicks only deselect, drops log nothing, and no pills are
    // left.
    s.view.setSong({});
    rv::test::snapshot(s.view); // as shown: no block, no pill
    EXPECT_EQ(s.click({50.0f, 30.0f}), (GestureLog{"select -1"}));
    EXPECT_EQ(s.click({50.0f, 30.0f}, true), (GestureLog{"select -1"}));
    EXPECT_EQ(s.view.tooltipAt({50.0f, 30.0f}), "");
    const juce::String
        midi = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("a.mid").getFullPathName();
    s.log.clear();
    s.view.filesDropped({midi}, 50, 30);
    EXPECT_TRUE(s.log.empty());
    rv::test::snapshot(s.view);
    EXPECT_TRUE(s.view.pillMap().empty());
}

TEST(StripGestures, OwnerErrorsGoToTheStatusLine)
{
    Strip s;
    std::vector<juce::String> messages;
    s.view.onMessage = [&](const juce::String& text) { messages.push_back(text); };
    // The thrown exception becomes "Error: " plus its message on the status line. The next click
    // works normally, so the strip is not left stuck.
    s.view.onSelect = [](int) { throw std::runtime_error("boom"); };
    rv::test::click(s.view, s.centreOf(0));
    EXPECT_EQ(messages, (std::vector<juce::String>{"Error: boom"}));
    s.view.onSelect = [&](int i) { s.log.push_back("select " + juce::String(i)); };
    EXPECT_EQ(s.click(s.centreOf(0)), (GestureLog{"select 0"}));
}

} // namespace
