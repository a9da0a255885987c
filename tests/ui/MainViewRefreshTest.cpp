// What the header shows after each session command, and the transport
// followed through the engine's atomics on the 33 ms tick: texts, ticks,
// enabled states and the accent of the play button.
#include "support/HeaderFixture.h"

#include "text/DisplayNames.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

namespace {

using rv::test::hex;
using rv::test::pixelAt;
using rv::test::sameColour;
using rv::ui::themeColour;

using RefreshTest = rv::test::HeaderViewTest;

// Guards the readouts after commands: style and star tooltip, seed and tempo
// in the LCD manner, the dice, the take counter ("-" once the song changed),
// undo, redo and History with their tooltips, the range toggles and "With host".
TEST_F(RefreshTest, HeaderShowsTheSessionAfterEachCommand)
{
    const auto label = view->styleLabel(session().styleName);
    EXPECT_EQ(view->styleBox.getText(), label);
    EXPECT_FALSE(view->favouriteStar.getToggleState());
    EXPECT_EQ(view->favouriteStar.getTooltip(),
              juce::String::fromUTF8("Add the style “") + label
                  + juce::String::fromUTF8("” to the favorites: a shortcut at the top of the style menu"));

    EXPECT_EQ(view->seedField.getText(), rv::seedText(session().songSeed));
    EXPECT_EQ(view->tempoField.getText(), rv::formatTempo(session().song.bpm));
    for (auto* field : {&view->seedField, &view->tempoField})
    {
        field->startEditing();
        ASSERT_NE(field->editor(), nullptr);
        EXPECT_TRUE(sameColour(field->editor()->findColour(juce::TextEditor::textColourId), themeColour("lcd_text")));
        EXPECT_EQ(field->editor()->getFont().getHeight(), rv::ui::currentTheme().monoFont(15.0f).getHeight());
        EXPECT_EQ(field->editor()->getText(), field->getText());
    }
    EXPECT_FALSE(view->tempoField.isReadOnly());

    EXPECT_TRUE(view->drawDice.getToggleState());
    EXPECT_TRUE(view->drawDice.getTooltip().startsWith("Fixed draw:"));
    session().setFixedDraw(false);
    EXPECT_FALSE(view->drawDice.getToggleState());
    EXPECT_TRUE(view->drawDice.getTooltip().startsWith("Drawn live:"));

    EXPECT_FALSE(view->undoButton.isEnabled());
    EXPECT_FALSE(view->redoButton.isEnabled());
    EXPECT_FALSE(view->historyButton.isEnabled());
    EXPECT_EQ(view->undoButton.getTooltip(), "Nothing to undo");
    EXPECT_EQ(view->redoButton.getTooltip(), "Nothing to redo");
    EXPECT_EQ(view->takeCounter.count, 0);

    session().setTempo(100.0);
    EXPECT_EQ(view->tempoField.getText(), "100");
    EXPECT_TRUE(view->undoButton.isEnabled());
    EXPECT_TRUE(view->historyButton.isEnabled());
    EXPECT_EQ(view->undoButton.getTooltip(), "Undo: Tempo (Ctrl+Z)");

    session().keepTake(false);
    EXPECT_EQ(view->takeCounter.readout(), "1/1");
    session().setTempo(90.0);
    EXPECT_EQ(view->takeCounter.readout().substring(0, 1), "-");

    session().undo(5);
    EXPECT_FALSE(view->undoButton.isEnabled());
    EXPECT_EQ(view->undoButton.getTooltip(), "Nothing to undo");
    EXPECT_TRUE(view->redoButton.isEnabled());
    EXPECT_EQ(view->redoButton.getTooltip(), "Redo: Tempo (Ctrl+Y)");
    EXPECT_TRUE(view->historyButton.isEnabled()) << "the redo list is not empty";

    session().setRange("section");
    EXPECT_TRUE(view->sectionRangeButton.getToggleState());
    EXPECT_FALSE(view->songRangeButton.getToggleState());
    EXPECT_FALSE(view->loopButton.getToggleState());
    session().setRange("fill");
    EXPECT_TRUE(view->fillRangeButton.getToggleState());
    EXPECT_TRUE(view->loopButton.getToggleState());
    EXPECT_TRUE(view->withHostButton.getToggleState());
}

// Guards the host's tempo in the field: shown read-only while "With host" is
// on and the host gives one, with the tooltip naming the song's own tempo.
TEST_F(RefreshTest, HostTempoShowsReadOnlyWithItsTooltip)
{
    engine().hostTempo = 93.5;
    view->refreshState();
    EXPECT_EQ(view->tempoField.getText(), "93.5");
    EXPECT_TRUE(view->tempoField.isReadOnly());
    view->tempoField.startEditing();
    ASSERT_NE(view->tempoField.editor(), nullptr);
    EXPECT_TRUE(view->tempoField.editor()->isReadOnly());
    EXPECT_FALSE(view->tempoField.editor()->isCaretVisible());
    EXPECT_TRUE(view->tempoField.getTooltip().startsWith("Tempo of the host"));
    const auto own = rv::formatTempo(session().song.bpm);
    EXPECT_TRUE(view->tempoField.getTooltip().contains("(" + own + ")")) << view->tempoField.getTooltip();
    EXPECT_EQ(view->tempoCaption.getTooltip(), view->tempoField.getTooltip());

    engine().followHost = false;
    view->refreshState();
    EXPECT_EQ(view->tempoField.getText(), rv::formatTempo(session().song.bpm));
    EXPECT_FALSE(view->tempoField.isReadOnly());
    EXPECT_FALSE(view->tempoField.editor()->isReadOnly());
    EXPECT_FALSE(view->tempoField.editor()->isCaretVisible()) << "a caret only with the focus";
    view->tempoField.editor()->focusGained(juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE(view->tempoField.editor()->isCaretVisible());
    view->tempoField.editor()->focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE(view->tempoCaption.getTooltip().startsWith("Tempo of the song"));
}

// Guards the transport poll: the signature follows the engine's atomics
// within one tick; the play button's accent, play and stop enabled and "Host
// has control" follow it; past the end of the song the accent goes.
TEST_F(RefreshTest, TransportFollowsTheEngineWithinOneTick)
{
    auto& e = engine();
    e.followHost = false;
    view->timerCallback();
    EXPECT_EQ(view->transportSignature, "0");
    EXPECT_FALSE(view->playButton.accent);
    EXPECT_FALSE(view->stopButton.isEnabled());

    session().play("song");
    e.playState = 1;
    view->timerCallback();
    EXPECT_EQ(view->transportSignature, "1song");
    EXPECT_TRUE(view->playButton.accent);
    EXPECT_TRUE(view->stopButton.isEnabled());
    session().stop();
    e.playState = 0;

    e.followHost = true;
    e.hostPlaying = true;
    e.playState = 2;
    e.playhead = 0.0;
    view->timerCallback();
    EXPECT_EQ(view->transportSignature, "2h");
    EXPECT_TRUE(view->playButton.accent);
    EXPECT_FALSE(view->playButton.isEnabled());
    EXPECT_FALSE(view->stopButton.isEnabled());
    EXPECT_TRUE(view->hostLabel.isVisible());

    e.playhead = static_cast<double>(session().rendered->lengthTicks + 10);
    view->timerCallback();
    EXPECT_EQ(view->transportSignature, "2!h");
    EXPECT_FALSE(view->playButton.accent);

    e.hostPlaying = false;
    e.playState = 0;
    e.playhead = -1.0;
    view->timerCallback();
    EXPECT_EQ(view->transportSignature, "0");
    EXPECT_TRUE(view->playButton.isEnabled());
    EXPECT_FALSE(view->stopButton.isEnabled());
    EXPECT_FALSE(view->hostLabel.isVisible());
}

// Guards what the colours say, away from any text: the accent play button
// filled in "accent", a disabled stop button's icon in "muted".
TEST_F(RefreshTest, PlayAccentAndDisabledStopInTheirColours)
{
    engine().followHost = false;
    session().play("song");
    engine().playState = 1; // the player plays it
    view->timerCallback();
    auto image = rv::test::snapshot(view->playButton);
    EXPECT_TRUE(sameColour(pixelAt(image, 4, image.getHeight() / 2), themeColour("accent")))
        << hex(pixelAt(image, 4, image.getHeight() / 2));
    session().stop();
    engine().playState = 0;
    view->timerCallback();
    image = rv::test::snapshot(view->playButton);
    EXPECT_TRUE(sameColour(pixelAt(image, 4, image.getHeight() / 2), themeColour("raised")))
        << hex(pixelAt(image, 4, image.getHeight() / 2));

    ASSERT_FALSE(view->stopButton.isEnabled());
    image = rv::test::snapshot(view->stopButton);
    const auto centre = image.getBounds().getCentre();
    EXPECT_TRUE(sameColour(pixelAt(image, centre.x, centre.y), themeColour("muted")))
        << hex(pixelAt(image, centre.x, centre.y));
}

} // namespace
