// The header row: the style, seed, tempo, draw and take readouts, the take
// buttons, the transport and the playback range. The widgets keep no state:
// every action goes to the session, and what they show comes from the refresh.
#include "ui/main/MainView.h"

#include "generator/StyleCatalogue.h"
#include "player/Engine.h"
#include "player/Standalone.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/LcdField.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"

namespace rv::ui {
namespace {

// Six characters: if the text is read in base 36 as the tooltip says, six digits reach 36^6 =
// 2,176,782,336, which is above the 2,000,000,000 the session keeps to, so any seed it holds fits.
constexpr int seedLength = 6;
// Room for a tempo with decimals such as "120.25". The field is held to this length by
// setInputRestrictions in buildHeader.
constexpr int tempoLength = 6;
const char* const seedCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The comma is allowed because commitTempo turns it into a point before parsing, so "92,5" is read
// as 92.5.
const char* const tempoCharacters = "0123456789.,";

} // namespace

// A key with a catalogue label shows that label, and any other key shows itself. Both are cut to
// fieldCharacters so they fit the style field.
juce::String MainView::styleLabel(const std::string& key)
{
    if (const auto label = catalogueLabel(session->library, key))
        return shortenedUtf8(*label, fieldCharacters);
    return shortenedUtf8(key, fieldCharacters);
}

// True only when the engine follows the host and has a host tempo above zero. With following on
// but a tempo of 0, a typed or wheeled tempo still applies. commitTempo and wheelTempo both ask
// this first.
bool MainView::hostTempoInForce() const
{
    const auto& engine = session->engine;
    return engine.followHost.load() && engine.hostTempo.load() > 0.0;
}

// Wires each header widget to the session. Every callback runs its work through guarded. The
// lambdas take text, step, delta and range by copy, so nothing refers to the event once it
// returns.
void MainView::buildHeader()
{
    addAndMakeVisible(logo);

    styleBox.getProperties().set("lcd", true);
    styleBox.getMenu = [this] { return styleMenu(); };
    styleBox.setTooltip(tr("Style: the probabilities each drum plays with, by family. Your favorite styles come "
                           "first (the star adds the current one), the motifs you saved are in the library at "
                           "the bottom."));

    // The star does not flip itself on click: toggleFavourite changes the session, and the lit
    // state shown is left to the refresh. The dice below works the same way.
    favouriteStar.setClickingTogglesState(false);
    favouriteStar.onClick = [this] { guarded([this] { toggleFavourite(); }); };
    addAndMakeVisible(favouriteStar);

    seedField.setTooltip(tr("Song seed: the number the fills are drawn from, and the variations of the sections "
                            "that have none of their own (New take and “Another variation” give them one). The "
                            "same number always gives the same song with the same motif, controls and structure. "
                            "The motif does not depend on it, and a fill retouched with “Another fill” keeps its "
                            "own. Written with digits and letters (base 36), to stay short."));
    // Only the listed digits and letters can be typed, six at most. Whether the text parses is
    // still left to commitSeed, which can refuse it.
    seedField.setInputRestrictions(seedLength, seedCharacters);
    seedField.onCommit = [this](const juce::String& text) { guarded([this, text] { commitSeed(text); }); };

    drawDice.setClickingTogglesState(false);
    // Reads session->fixedDraw at click time and asks for the opposite, so the dice never holds a
    // state of its own.
    drawDice.onClick = [this] { guarded([this] { session->setFixedDraw(!session->fixedDraw); }); };
    addAndMakeVisible(drawDice);

    tempoField.setTooltip(tr("Tempo of the song in BPM: type it (Enter), or use the wheel (Shift: tenths). "
                             "Sections given their own tempo in the Structure tab keep it."));
    tempoField.setInputRestrictions(tempoLength, tempoCharacters);
    tempoField.onCommit = [this](const juce::String& text) { guarded([this, text] { commitTempo(text); }); };
    // The wheel passes its step count and whether Shift is held. wheelTempo turns these into a
    // change of 1 or 0.1 BPM per step.
    tempoField.onWheel = [this](int step, bool shift) { guarded([this, step, shift] { wheelTempo(step, shift); }); };

    takeCounter.setTooltip(tr("Kept takes: the arrows (or the wheel) recall the one before or after, a click on "
                              "the number lists them all (“-”: the song has changed since the take)."));
    takeCounter.onStep = [this](int delta) { guarded([this, delta] { stepTake(delta); }); };
    takeCounter.onOpen = [this] { guarded([this] { takesMenu(); }); };

    styleCaption.setText(tr("Style"), juce::dontSendNotification);
    seedCaption.setText(tr("Song seed"), juce::dontSendNotification);
    tempoCaption.setText(tr("Tempo"), juce::dontSendNotification);
    drawCaption.setText(tr("Draw"), juce::dontSendNotification);
    takeCaption.setText(tr("Take"), juce::dontSendNotification);
    takeCaption.setJustificationType(juce::Justification::centred);

    // Each caption repeats the tooltip of its field, read here after the fields' tooltips were set
    // above, so pointing at the caption or at the field shows the same help. The draw caption gets
    // its own text because the dice has none.
    styleCaption.setTooltip(styleBox.getTooltip());
    seedCaption.setTooltip(seedField.getTooltip());
    tempoCaption.setTooltip(tempoField.getTooltip());
    takeCaption.setTooltip(takeCounter.getTooltip());
    drawCaption.setTooltip(tr("Draw: how the notes with a chance (dashed in the grid) are drawn, bar by bar. The "
                              "dice lit: the draw of the MIDI files, the same at every start (a loop draws again at "
                              "each turn after the first, as if the song went on); off: every pass draws again "
                              "(live), for a take that is never quite the same. “Another draw” (Edit menu, or a "
                              "section's menu) draws them again; Ctrl+Z goes back."));

    styleBox.onMessage = statusSink();
    seedField.onMessage = statusSink();
    tempoField.onMessage = statusSink();
    takeCounter.onMessage = statusSink();

    // The "lcdcap" property tags the captions, as styleBox was tagged "lcd" above. The zero border
    // lets their text start at the edge of the bounds layoutHeader gives them.
    for (auto* caption : {&styleCaption, &seedCaption, &tempoCaption, &drawCaption, &takeCaption})
    {
        caption->getProperties().set("lcdcap", true);
        caption->setBorderSize(juce::BorderSize<int>(0));
        addAndMakeVisible(*caption);
    }
    addAndMakeVisible(styleBox);
    addAndMakeVisible(seedField);
    addAndMakeVisible(tempoField);
    addAndMakeVisible(takeCounter);

    newTakeButton.setButtonText(tr("New take"));
    newTakeButton.setTooltip(tr("Suggests a new idea from the style: a new motif on the rows without a padlock "
                                "(padlock the rows you wrote to keep them), new fills, and for every section what "
                                "“Another variation” gives one: a character of its own (hi-hats, ride, ghost "
                                "notes…). The structure, frozen sections and the sections' hand edits stay; Ctrl+Z "
                                "goes back. To change the fills and the small variations only, type another song "
                                "seed."));
    newTakeButton.onClick = [this] { guarded([this] { session->newTake(); }); };

    keepTakeButton.setButtonText(tr("Keep take"));
    // The help for Keep take depends on whether this runs as the standalone program.
    keepTakeButton.setTooltip(keepTakeHelpText(standaloneProgram()));
    setKeep(keepTakeButton);
    keepTakeButton.onClick = [this] { guarded([this] { session->keepTake(false); }); };
    addAndMakeVisible(newTakeButton);
    addAndMakeVisible(keepTakeButton);

    prevButton.setTooltip(tr("Previous section"));
    prevButton.onClick = [this] { guarded([this] { session->jumpSection(-1); }); };
    playButton.setTooltip(tr("Play from the playhead (Space: play / stop). On the bar ruler of the Notes view: "
                             "click to set the start, right-click to set the end."));
    playButton.onClick = [this] { guarded([this] { session->play("song"); }); };
    stopButton.setTooltip(tr("Stop (Space: play / stop)"));
    stopButton.onClick = [this] { guarded([this] { session->stop(); }); };

    hostLabel.setText(tr("Host has control"), juce::dontSendNotification);
    hostLabel.setTooltip(tr("The host is playing: Tembrio follows its playhead, and the host starts and stops the "
                            "music. To hear another place, move the host's playhead (or turn off “With host”)."));
    hostLabel.getProperties().set("accent", true);
    hostLabel.getProperties().set("bold", true);
    hostLabel.getProperties().set("size", 10.0);
    hostLabel.setJustificationType(juce::Justification::centred);
    // Added hidden: unlike addAndMakeVisible, used for the rest, addChildComponent does not make
    // it visible, so it stays out of sight until other code shows it.
    addChildComponent(hostLabel);

    nextButton.setTooltip(tr("Next section"));
    nextButton.onClick = [this] { guarded([this] { session->jumpSection(1); }); };

    // One row per range button: its text, its tooltip, its place in the joined group (given to
    // setSegment) and the range key that setRange receives on a click. The three buttons sit side
    // by side with no gap in layoutHeader.
    const struct
    {
        juce::TextButton* button;
        juce::String text;
        juce::String tooltip;
        const char* segment;
        const char* range;
    } ranges[] = {
        {&songRangeButton, tr("Song"), tr("The whole song, from the playhead"), "first", "song"},
        {&sectionRangeButton, tr("Section"), tr("The section being played (else the one under the playhead)"), "middle",
         "section"},
        {&fillRangeButton, tr("Fill"),
         tr("Only the fill of the selected section, looped: one bar before it, the fill, and the landing on the "
            "next section. “Another fill” is heard without stopping."),
         "last", "fill"},
    };
    for (const auto& r : ranges)
    {
        r.button->setButtonText(r.text);
        r.button->setTooltip(r.tooltip);
        setSegment(*r.button, r.segment);
        // Copied into a std::string so the click lambda keeps its own value rather than referring
        // to the local table, which is gone once buildHeader returns.
        const std::string range = r.range;
        r.button->onClick = [this, range] { guarded([this, range] { session->setRange(range); }); };
    }

    loopButton.setButtonText(tr("Loop"));
    loopButton.setTooltip(tr("Starts again at the end (of the song, the section or the fill)"));
    loopButton.onClick = [this] { guarded([this] { toggleLoop(); }); };

    withHostButton.setButtonText(tr("With host"));
    // The standalone program has no host to follow: the switch says so, off.
    withHostButton.setEnabled(!standaloneProgram());
    // Uses the same standalone test as setEnabled above. It explains the switch being off in the
    // standalone program, and describes the host's control otherwise.
    withHostButton.setTooltip(
        standaloneProgram()
            ? tr("In a host, Tembrio plays the song with the host's transport while this is on. On its own, as here, "
                 "Tembrio has no host to follow: Play and Stop start and stop the song.")
            : tr("While the host plays, Tembrio plays the song with it: bar 1 of the song on bar 1 of the host, loops "
                 "and jumps followed. Meanwhile the host has control: Play, Stop and Space do nothing in Tembrio, and "
                 "a section clicked is only selected (move the host's playhead to hear it). Off: only the Play button "
                 "plays."));
    withHostButton.onClick = [this] { guarded([this] { toggleHostFollow(); }); };

    // Listed as Component pointers because the buttons are of different types. All of them become
    // visible here, unlike hostLabel.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&prevButton, &playButton, &stopButton, &nextButton, &songRangeButton,
                                                 &sectionRangeButton, &fillRangeButton, &loopButton, &withHostButton})
        addAndMakeVisible(*c);
}

