// Learning notes from pads fed through the real player, auditions on the
// panel's clock, and finding notes by ear.
#include "ui/NoteMapFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace rv::ui {
namespace {

using test::NoteMapTest;

std::vector<juce::String> learnTexts(const NoteMapPanel& panel)
{
    std::vector<juce::String> texts;
    for (const auto& row : panel.rowList())
        texts.push_back(row->learn.getButtonText() + (row->learn.getToggleState() ? "*" : ""));
    return texts;
}

// One lane at a time: arming another lane moves the prompt, a second click
// disarms, and the player's flag follows.
TEST_F(NoteMapTest, LearnArmsOneLaneAtATime)
{
    open(map("gm"));
    press(row("kick").learn);
    press(row("snare").learn);
    auto expected = std::vector<juce::String>(13, "Learn");
    expected[1] = juce::String::fromUTF8("Listening…*");
    EXPECT_EQ(learnTexts(*panel), expected);
    EXPECT_EQ(panel->learningLane(), "snare");
    EXPECT_TRUE(engine.learning.load());
    EXPECT_EQ(panel->statusLine().getText(), "Press the pad that plays: Snare");

    // The black-key check leaves the prompt of an armed lane alone.
    EXPECT_TRUE(panel->updateBlackKeyWarning());
    EXPECT_EQ(panel->statusLine().getText(), "Press the pad that plays: Snare");

    press(row("snare").learn);
    EXPECT_EQ(learnTexts(*panel), std::vector<juce::String>(13, "Learn"));
    EXPECT_EQ(panel->learningLane(), std::nullopt);
    EXPECT_FALSE(engine.learning.load());
    EXPECT_TRUE(panel->statusLine().getText().isEmpty());
}

// The first pad of a block sets the armed lane and disarms; the second pad
// of the same block must not leak into the next lane armed.
TEST_F(NoteMapTest, FirstPadSetsTheLaneAndTheRestAreDropped)
{
    open(map("gm"));
    press(row("snare").learn);
    hitPads({40, 41});
    EXPECT_EQ(noteOf("snare"), 38); // read by the timer only
    panel->timerCallback();
    EXPECT_EQ(noteOf("snare"), 40);
    EXPECT_EQ(panel->learningLane(), std::nullopt);
    EXPECT_FALSE(engine.learning.load());
    EXPECT_EQ(learnTexts(*panel), std::vector<juce::String>(13, "Learn"));
    EXPECT_EQ(panel->statusLine().getText(), juce::String::fromUTF8("Snare: E1 · 40"));

    // The change notification runs the black-key check, which empties the line.
    test::pumpMessages();
    EXPECT_TRUE(panel->statusLine().getText().isEmpty());

    press(row("kick").learn);
    panel->timerCallback();
    EXPECT_EQ(noteOf("kick"), 36);
    EXPECT_EQ(panel->learningLane(), "kick");
    int left = 0;
    EXPECT_FALSE(engine.popLearnedNote(left));
}

// A pad hit while the lane was not (yet) armed belongs to no lane.
TEST_F(NoteMapTest, PadsBeforeArmingAreDropped)
{
    open(map("gm"));
    press(row("kick").learn);
    hitPads({50});
    press(row("snare").learn); // re-armed on another lane before the timer ran
    panel->timerCallback();
    test::pumpMessages();
    EXPECT_EQ(noteOf("kick"), 36);
    EXPECT_EQ(noteOf("snare"), 38);
    EXPECT_EQ(panel->learningLane(), "snare");

    press(row("snare").learn);
    engine.learning.store(true); // a pad arriving as the lane disarms
    hitPads({52});
    panel->timerCallback();
    test::pumpMessages();
    EXPECT_EQ(notes(), (std::vector<int>{36, 38, 37, 39, 42, 44, 46, 45, 47, 50, 49, 51, 54}));
}

// The learned pad shows on the black-key warning when it lands on a black key
// while the option is on.
TEST_F(NoteMapTest, LearnedBlackKeyWarnsOnceTheSliderReports)
{
    open(map("ujam_beatmaker"));
    press(row("tom_low").learn);
    hitPads({49});
    panel->timerCallback();
    EXPECT_EQ(panel->statusLine().getText(), juce::String::fromUTF8("Low tom: C#2 · 49"));
    test::pumpMessages();
    EXPECT_EQ(panel->statusLine().getText(), "On a black key, which this map never sends: Low tom");
}

// The player stops forwarding pads whenever the window goes: closed, saved
// or simply deleted.
TEST_F(NoteMapTest, LearningStopsWhenTheWindowGoes)
{
    const std::function<void()> endings[] = {
        [this] { press(panel->closeButton()); },
        [this] { panel->writeNoteMap(1, "Kit"); },
        [this] { panel.reset(); },
    };
    for (const auto& end : endings)
    {
        open(map("gm"));
        press(row("rim").learn);
        ASSERT_TRUE(engine.learning.load());
        end();
        EXPECT_FALSE(engine.learning.load()) << &end - endings;
    }
}

// Each audition sounds at +0, +300 and +600 ms on the map's channel; a new
// one within 300 ms replaces the old one's tail. The counter may wrap
// between two repeats.
TEST_F(NoteMapTest, AuditionRepeatsOnTheClock)
{
    struct Step
    {
        juce::uint32 at;  // ms after the start
        const char* lane; // whose ▶ is clicked, or nullptr
        std::vector<std::pair<int, int>> sent;
    };
    const std::vector<Step> steps = {
        {0, "kick", {{3, 36}}}, {1, nullptr, {}},          {200, "snare", {{3, 38}}}, {299, nullptr, {}},
        {300, nullptr, {}},     {499, nullptr, {}},        {500, nullptr, {{3, 38}}}, {501, nullptr, {}},
        {799, nullptr, {}},     {800, nullptr, {{3, 38}}}, {5000, nullptr, {}},
    };
    for (const juce::uint32 start : {1000u, std::numeric_limits<juce::uint32>::max() - 199u})
    {
        auto mapping = map("gm");
        mapping.channel = 3;
        open(mapping);
        for (const auto& step : steps)
        {
            now = start + step.at;
            if (step.lane != nullptr)
                press(row(step.lane).play);
            panel->timerCallback();
            EXPECT_EQ(previews(), step.sent) << "start " << start << ", +" << step.at;
        }
    }
}

// A late timer sends every repeat that came due, in order, and no more.
TEST_F(NoteMapTest, LateTimerSendsWhatIsDue)
{
    open(map("gm"));
    press(row("ride").play);
    EXPECT_EQ(previews(), (std::vector<std::pair<int, int>>{{10, 51}}));
    now += 650;
    panel->timerCallback();
    EXPECT_EQ(previews(), (std::vector<std::pair<int, int>>{{10, 51}, {10, 51}}));
    panel->timerCallback();
    EXPECT_TRUE(previews().empty());
}

// The 20 ms timer runs only while a lane listens for a pad or repeats of an
// audition wait. Faults guarded: a window that wakes the message thread 50
// times a second for nothing, and one that stops before the last repeat or
// the pad it waits for.
TEST_F(NoteMapTest, TimerRunsOnlyWhileListeningOrRepeating)
{
    open(map("gm"));
    EXPECT_FALSE(panel->isTimerRunning());

    press(row("snare").learn);
    EXPECT_TRUE(panel->isTimerRunning());
    EXPECT_EQ(panel->getTimerInterval(), 20);
    panel->timerCallback();
    EXPECT_TRUE(panel->isTimerRunning()) << "still listening";
    hitPads({40});
    panel->timerCallback();
    EXPECT_EQ(noteOf("snare"), 40);
    EXPECT_FALSE(panel->isTimerRunning());

    press(row("kick").learn);
    press(row("kick").learn); // disarmed by hand
    EXPECT_FALSE(panel->isTimerRunning());

    press(row("ride").play);
    EXPECT_TRUE(panel->isTimerRunning());
    now += 300;
    panel->timerCallback();
    EXPECT_TRUE(panel->isTimerRunning()) << "one repeat to go";
    now += 300;
    panel->timerCallback();
    EXPECT_EQ(previews(), (std::vector<std::pair<int, int>>{{10, 51}, {10, 51}, {10, 51}}));
    EXPECT_FALSE(panel->isTimerRunning());
}

// Skip through a whole pass: the notes asked, in order.
std::vector<int> askedNotes(NoteMapPanel& panel)
{
    const auto press = [](juce::Button& button) { test::click(button, button.getLocalBounds().getCentre().toFloat()); };
    std::vector<int> asked;
    press(panel.startButton());
    for (int guard = 0; panel.earNote() && guard < 100; ++guard)
    {
        asked.push_back(*panel.earNote());
        press(*panel.answerList().back());
    }
    return asked;
}

// White keys only with the option on, every note from C0 to C5 without it;
// the pass ends by itself after 84.
TEST_F(NoteMapTest, FindByEarAsksEveryNoteOfThePass)
{
    open(map("gm"));
    std::vector<int> all;
    for (int note = 24; note <= 84; ++note)
        all.push_back(note);
    EXPECT_EQ(askedNotes(*panel), all);

    press(panel->blackKeysOption());
    const auto white = askedNotes(*panel);
    ASSERT_EQ(white.size(), 36u);
    EXPECT_EQ(std::vector<int>(white.begin(), white.begin() + 6), (std::vector<int>{24, 26, 28, 29, 31, 33}));
    EXPECT_EQ(white.back(), 84);
    for (const int note : white)
        EXPECT_FALSE(isBlackKey(note)) << note;

    EXPECT_EQ(panel->earNote(), std::nullopt);
    EXPECT_EQ(panel->startButton().getButtonText(), "Start");
    EXPECT_EQ(panel->questionLine().getText(), "Press Start, then answer after each note.");
}

// Answers set the note on the lane heard; "Nothing" and "Skip" move on alone.
// Again and the answers work only while a note is asked.
TEST_F(NoteMapTest, FindByEarAnswersAndButtons)
{
    open(map("gm"));
    const auto before = notes();
    const auto enabled = [this] {
        bool all = panel->againButton().isEnabled();
        for (const auto& button : panel->answerList())
            all = all && button->isEnabled();
        return all;
    };
    EXPECT_FALSE(enabled());
    EXPECT_EQ(panel->questionLine().getText(), "Press Start, then answer after each note.");
    press(answer("kick"));
    press(panel->againButton());
    EXPECT_EQ(notes(), before);
    EXPECT_TRUE(previews().empty());

    press(panel->startButton());
    EXPECT_TRUE(enabled());
    EXPECT_EQ(panel->startButton().getButtonText(), "Restart");
    EXPECT_EQ(panel->questionLine().getText(), juce::String::fromUTF8("C0 · 24: what did you hear?"));
    EXPECT_EQ(previews(), (std::vector<std::pair<int, int>>{{10, 24}}));

    press(answer("tom_low"));
    test::pumpMessages();
    EXPECT_EQ(noteOf("tom_low"), 24);
    EXPECT_EQ(panel->earNote(), 25);
    EXPECT_EQ(previews(), (std::vector<std::pair<int, int>>{{10, 25}}));

    press(panel->againButton());
    EXPECT_EQ(previews(), (std::vector<std::pair<int, int>>{{10, 25}}));

    auto after = notes();
    press(answer("Nothing"));
    press(answer("Skip"));
    test::pumpMessages();
    EXPECT_EQ(notes(), after);
    EXPECT_EQ(panel->earNote(), 27);

    press(answer("tom_low"));
    test::pumpMessages();
    EXPECT_EQ(noteOf("tom_low"), 27);

    press(panel->startButton());
    EXPECT_EQ(panel->earNote(), 24);
}

// The option is read at each step: turned on or off in the middle of a pass,
// it counts from the next note.
TEST_F(NoteMapTest, FindByEarFollowsTheOptionMidPass)
{
    open(map("gm"));
    press(panel->startButton());
    press(answer("Skip"));
    EXPECT_EQ(panel->earNote(), 25);
    press(panel->blackKeysOption());
    EXPECT_EQ(panel->earNote(), 25);
    std::vector<int> asked;
    for (int i = 0; i < 2; ++i)
    {
        press(answer("Skip"));
        asked.push_back(*panel->earNote());
    }
    press(panel->blackKeysOption());
    for (int i = 0; i < 2; ++i)
    {
        press(answer("Skip"));
        asked.push_back(*panel->earNote());
    }
    EXPECT_EQ(asked, (std::vector<int>{26, 28, 29, 30}));
}

} // namespace
} // namespace rv::ui
