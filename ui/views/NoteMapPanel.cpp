/*
 * Builds a panel of one row per lane key, each with a name, a note slider and Learn and play
 * buttons. Beside the rows sits a find-by-ear group of answer buttons, and below them a footer
 * with the black-key option, a status line, Save and Close. Button and slider callbacks run
 * through guarded, which hands each call to callOwner with setStatus receiving any message.
 * setLaneNote notifies asynchronously, so updateBlackKeyWarning runs after the caller is done.
 * close and the destructor both clear engine.learning and stop the timer. resized centres a fixed
 * 980 by 780 panel in the component, and paint dims everything behind it.
 */
#include "ui/views/NoteMapPanel.h"

#include "model/NoteMap.h"
#include "model/Pattern.h"
#include "player/Engine.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/OwnerCall.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>

namespace rv::ui {
namespace {

// The panel's rectangle, centred in the component, and the geometry inside it.
constexpr int panelWidth = 980;
constexpr int panelHeight = 780;
constexpr int panelMargin = 20;
constexpr int rowsTop = 106;
// At 30 px a row, 21 rows fit in full; a 22nd would get the remaining 28 px.
constexpr int rowsHeight = 658; // what the rows may take together
constexpr int rowHeight = 30;
constexpr int labelWidth = 150;
constexpr int gap = 8;
constexpr int earWidth = 440; // the find-by-ear group, right of the rows
constexpr int earGap = 30;
// The footer takes 780 - 694 = 86 px from the panel's bottom.
constexpr int footerTop = 694;
constexpr int answerWidth = 142;
constexpr int answerHeight = 28;
// Answer buttons are laid three to a line.
constexpr int answerColumns = 3;

void addLabel(juce::Component& parent, juce::Label& label, const juce::String& text, const char* style)
{
    label.setText(text, juce::dontSendNotification);
    // The style name becomes a property set to true on the label; a null style sets none.
    if (style != nullptr)
        label.getProperties().set(style, true);
    parent.addAndMakeVisible(label);
}

} // namespace

juce::String noteLabel(int note)
{
    static const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Note 60 gives "C3 · 60" and note 24 gives "C0 · 24"; the slider's range 0 to 127 spans
    // octaves -2 to 8.
    return juce::String(names[note % 12]) + juce::String(note / 12 - 2) + juce::String::fromUTF8(" · ")
           + juce::String(note);
}

int noteFromText(const juce::String& text)
{
    // Blanks around the text separate nothing: "12 " reads 12, not 0.
    const auto trimmed = text.trim();
    // part ends up at the last whitespace-separated word, so the shown "D#3 · 51" reads back as
    // 51.
    auto part = trimmed.getCharPointer();
    for (auto p = trimmed.getCharPointer(); !p.isEmpty();)
        if (juce::CharacterFunctions::isWhitespace(p.getAndAdvance()))
            part = p;
    // Saturates instead of wrapping, so a long run of digits reads as the top note.
    int note = 0;
    // Characters that are not digits are skipped within that word: "x5y2" reads 52, and a word
    // with no digits reads 0.
    while (!part.isEmpty())
    {
        const auto c = part.getAndAdvance();
        // Capping at 128 on each step keeps the product from overflowing an int.
        if (c >= '0' && c <= '9')
            note = std::min(note * 10 + static_cast<int>(c - '0'), 128);
    }
    return std::min(note, 127);
}

NoteMapPanel::NoteMapPanel(const DrumMapping& map, Engine& engineToUse, juce::File folder)
    : engine(engineToUse), userFolder(std::move(folder)), channel(map.channel)
{
    addLabel(*this, title, tr("Note map"), "strong");
    introduction.setText(tr("Which MIDI note each drum row is sent on. It changes nothing in the rhythm: only which "
                            "pad of your drum plugin plays each row."));
    addAndMakeVisible(introduction);

    for (const auto& lane : laneKeys)
        addRow(lane, map.findNote(lane).value_or(0));

    addLabel(*this, earCaption, tr("Find by ear"), "strong");
    explanation.setText(tr("For a plugin you cannot play from a controller: Tembrio plays each note from C0 to C5, you "
                           "say what you hear."));
    start.onClick = [this] { guarded([this] { startEarNotes(); }); };
    again.setButtonText(tr("Again"));
    again.onClick = [this] {
        guarded([this] {
            if (heard)
                playNote(*heard);
        });
    };

    for (const auto& lane : laneKeys)
    {
        auto button = std::make_unique<juce::TextButton>(laneDisplayName(lane));
        // The lane is captured by value, so each button keeps its own lane after the loop ends.
        button->onClick = [this, lane] { guarded([this, lane] { answerEarNote(lane); }); };
        answers.push_back(std::move(button));
    }
    answers.push_back(std::make_unique<juce::TextButton>(tr("Nothing")));
    // Nothing passes an empty lane and Skip passes none; answerEarNote assigns the heard note for
    // neither and moves on to the next note for both.
    answers.back()->onClick = [this] { guarded([this] { answerEarNote(std::string()); }); };
    answers.push_back(std::make_unique<juce::TextButton>(tr("Skip")));
    answers.back()->onClick = [this] { guarded([this] { answerEarNote(std::nullopt); }); };
    for (auto& answer : answers)
        addAndMakeVisible(*answer);

    blackKeys.setButtonText(tr("Never send the black keys (some plugins switch patterns with them)"));
    // The option starts checked only when the map's reserved value is "black_keys".
    blackKeys.setToggleState(map.reserved == "black_keys", juce::dontSendNotification);
    blackKeys.onClick = [this] { guarded([this] { updateBlackKeyWarning(); }); };

    addLabel(*this, status, {}, "alert");
    save.setButtonText(tr("Save as…"));
    setPrimary(save, true);
    save.onClick = [this] { guarded([this] { saveAs(); }); };
    closer.setButtonText(tr("Close"));
    closer.onClick = [this] { close(); };

    addAndMakeVisible(explanation);
    addAndMakeVisible(start);
    addLabel(*this, question, {}, nullptr);
    addAndMakeVisible(again);
    addAndMakeVisible(blackKeys);
    addAndMakeVisible(save);
    addAndMakeVisible(closer);

    updateFindByEar();
    // Run once the rows exist, so the first warning sees every note.
    updateBlackKeyWarning();
}

NoteMapPanel::~NoteMapPanel()
{
    // The player must stop forwarding pads before the queue's reader goes.
    engine.learning.store(false);
    // The timer is stopped as well, so timerCallback does not run on the panel while it is
    // destroyed.
    stopTimer();
}

void NoteMapPanel::addRow(const std::string& lane, int note)
{
    auto row = std::make_unique<Row>();
    row->lane = lane;
    row->name.setText(laneDisplayName(lane), juce::dontSendNotification);

    auto& slider = row->note;
    slider.setRange(0.0, 127.0, 1.0);
    slider.setTextBoxStyle(juce::Slider::TextBoxLeft, false, 90, 24);
    slider.textFromValueFunction = [](double value) { return noteLabel(juce::roundToInt(value)); };
    // noteFromText reads the last word, so the text that noteLabel shows reads back as the same
    // note.
    slider.valueFromTextFunction = [](const juce::String& text) { return static_cast<double>(noteFromText(text)); };
    slider.setValue(note, juce::dontSendNotification);
    // The text box is refreshed by hand, since the value above was set without a notification.
    slider.updateText();
    slider.onValueChange = [this] { guarded([this] { updateBlackKeyWarning(); }); };

    row->learn.setButtonText(tr("Learn"));
    row->learn.setTooltip(tr("Then press the pad that plays this drum on a MIDI controller routed to Tembrio's input"));
    // Clicking the armed lane's Learn again passes "", which disarms it.
    row->learn.onClick = [this, lane] { guarded([this, lane] { setLearning(learning == lane ? "" : lane); }); };

    row->play.setButtonText(juce::String::fromUTF8("▶"));
    row->play.setTooltip(tr("Plays this note on Tembrio's MIDI output"));
    // The slider is captured by pointer, so the note played is the one shown at click time, not
    // the one at creation.
    auto* played = &slider;
    row->play.onClick = [this, played] { guarded([this, played] { playNote(static_cast<int>(played->getValue())); }); };

    addAndMakeVisible(row->name);
    addAndMakeVisible(slider);
    addAndMakeVisible(row->learn);
    addAndMakeVisible(row->play);
    rows.push_back(std::move(row));
}

void NoteMapPanel::setStatus(const juce::String& text)
{
    status.setText(text, juce::dontSendNotification);
}

void NoteMapPanel::guarded(const std::function<void()>& call)
{
    // Messages from callOwner go to the status line.
    callOwner([this](const juce::String& message) { setStatus(message); }, call);
}

void NoteMapPanel::setLaneNote(const std::string& lane, int note)
{
    // Asynchronous, so the black-key check runs after the caller is done.
    for (auto& row : rows)
        if (row->lane == lane)
            row->note.setValue(note, juce::sendNotificationAsync);
}

void NoteMapPanel::close()
{
    // Learning is switched off and polling stopped before onClose, as in the destructor.
    engine.learning.store(false);
    stopTimer();
    guarded([this] {
        // onClose runs through guarded, so a message from it reaches the status line.
        if (onClose)
            onClose({});
    });
}

bool NoteMapPanel::updateBlackKeyWarning()
{
    juce::StringArray names;
    for (const auto& row : rows)
        if (isBlackKey(static_cast<int>(row->note.getValue())))
            names.add(laneDisplayName(row->lane));
    // The warning is shown, and false returned, only when the option is on and at least one row
    // sits on a black key.
    if (blackKeys.getToggleState() && !names.isEmpty())
    {
        setStatus(trArgs("On a black key, which this map never sends: {rows}", {{"rows", names.joinIntoString(", ")}}));
        return false;
    }
    // An armed lane's prompt stays.
    if (!learning)
        setStatus({});
    return true;
}

void NoteMapPanel::resized()
{
    // The panel is centred; a component smaller than it gives negative offsets and clips its
    // edges.
    panel = juce::Rectangle<int>(panelWidth, panelHeight)
                .withPosition((getWidth() - panelWidth) / 2, (getHeight() - panelHeight) / 2);
    auto area = panel.reduced(panelMargin, 0);

    // Of the 106 px header, 16 are a gap, 24 hold the title and 36 the introduction.
    auto header = area.removeFromTop(rowsTop);
    header.removeFromTop(16);
    title.setBounds(header.removeFromTop(24));
    introduction.setBounds(header.removeFromTop(36));

    // Of the 86 px footer, 28 hold the option, 10 are a gap and 32 hold the buttons, where the
    // status line takes what Save and Close leave.
    auto footer = area.removeFromBottom(panelHeight - footerTop);
    blackKeys.setBounds(footer.removeFromTop(28));
    footer.removeFromTop(10);
    auto buttons = footer.removeFromTop(32);
    save.setBounds(buttons.removeFromRight(120));
    buttons.removeFromRight(gap);
    closer.setBounds(buttons.removeFromRight(100));
    status.setBounds(buttons);

    // The panel's inner width is 980 - 40 = 940; taking 440 for the group and 30 for the gap
    // leaves 470, exactly 150 + 160 + 8 + 110 + 8 + 34 for a row.
    auto ear = area.removeFromRight(earWidth);
    area.removeFromRight(earGap);
    auto rowArea = area.withHeight(rowsHeight);
    for (auto& row : rows)
    {
        auto line = rowArea.removeFromTop(std::min(rowHeight, rowArea.getHeight()));
        row->name.setBounds(line.removeFromLeft(labelWidth));
        // Controls sit 2 px below the row's top and are 4 px shorter: 26 px in a 30 px row.
        line = line.withTrimmedTop(2).withHeight(std::max(0, line.getHeight() - 4));
        row->note.setBounds(line.removeFromLeft(160));
        line.removeFromLeft(gap);
        row->learn.setBounds(line.removeFromLeft(110));
        line.removeFromLeft(gap);
        row->play.setBounds(line.removeFromLeft(34));
    }

    earCaption.setBounds(ear.removeFromTop(22));
    explanation.setBounds(ear.removeFromTop(40));
    auto line = ear.removeFromTop(30);
    start.setBounds(line.removeFromLeft(100));
    line.removeFromLeft(gap);
    again.setBounds(line.removeFromRight(90));
    line.removeFromRight(gap);
    question.setBounds(line);
    ear.removeFromTop(gap);
    for (std::size_t k = 0; k < answers.size(); ++k)
    {
        const int column = static_cast<int>(k) % answerColumns;
        const int row = static_cast<int>(k) / answerColumns;
        answers[k]->setBounds(ear.getX() + (answerWidth + 6) * column, ear.getY() + (answerHeight + 6) * row,
                              answerWidth, answerHeight);
    }
}

void NoteMapPanel::paint(juce::Graphics& g)
{
    // The whole component is dimmed first; the panel is then filled over it.
    g.fillAll(juce::Colours::black.withAlpha(static_cast<juce::uint8>(140)));

    const auto area = panel.toFloat();
    fillRounded(g, area, "panel", 10.0f);
    g.setColour(themeColour("border"));
    g.drawRoundedRectangle(area.reduced(0.5f), 10.0f, 1.0f);

    // The group's background is the bounding box of the caption and the last answer button, which
    // sits at the grid's end, widened by 10 px and 8 px.
    const auto group = earCaption.getBounds().getUnion(answers.back()->getBounds()).expanded(10, 8);
    fillRounded(g, group.toFloat(), "window", 6.0f);

    paintNoteFields(g);
    paintColumnCaptions(g);
}

void NoteMapPanel::paintNoteFields(juce::Graphics& g) const
{
    // The note's text box draws its text only: a field behind it shows that
    // the note can be typed, as the editor that opens on a click looks.
    for (const auto& row : rows)
        for (auto* child : row->note.getChildren())
            if (dynamic_cast<juce::Label*>(child) != nullptr)
            {
                // The label's bounds are relative to the slider, so the slider's position is added
                // to place the field in the panel.
                const auto field = (child->getBounds() + row->note.getPosition()).toFloat().reduced(0.5f);
                fillRounded(g, field, "raised", 5.0f);
                g.setColour(themeColour("border"));
                g.drawRoundedRectangle(field, 5.0f, 1.0f);
            }
}

void NoteMapPanel::paintColumnCaptions(juce::Graphics& g) const
{
    const Row& first = *rows.front();
    // Captions are drawn 26 px above the first row, in the header's unused space.
    const int y = first.name.getY() - 26;
    g.setColour(themeColour("muted"));
    g.setFont(currentTheme().uiFont(11.0f, juce::Font::bold));
    const auto caption = [&](const juce::String& text, int x, int width) {
        g.drawText(upperCase(text), x, y, width, 20, juce::Justification::centredLeft, true);
    };
    caption(tr("Row"), first.name.getX(), 150);
    caption(tr("Note"), first.note.getX(), 150);
    caption(tr("Learn"), first.learn.getX(), 150);
    caption(tr("Test"), first.play.getX(), 60);
}

} // namespace rv::ui