// Flips the current style's place among the favourites: a favourite is taken off, and any other
// style is added. The test and the change both use the list as it was just reloaded.
void MainView::toggleFavourite()
{
    // Read first: another instance may have changed the favourites file.
    session->loadFavorites();
    const auto& style = session->styleName;
    session->setFavoriteStyle(style, !session->isFavoriteStyle(style));
}

// The field is always rewritten from session->songSeed, whether the text parsed or not, so it ends
// by showing the seed the session keeps after its own checks.
void MainView::commitSeed(const juce::String& text)
{
    // The session holds the seed to 0..2000000000 and ignores the one in force.
    if (const auto seed = parseSeedText(text))
        session->setSongSeed(*seed);
    // An unreadable entry shows the seed in force again once the field lets go.
    styleAsLcd(seedField, seedText(session->songSeed));
}

void MainView::commitTempo(const juce::String& text)
{
    // While the host's tempo is in force, a typed tempo is dropped and the field is left as it is.
    if (hostTempoInForce())
        return;
    // Text with no number gives 0 and is ignored, as is any tempo of zero or below: "abc" and "0"
    // change nothing, while "92,5" sets 92.5. The field is then rewritten from song.bpm either
    // way.
    const double bpm = text.replaceCharacter(',', '.').getDoubleValue();
    if (bpm > 0.0)
        session->setTempo(bpm);
    styleAsLcd(tempoField, formatTempo(session->song.bpm));
}

