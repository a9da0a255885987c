// The header's actions on a real session, seen in its state, its last undo
// step and the status line: the seed and tempo fields (typed, wheeled, and
// ignored while the host's tempo is in force), the take readout, the star,
// the dice, the take buttons, the transport and the playback range.
#include "support/HeaderFixture.h"

#include "model/Json.h"
#include "player/Standalone.h"
#include "support/MenuItems.h"
#include "text/DisplayNames.h"

#include <gtest/gtest.h>

namespace {

using rv::test::clickMiddle;

class HeaderTest : public rv::test::HeaderViewTest
{
protected:
    // Typed into the field and committed with Return, as the user does (the
    // editor posts its Return to itself).
    void type(rv::ui::LcdField& field, const juce::String& text)
    {
        field.startEditing();
        field.editor()->setText(text, false);
        rv::test::pressKey(*field.editor(), juce::KeyPress::returnKey);
        rv::test::pumpMessages();
    }
};

// Guards the seed field: base 36 typed in lower case is read, becomes one
// undo step named after the seed and shows in upper case; the seed in force
// records and renders nothing; an unreadable entry shows the seed in force
// again once the field lets go.
TEST_F(HeaderTest, SeedFieldCommitsBase36OnceAndRestoresUnreadableText)
{
    type(view->seedField, "zz");
    EXPECT_EQ(session().songSeed, 1295);
    EXPECT_EQ(session().undoNames().size(), 1u);
    EXPECT_EQ(lastUndo(), "Song seed ZZ");
    EXPECT_EQ(view->seedField.getText(), "ZZ");

    changes = 0;
    type(view->seedField, "ZZ");
    EXPECT_EQ(session().undoNames().size(), 1u);
    EXPECT_EQ(changes, 0) << "the seed in force renders nothing";

    for (const juce::String unreadable : {"", "  "})
    {
        view->seedField.startEditing();
        view->seedField.editor()->setText(unreadable, false);
        view->seedField.editor()->focusLost(juce::Component::focusChangedDirectly);
        EXPECT_EQ(session().songSeed, 1295);
        EXPECT_EQ(view->seedField.getText(), "ZZ");
    }
    EXPECT_EQ(session().undoNames().size(), 1u);
}

// Guards the tempo field: a decimal comma is read as a point, whole tempi
// show without decimals, and the wheel steps by 1 BPM, with Shift by 0.1.
TEST_F(HeaderTest, TempoFieldReadsCommaAndWheelSteps)
{
    type(view->tempoField, "97,5");
    EXPECT_DOUBLE_EQ(session().song.bpm, 97.5);
    EXPECT_EQ(view->tempoField.getText(), "97.5");
    type(view->tempoField, "120");
    EXPECT_DOUBLE_EQ(session().song.bpm, 120.0);
    EXPECT_EQ(view->tempoField.getText(), "120");

    const auto middle = view->tempoField.getLocalBounds().toFloat().getCentre();
    rv::test::wheel(view->tempoField, middle, 0.5f);
    EXPECT_DOUBLE_EQ(session().song.bpm, 121.0);
    rv::test::wheel(view->tempoField, middle, -0.5f, juce::ModifierKeys::shiftModifier);
    EXPECT_DOUBLE_EQ(session().song.bpm, 120.9);
    EXPECT_EQ(view->tempoField.getText(), "120.9");
    type(view->tempoField, "0");
    type(view->tempoField, "abc");
    EXPECT_DOUBLE_EQ(session().song.bpm, 120.9);
    EXPECT_EQ(view->tempoField.getText(), "120.9");
}

// Guards the host's tempo: while it is in force, typing is ignored and the
// wheel only explains why, with the tooltip that names the song's own tempo.
TEST_F(HeaderTest, HostTempoIgnoresTypingAndWheelExplains)
{
    const double own = session().song.bpm;
    engine().followHost = true;
    engine().hostTempo = 93.0;
    view->refreshState();
    EXPECT_EQ(view->tempoField.getText(), "93");
    EXPECT_TRUE(view->tempoField.isReadOnly());

    type(view->tempoField, "100");
    const auto middle = view->tempoField.getLocalBounds().toFloat().getCentre();
    rv::test::wheel(view->tempoField, middle, 0.5f);
    EXPECT_DOUBLE_EQ(session().song.bpm, own);
    EXPECT_TRUE(session().undoNames().empty());
    EXPECT_EQ(status(), view->tempoField.getTooltip());
    EXPECT_TRUE(status().contains("(" + rv::formatTempo(own) + ")")) << status();

    engine().followHost = false;
    view->refreshState();
    EXPECT_FALSE(view->tempoField.isReadOnly());
    EXPECT_EQ(view->tempoField.getText(), rv::formatTempo(own));
}

// Guards the take readout's arrows: with the song equal to no kept take,
// either arrow goes back to the last take kept (not one before or after it).
TEST_F(HeaderTest, TakeArrowsFromAChangedSongGoToTheLastTake)
{
    for (const int delta : {-1, 1})
    {
        SCOPED_TRACE(delta);
        session().takes.clear();
        session().setTempo(120.0);
        session().keepTake(false);
        session().setTempo(100.0);
        session().keepTake(false);
        session().setTempo(110.0);
        ASSERT_EQ(session().takes.size(), 2u);
        ASSERT_FALSE(session().findKeptTake());

        view->takeCounter.onStep(delta);
        EXPECT_EQ(lastUndo(), "Back to take 2");
        EXPECT_DOUBLE_EQ(session().song.bpm, 100.0);
        EXPECT_EQ(session().findKeptTake(), std::optional<int>(1));
        EXPECT_EQ(view->takeCounter.readout().toStdString(), "2/3");
    }

    // From a kept take, the arrows step; past either end they do nothing.
    view->takeCounter.onStep(-1);
    EXPECT_EQ(session().findKeptTake(), std::optional<int>(0));
    const auto steps = session().undoNames().size();
    view->takeCounter.onStep(-1);
    EXPECT_EQ(session().undoNames().size(), steps);
    EXPECT_EQ(session().findKeptTake(), std::optional<int>(0));
}

// Guards the loop switch and "With host": the loop cannot be switched off
// while the range is "fill"; "With host" flips the engine's flag and
// refreshes the whole view each time.
TEST_F(HeaderTest, LoopStaysOnForFillAndWithHostRefreshesTwice)
{
    clickMiddle(view->loopButton);
    EXPECT_TRUE(session().loop);
    EXPECT_TRUE(view->loopButton.getToggleState());
    clickMiddle(view->loopButton);
    EXPECT_FALSE(session().loop);

    clickMiddle(view->fillRangeButton);
    EXPECT_EQ(session().range, "fill");
    EXPECT_TRUE(session().loop);
    clickMiddle(view->loopButton);
    EXPECT_TRUE(session().loop);
    EXPECT_TRUE(view->loopButton.getToggleState());
    EXPECT_TRUE(view->fillRangeButton.getToggleState());

    ASSERT_TRUE(engine().followHost.load());
    for (const bool expected : {false, true})
    {
        // A change the session did not announce shows only through a refresh.
        session().songSeed += 1;
        clickMiddle(view->withHostButton);
        EXPECT_EQ(engine().followHost.load(), expected);
        EXPECT_EQ(view->withHostButton.getToggleState(), expected);
        EXPECT_EQ(view->seedField.getText(), rv::seedText(session().songSeed));
    }
}

// Guards: the standalone program has no host. The Keep take and With host
// helps speak in its own terms; the With host switch and the Listen menu's
// item, which could follow nothing there, are off and cannot be used, even
// with the flag on.
TEST_F(HeaderTest, TheStandaloneProgramSpeaksOfNoHost)
{
    struct Standalone
    {
        Standalone() { rv::setStandaloneProgram(true); }
        ~Standalone() { rv::setStandaloneProgram(false); }
    };
    const auto keepInAHost = view->keepTakeButton.getTooltip();
    const auto hostInAHost = view->withHostButton.getTooltip();
    EXPECT_TRUE(keepInAHost.contains("the host's project"));
    EXPECT_TRUE(view->withHostButton.isEnabled());
    {
        const Standalone standalone;
        makeView();
        engine().followHost = true;
        view->refreshState();
        EXPECT_EQ(view->keepTakeButton.getTooltip(), rv::keepTakeHelpText(true));
        EXPECT_TRUE(view->keepTakeButton.getTooltip().endsWith("The kept takes stay with Tembrio for its next start."));
        EXPECT_NE(view->withHostButton.getTooltip(), hostInAHost);
        EXPECT_TRUE(view->withHostButton.getTooltip().contains("no host to follow"));
        EXPECT_FALSE(view->withHostButton.isEnabled());
        EXPECT_FALSE(view->withHostButton.getToggleState());
        const auto listen = rv::test::readMenu(view->getMenuForIndex(3, {}));
        ASSERT_EQ(listen.size(), 1u);
        EXPECT_FALSE(listen[0].enabled);
        EXPECT_FALSE(listen[0].ticked);
    }
}

// Guards the star against losing another instance's favourite: the file is
// read again before the current style is added or removed.
TEST_F(HeaderTest, StarRereadsTheFavouritesBeforeChanging)
{
    const auto style = session().styleName;
    const std::string other = style == "funk_16ths" ? "bossa_nova" : "funk_16ths";
    ASSERT_TRUE(session().library.find("styles", other));
    const auto file = session().motifFolder.getParentDirectory().getChildFile("favorites.json");
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithText("{\"styles\": [\"" + juce::String(other) + "\"]}"));

