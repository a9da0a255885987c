// The note-map window: what it opens with, the note fields' text both ways,
// the black-key warning, closing, the layout and the painted panel.
#include "model/KeyedEntries.h"
#include "text/DisplayNames.h"
#include "ui/NoteMapFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rv::ui {
namespace {

using test::NoteMapTest;

// The note field's text box, where the user types.
juce::Label& textBoxOf(juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return *label;
    throw std::logic_error("the slider shows no text box");
}

// Note names must follow the octave numbering of the drum maps (C1 = 36), or
// a user reading a plugin's manual types the wrong note.
TEST(NoteLabelTest, NamesOctaveAndNumber)
{
    const struct
    {
        int note;
        const char* text;
    } cases[] = {{36, "C1 · 36"},   {60, "C3 · 60"},  {0, "C-2 · 0"},
                 {127, "G8 · 127"}, {39, "D#1 · 39"}, {23, "B-1 · 23"}};
    for (const auto& c : cases)
        EXPECT_EQ(noteLabel(c.note), juce::String::fromUTF8(c.text)) << c.note;
}

// A typed note must land in 0..127 whatever the user typed: the field's own
// text back, a bare name, junk, too high, and digit runs long enough to wrap a
// 32-bit integer (4294967396 wraps to 100).
TEST_F(NoteMapTest, TypedTextReadsTheLastWordsDigits)
{
    const struct
    {
        const char* typed;
        int note;
    } cases[] = {{"C1 · 40", 40}, {"C3", 3},           {"x", 0},
                 {"200", 127},    {"4294967396", 127}, {"99999999999999999999", 127},
                 {"  12  ", 12},  {"D#1 · 39", 39},    {"", 0},
                 {"-5", 5}};
    open(map("gm"));
    auto& field = row("snare").note;
    for (const auto& c : cases)
    {
        field.setValue(64, juce::dontSendNotification);
        textBoxOf(field).setText(juce::String::fromUTF8(c.typed), juce::sendNotificationSync);
        EXPECT_EQ(noteOf("snare"), c.note) << c.typed;
        EXPECT_EQ(noteFromText(juce::String::fromUTF8(c.typed)), c.note) << c.typed;
        EXPECT_EQ(textBoxOf(field).getText(), noteLabel(c.note)) << c.typed;
    }
}

// The window starts from the map in use, with its channel and reservation; a
// lane the map lacks shows 0 rather than failing.
TEST_F(NoteMapTest, OpensWithTheMapsNotesAndReservation)
{
    auto gm = map("gm");
    open(gm);
    EXPECT_EQ(notes(), (std::vector<int>{36, 38, 37, 39, 42, 44, 46, 45, 47, 50, 49, 51, 54}));
    EXPECT_FALSE(panel->blackKeysOption().getToggleState());
    EXPECT_EQ(row("kick").name.getText(), "Kick");
    EXPECT_EQ(row("kick").note.getTextFromValue(36), juce::String::fromUTF8("C1 · 36"));
    EXPECT_TRUE(panel->statusLine().getText().isEmpty());
    EXPECT_FALSE(panel->isTimerRunning()) << "nothing to listen for yet";

    DrumMapping partial;
    partial.name = "partial";
    rv::setEntry<int>(partial.notes, "kick", 35);
    open(partial);
    EXPECT_EQ(noteOf("kick"), 35);
    EXPECT_EQ(noteOf("snare"), 0);
    EXPECT_EQ(noteOf("perc"), 0);

    open(map("ujam_beatmaker"));
    EXPECT_TRUE(panel->blackKeysOption().getToggleState());
    EXPECT_EQ(noteOf("snare"), 40);
    EXPECT_TRUE(panel->statusLine().getText().isEmpty());
}

// The warning must name every row on a black key as soon as the option turns
// on, clear when it turns off, and keep "Save as…" from writing a map the
// loader would refuse.
TEST_F(NoteMapTest, BlackKeyWarningFollowsTheOptionAndTheNotes)
{
    auto mapping = map("ujam_beatmaker");
    mapping.reserved.reset();
    rv::setEntry<int>(mapping.notes, "snare", 39);
    open(mapping);
    auto& option = panel->blackKeysOption();
    EXPECT_TRUE(panel->statusLine().getText().isEmpty());

    press(option);
    EXPECT_TRUE(option.getToggleState());
    EXPECT_EQ(panel->statusLine().getText(), "On a black key, which this map never sends: Snare");
    EXPECT_FALSE(panel->updateBlackKeyWarning());

    press(option);
    EXPECT_TRUE(panel->statusLine().getText().isEmpty());
    EXPECT_TRUE(panel->updateBlackKeyWarning());

    // A note moved onto a black key warns once its change notification runs.
    press(option);
    row("snare").note.setValue(40, juce::sendNotificationAsync);
    test::pumpMessages();
    EXPECT_TRUE(panel->statusLine().getText().isEmpty());
    row("kick").note.setValue(37, juce::sendNotificationAsync);
    row("perc").note.setValue(70, juce::sendNotificationAsync);
    test::pumpMessages();
    EXPECT_EQ(panel->statusLine().getText(), "On a black key, which this map never sends: Kick, Percussion");

    press(panel->saveButton());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(panel->statusLine().getText(), "On a black key, which this map never sends: Kick, Percussion");
    EXPECT_FALSE(userFolder.getChildFile("mappings").exists());
    EXPECT_TRUE(closed.empty());
}

// The General MIDI map sits on black keys in eight rows: all are named, in row order.
TEST_F(NoteMapTest, BlackKeyWarningNamesRowsInOrder)
{
    open(map("gm"));
    press(panel->blackKeysOption());
    EXPECT_EQ(panel->statusLine().getText(),
              "On a black key, which this map never sends: Rimshot, Clap, Closed hi-hat, Pedal hi-hat, Open hi-hat, "
              "Crash, Ride, Percussion");
}

// "Close" must report once, with no id, and stop the player forwarding pads
// even when the owner's callback fails.
TEST_F(NoteMapTest, CloseReportsNoIdAndStopsLearning)
{
    open(map("gm"));
    press(row("kick").learn);
    ASSERT_TRUE(engine.learning.load());
    press(panel->closeButton());
    EXPECT_EQ(closed, std::vector<std::string>{""});
    EXPECT_FALSE(engine.learning.load());
    EXPECT_FALSE(panel->isTimerRunning());
    EXPECT_FALSE(userFolder.getChildFile("mappings").exists());

    open(map("gm"));
    press(row("kick").learn);
    panel->onClose = [](const std::string&) { throw std::runtime_error("host gone"); };
    press(panel->closeButton());
    EXPECT_FALSE(engine.learning.load());
    EXPECT_EQ(panel->statusLine().getText(), "Error: host gone");
}

// Every child at its place in the main view's usual size; a smaller view
// puts the panel partly outside without failing.
TEST_F(NoteMapTest, LayoutPlacesEveryChild)
{
    open(map("gm"));
    const int bx = 260, by = 60;
    EXPECT_EQ(panel->panelBounds(), juce::Rectangle<int>(bx, by, 980, 780));

    std::vector<std::pair<const juce::Component*, juce::Rectangle<int>>> expected;
    const auto child = [&](const juce::Component& component, int x, int y, int w, int h) {
        expected.emplace_back(&component, juce::Rectangle<int>(bx + x, by + y, w, h));
    };
    const auto byText = [&](const juce::String& text) -> const juce::Component& {
        for (auto* each : panel->getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(each); label != nullptr && label->getText() == text)
                return *label;
        for (auto* each : panel->getChildren())
            if (dynamic_cast<TextBox*>(each) != nullptr && static_cast<TextBox*>(each)->text.startsWith(text))
                return *each;
        throw std::logic_error("no child " + text.toStdString());
    };
    child(byText("Note map"), 20, 16, 940, 24);
    child(byText("Which MIDI note"), 20, 40, 940, 36);
    for (int i = 0; i < 13; ++i)
    {
        const auto& each = *panel->rowList()[static_cast<std::size_t>(i)];
        child(each.name, 20, 106 + 30 * i, 150, 30);
        child(each.note, 170, 108 + 30 * i, 160, 26);
        child(each.learn, 338, 108 + 30 * i, 110, 26);
        child(each.play, 456, 108 + 30 * i, 34, 26);
    }
    child(byText("Find by ear"), 520, 106, 440, 22);
    child(byText("For a plugin"), 520, 128, 440, 40);
    child(panel->startButton(), 520, 168, 100, 30);
    child(panel->questionLine(), 628, 168, 234, 30);
    child(panel->againButton(), 870, 168, 90, 30);
    for (int k = 0; k < 15; ++k)
        child(*panel->answerList()[static_cast<std::size_t>(k)], 520 + 148 * (k % 3), 206 + 34 * (k / 3), 142, 28);
    child(panel->blackKeysOption(), 20, 694, 940, 28);
    child(panel->statusLine(), 20, 732, 712, 32);
    child(panel->closeButton(), 732, 732, 100, 32);
    child(panel->saveButton(), 840, 732, 120, 32);

    for (const auto& [component, bounds] : expected)
        EXPECT_EQ(component->getBounds(), bounds) << component->getName() << " " << bounds.toString();
    EXPECT_EQ(static_cast<std::size_t>(panel->getNumChildComponents()), expected.size());

    panel->setSize(900, 700);
    EXPECT_EQ(panel->panelBounds(), juce::Rectangle<int>(-40, -40, 980, 780));
    EXPECT_EQ(panel->rowList()[0]->note.getBounds(), juce::Rectangle<int>(130, 68, 160, 26));
    EXPECT_EQ(panel->saveButton().getBounds(), juce::Rectangle<int>(800, 692, 120, 32));
    test::snapshot(*panel);
}

// Painted in the test theme, each part shows in its own colour.
TEST_F(NoteMapTest, PaintsBackdropPanelGroupAndArmedLearn)
{
    // The main view behind the window, in a colour nothing else uses.
    struct Behind : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(themeColour("hit")); }
    } behind;
    behind.setSize(1500, 900);
    open(map("gm"));
    behind.addAndMakeVisible(*panel);
    press(row("snare").learn);

    const auto image = test::snapshot(behind);
    const auto probe = [&](int x, int y, juce::Colour expected, const char* what) {
        EXPECT_TRUE(test::sameColour(test::pixelAt(image, x, y), expected))
            << what << " at " << x << "," << y << ": " << test::hex(test::pixelAt(image, x, y)) << " instead of "
            << test::hex(expected);
    };
    const auto dimmed = themeColour("hit").overlaidWith(juce::Colours::black.withAlpha(static_cast<juce::uint8>(140)));
    probe(100, 450, dimmed, "backdrop");
    probe(1400, 20, dimmed, "backdrop");
    probe(260 + 8, 60 + 400, themeColour("panel"), "panel");
    probe(260 + 490, 60, themeColour("border"), "outline");
    probe(260, 60 + 400, themeColour("border"), "outline");
    probe(260 + 514, 60 + 300, themeColour("window"), "find-by-ear group");
    probe(260 + 966, 60 + 110, themeColour("window"), "find-by-ear group");
    probe(260 + 975, 60 + 110, themeColour("panel"), "right of the group");

    const auto learn = row("snare").learn.getBoundsInParent() + panel->getPosition();
    probe(learn.getX() + 5, learn.getCentreY(), themeColour("text"), "armed Learn");
    const auto idle = row("kick").learn.getBoundsInParent();
    probe(idle.getX() + 5, idle.getCentreY(), themeColour("raised"), "idle Learn");
    behind.removeChildComponent(panel.get());
}

} // namespace
} // namespace rv::ui