void MainView::wheelTempo(int step, bool shift)
{
    if (hostTempoInForce())
    {
        // Instead of changing anything, the wheel shows the tempo field's tooltip in the status
        // line.
        showStatus(tempoField.getTooltip());
        return;
    }
    // One step is 1 BPM, or 0.1 BPM with Shift. At 120 BPM, two steps up give 122, and one step
    // down with Shift gives 119.9. No limit is applied here.
    session->setTempo(session->song.bpm + step * (shift ? 0.1 : 1.0));
}

// Steps from the take findKeptTake reports; with none, any arrow goes to the last take. Example
// with 4 takes: kept 1 and delta +1 gives 2; kept 3 and +1 gives 4, which is out of range, so
// nothing happens; no kept take gives 3. With no takes the target is -1 and nothing happens.
void MainView::stepTake(int delta)
{
    const int count = static_cast<int>(session->takes.size());
    const auto kept = session->findKeptTake();
    // A changed song goes back to the last take kept, whichever arrow it was.
    const int target = kept ? *kept + delta : count - 1;
    if (target >= 0 && target < count)
        session->backToTake(target);
}

void MainView::toggleLoop()
{
    // Re-applying the range keeps the loop on while the range is "fill".
    session->setLoop(!session->loop);
}

// Flips the engine's follow flag directly, not through a session call, then refreshes so the view
// shows the new state at once.
void MainView::toggleHostFollow()
{
    auto& follow = session->engine.followHost;
    follow.store(!follow.load());
    refreshState();
}

} // namespace rv::ui