    clickMiddle(view->favouriteStar);
    EXPECT_TRUE(session().isFavoriteStyle(style));
    EXPECT_TRUE(session().isFavoriteStyle(other));
    EXPECT_TRUE(view->favouriteStar.getToggleState());
    const auto saved = rv::parseJson(file.loadFileAsString().toStdString()).at("styles").asArray();
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_TRUE(view->favouriteStar.getTooltip().startsWith("Favorite style")) << view->favouriteStar.getTooltip();

    clickMiddle(view->favouriteStar);
    EXPECT_FALSE(session().isFavoriteStyle(style));
    EXPECT_TRUE(session().isFavoriteStyle(other));
    EXPECT_FALSE(view->favouriteStar.getToggleState());
    EXPECT_TRUE(view->favouriteStar.getTooltip().startsWith("Add the style")) << view->favouriteStar.getTooltip();
}

// Guards the buttons that only call the session: each one's command is seen
// in the session's state, undo history or status line.
TEST_F(HeaderTest, ButtonsCallTheirCommands)
{
    const bool fixed = session().fixedDraw;
    clickMiddle(view->drawDice);
    EXPECT_EQ(session().fixedDraw, !fixed);
    EXPECT_EQ(view->drawDice.getToggleState(), !fixed);
    EXPECT_TRUE(session().undoNames().empty()) << "the draw mode is no undo step";

    const auto seed = session().songSeed;
    clickMiddle(view->newTakeButton);
    EXPECT_EQ(lastUndo(), "New take");
    EXPECT_NE(session().songSeed, seed);

    clickMiddle(view->keepTakeButton);
    EXPECT_EQ(session().takes.size(), 1u);
    EXPECT_TRUE(status().startsWith("Take 1 kept")) << status();
    EXPECT_EQ(view->takeCounter.readout().toStdString(), "1/1");

    clickMiddle(view->sectionRangeButton);
    EXPECT_EQ(session().range, "section");
    EXPECT_TRUE(view->sectionRangeButton.getToggleState());
    EXPECT_FALSE(view->songRangeButton.getToggleState());
    clickMiddle(view->songRangeButton);
    EXPECT_EQ(session().range, "song");

    engine().followHost = false;
    clickMiddle(view->nextButton);
    EXPECT_EQ(session().selectedSection, std::optional<int>(1));
    clickMiddle(view->prevButton);
    EXPECT_EQ(session().selectedSection, std::optional<int>(0));

    clickMiddle(view->playButton);
    EXPECT_EQ(session().playTarget, "song");
    EXPECT_FALSE(view->playButton.accent) << "lit only once the player plays";
    EXPECT_TRUE(view->stopButton.isEnabled());
    engine().playState.store(1);
    view->refreshState();
    EXPECT_TRUE(view->playButton.accent);
    engine().playState.store(0);
    clickMiddle(view->stopButton);
    EXPECT_EQ(session().playTarget, "");
}

// Guards the style box's text: the label the style menu lists, or the key of
// a style that no category of the menu holds.
TEST_F(HeaderTest, StyleLabelIsTheCatalogueLabelOrTheKey)
{
    EXPECT_EQ(view->styleLabel("bossa_nova"), "Bossa Nova");
    EXPECT_EQ(view->styleLabel("no_such_style"), "no_such_style");
    session().library.add("styles", "zz_broken", "{ not json");
    EXPECT_EQ(view->styleLabel("zz_broken"), "zz_broken");
    EXPECT_EQ(view->styleBox.getText(), view->styleLabel(session().styleName));
}

} // namespace
