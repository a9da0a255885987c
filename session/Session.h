#pragma once

#include "generator/Style.h"
#include "model/Clip.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/NoteMap.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rv {

class Engine;
class FrozenNotesPool;
class Library;
class TakeTexts;

// One motif slot (A, B or C): what it plays, what the generator made of it,
// its per-lane seeds and its padlocked lanes. All four empty by default.
struct MotifState
{
    std::optional<Pattern> motif;          // the edited motif: what the slot plays
    std::optional<Pattern> generatedMotif; // the generator's output, without the user's edits
    LaneSeeds laneSeeds;
    std::set<std::string> lockedLanes;

    bool operator==(const MotifState&) const = default;
};

// One undo step: a copy of everything a command may change. The note map, the
// playback range, the selection and the Complexity value are not part of it.
struct Snapshot
{
    std::optional<Pattern> motif;
    std::optional<Pattern> generatedMotif;
    LaneSeeds laneSeeds;
    Song song;
    std::set<std::string> lockedLanes;
    std::int64_t songSeed = 0;
    std::string styleName;
    std::vector<std::pair<std::string, int>> controlPercents;
    juce::String name;      // the action, as shown
    std::uint32_t time = 0; // millisecond counter when taken or last merged
    std::vector<MotifState> motifs;
    int currentMotif = 0;
};

// One kept take: the whole song, to come back to.
struct Take
{
    juce::String time; // local "%H:%M:%S" when kept
    Project project;
    bool automatic = false;                        // kept on the way back to another take
    std::vector<std::optional<Pattern>> generated; // per motif slot
};

// What the step grid shows.
struct GridContent
{
    std::string mode = "motif"; // "motif", "section" or "frozen"
    Pattern pattern;
    std::set<std::pair<std::string, int>> editedCells;    // the user's retouches of a section bar
    std::map<std::pair<std::string, int>, Hit> extraHits; // played by the section's first bar on top of its groove
    std::optional<int> fillStartStep;
};

// A fingerprint of one version of a section: (lane, 32nd-note slot) pairs.
using VersionFingerprint = std::set<std::pair<std::string, int>>;

// What tells two projects apart as takes: the project document without its
// note map.
Json projectKey(const Project& project);

// The whole file parsed; on failure the reason goes to error and the result is
// empty: why the file cannot be read (readRegularFile), else why it does not
// parse.
std::optional<Json> readJsonFile(const juce::File& file, juce::String& error);

// The bytes of a file parsed as JSON text; on failure why it does not parse
// goes to error and the result is empty.
std::optional<Json> parseJsonBytes(const std::string& bytes, juce::String& error);

// The file's name without ext when it ends with ext, else without its last
// extension ("Groove.motif.json" with ".motif.json" gives "Groove").
juce::String fileBaseName(const juce::File& file, const juce::String& ext);

// The user's song and every command of the interface. Message thread only: the
// one hand-off to the audio thread goes through the engine's lock.
class Session
{
public:
    // One motif of the user's motif library, as read from its file.
    struct LibraryMotif
    {
        juce::File file;
        juce::String name;
        std::string style;
        bool favorite = false;
        Pattern pattern;
        Controls params;
    };

    // Starts with the built-in example song, its style, the note map "gm", the
    // style's default controls and a first motif, and hands the first song clip
    // to the engine. userFolder holds the motif library and "favorites.json":
    // by default the program's user folder (rv::appDataFolder); an empty file
    // means there is none (no library motifs, no favourites).
    Session(Library& library, Engine& engine, const std::optional<juce::File>& userFolder = std::nullopt);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // --- members, in declaration order ---------------------------------------
    std::function<void()> onChange;                     // never called while building
    std::function<void(const juce::String&)> onMessage; // one status line, already translated
    Library& library;
    Engine& engine;
    std::map<std::string, Style> styleCache;
    std::string styleName;
    std::int64_t songSeed = 0;
    Song song;
    std::vector<std::pair<std::string, int>> controlPercents;
    int complexity = 50;
    std::optional<Snapshot> pendingComplexityStep;
    bool controlsTouched = false;
    std::optional<Pattern> motif;
    std::optional<Pattern> generatedMotif;
    LaneSeeds laneSeeds;
    std::set<std::string> lockedLanes;
    std::vector<MotifState> motifs{MotifState{}};
    int currentMotif = 0;
    std::string noteMapName = "gm";
    DrumMapping noteMap;
    std::optional<RenderedSong> rendered;
    std::optional<int> selectedSection;
    bool gridOnMotif = false;
    std::optional<int> fillBar;
    int frozenBar = 0;
    std::vector<Snapshot> undoSteps;
    std::vector<Snapshot> redoSteps;
    std::vector<Take> takes;
    std::map<std::pair<std::string, std::string>, std::vector<VersionFingerprint>> versionHistory;
    std::map<std::string, std::vector<std::vector<bool>>> rhythmHistory;
    juce::File motifFolder;
    std::vector<LibraryMotif> libraryMotifs;
    std::vector<std::string> favoriteStyles;
    std::string range = "song";
    std::optional<std::pair<int, int>> customRange;
    bool loop = false;
    bool fixedDraw = true;
    int cursor = 0;
    std::string playTarget;
    bool replaying = false;
    std::uint32_t playStartTime = 0;
    bool pendingWarned = false;
    bool hostPastEnd = false;
    bool followingHost = false;
    double hostTempo = 0.0;
    bool playLogged = true;
    std::int64_t blocksAtPlay = 0;
    std::int64_t notesAtPlay = 0;
    bool building = true;
    // The same four members under the names the interface knows them by:
    // the Complexity gesture's undo step, the flag of a control changed since
    // its commit, the current motif as it plays and the fill bar the grid
    // shows. Each refers to its member above, so the two names are one state.
    std::optional<Snapshot>& complexityGesture = pendingComplexityStep;
    bool& controlTouched = controlsTouched;
    std::optional<Pattern>& editedMotif = motif;
    std::optional<int>& gridFillBar = fillBar;

    // --- core -----------------------------------------------------------------
    // Renders the song, keeps the transport inside it, hands the new song clip
    // to the engine and refreshes what the own transport plays. Errors go to
    // the status line; the previous render and clip then stay.
    void publishSong();
    Project makeProject() const;
    // Draws the current motif from the style: newSeeds gives the drawn lanes new
    // seeds; lanes null = every unlocked lane of the style; keepEdits keeps the
    // user's edits on lanes not drawn anew. Records nothing and publishes nothing.
    void regenerate(bool newSeeds, const std::vector<std::string>* lanes, bool keepEdits);
    // Parsed once and cached. Throws when the store lacks the style or it does not parse.
    const Style& currentStyle();
    Controls controls() const;
    int controlPercent(const std::string& key) const;
    // Runs fn with each motif slot current in turn, then selects the slot that was current.
    void forEachMotif(const std::function<void()>& fn);
    // The seed of the song clip's draws, from the song's and every section's chance seed.
    std::uint64_t drawSeed() const;
    void notifyChange();
    void postMessage(const juce::String& text);
    void selectMotif(int index);
    std::vector<MotifState> allMotifStates() const;
    MotifState motifState() const;
    void loadMotifState(const MotifState& state);
    // Complete controls are expected (the style's effective controls and over).
    void setControlValues(const Controls& values);
    void syncComplexity();

    // Whether the style can be used: parsed into styleCache from the store, or,
    // when the store's document cannot be read, from the built-in document of
    // that name (as at start-up). Never throws.
    bool styleUsable(const std::string& name);

    // --- undo, redo and takes -------------------------------------------------
    Snapshot makeSnapshot(const juce::String& name) const;
    void restoreSnapshot(const Snapshot& snapshot);
    // Records the state before a change. With merge, a step of the same name
    // less than 1500 ms old absorbs it.
    void pushUndo(const juce::String& name, bool merge);
    void undo(int count);
    void redo(int count);
    std::vector<juce::String> undoNames() const; // most recent first
    std::vector<juce::String> redoNames() const;
    // Puts a project into the session: style (when usable), seed, controls,
    // song and motif slots. Renders nothing and leaves the note map alone.
    void applyProject(const Project& project);
    void newTake();
    // The index of the take that holds the current state, kept now if none does.
    std::optional<int> keepTake(bool automatic);
    void backToTake(int index);
    juce::String takeLabel(int index) const;
    std::optional<int> findKeptTake() const;
    void forgetTakes();

    // --- host state -------------------------------------------------------------
    // The session's state document; while a refused state is held (below),
    // that one as it came, when it is JSON.
    Json saveState();
    // What the host stores: saveState's compact text (Json::dump with indent
    // -1), written faster, as each take's text is kept while the take stays
    // as it is. While a refused state is held, exactly the bytes it came in.
    std::string saveStateText();
    // saveStateText as one shared text: while a state is held, the very
    // bytes it came in (a host's state runs to tens of megabytes, and the
    // plug-in keeps the last text it gave), else a text made now.
    std::shared_ptr<const std::string> sharedStateText();
    // A state document the session could not take whole (it names a style or
    // note map this machine lacks, a member cannot be read, a take cannot be
    // read, a bound stops it, it does not render) is held: saveStateText hands
    // it back unchanged until a command changes the song, the motifs, the
    // takes or the note map, so nothing of the host's copy is lost; view
    // changes keep it. The status line says so.
    void restoreState(const Json& document);
    // The bytes the host hands over: parsed, then restored; bytes that are no
    // JSON are held as they came.
    void restoreStateText(const std::string& bytes);
    // The same, for bytes the caller keeps too: a state that is held is held
    // as that very text, not a copy of it.
    void restoreStateText(std::shared_ptr<const std::string> bytes);
    // What the status line says of a held state while the hold lasts (for a
    // window opened after the host restored the state), else empty.
    juce::String heldStateNotice();

    // --- motifs -------------------------------------------------------------------
    // What the generator gives the current motif's seeded lanes, over the motif.
    Pattern regeneratedMotif();
    // The motif becomes p; the notes its seeds do not produce count as edits.
    void setMotifPattern(const Pattern& p);

    // --- controls, style, motifs and the step grid ------------------------------
    // Each command runs under runCommand: it records its undo step before it
    // changes anything and changes nothing when it fails.
    // A knob being dragged: the song follows, the motif stays as it is.
    void setControl(const std::string& key, int percent);
    // The knob let go: after a change of a control the motif follows, every
    // slot with notes is drawn again and the notes added and removed reported.
    void commitControl(const std::string& key);
    void followControls();
    // The Complexity knob being dragged: the controls move and the song renders
    // again; commitComplexity records the gesture's step, the motifs follow.
    void setComplexity(int percent);
    void commitComplexity();
    void applyStyleDefaults();
    void setTempo(double bpm);
    void setSongSeed(std::int64_t seed);
    // A style that cannot be used is refused; switching draws every slot anew
    // in the new style's groove and warns when the tempo does not suit it.
    void setStyle(const std::string& key);
    // (0, 0) when the style does not load.
    std::pair<double, double> styleTempoRange(const std::string& key) const;
    void setNoteMap(const std::string& name);

    const SectionSpan* gridSection() const;
    void applyGridEdit(const Pattern& pattern);
    void showFillBar(int bar);
    void showGroove();
    void showMotifGrid();
    void showFrozenBar(int bar);
    void toggleLaneLock(const std::string& lane);
    void anotherLaneRhythm(const std::string& lane);
    void clearMotif();
    void newMotif();
    void addMotif(bool copy);
    void removeMotif(int pos);
    void applyMotifToRole(int index);
    void setSectionMotif(int index, int pos);
    std::vector<int> sectionsOnMotif(int pos) const;
    void showMotif(int pos);
    int motifCount() const;

    // --- what the grid works on -------------------------------------------------
    const SectionSpan* selectedFrozenSection() const;
    const SectionSpan* selectedLiveSection() const;
    std::optional<int> shownFillBar() const;
    int shownFrozenBar() const;
    GridContent gridPattern() const;
    // Negative: the motif. Moves the cursor to the section and restarts or
    // refreshes playback; records no undo step.
    void selectSection(int index);

    // --- transport, ranges and host following --------------------------------
    void play(const std::string& target);
    void togglePlay();
    void stop();
    std::optional<Clip> makePlaybackClip(const std::string& target);
    void refreshPlayback();
    void setRange(const std::string& name);
    void setLoop(bool on);
    void setPlayhead(int tick);
    void setRangeEnd(int tick);
    void jumpSection(int delta);
    std::pair<int, int> playRange() const;
    int playFrom() const;
    std::optional<std::pair<int, int>> loopRange() const;
    int rangeAnchor() const;
    std::optional<std::pair<int, int>> fillRange() const;
    std::optional<int> songPlayhead() const;
    std::optional<int> playingStep() const;
    juce::String engineStatus() const;
    juce::String hostControlMessage() const;
    // The main view's 33 ms poll of the engine while the host drives it.
    void pollHost();
    // True when nothing the transport shows can change until the next command:
    // the host cannot start the player ("With host" off), the player is
    // stopped with no request waiting, no play is asked for and the line
    // about the last play is written.
    bool transportAtRest() const;
    // The same without the host: the player is stopped with no request
    // waiting, no play is asked for and the last play's line is written. A
    // followed host may still start the player at any moment.
    bool playerAtRest() const;

    // --- structure, section draws, freezing and MIDI import -----------------------
    // Every change of the section list: records the step (named "Structure"
    // when name is empty), keeps the selection valid and publishes. An empty
    // list is refused.
    void commitStructure(const std::vector<Section>& sections, std::optional<int> select, const juce::String& name);
    void addSection();
    void moveSection(int index, int offset);
    // The last section is never deleted.
    void deleteSection(int index);
    void duplicateSection(int index);
    // A section the project reader would refuse, or whose meter cannot be
    // played, is refused with the reader's text; an unchanged one records nothing.
    void editSection(int index, const Section& section);
    void setSongSettings(const std::string& title, double tempo, int numerator, int denominator);
    // Empty: one verse of 8 bars. The structure of the "songs" document of that
    // name otherwise. A new song seed and motif A drawn anew.
    void newSong(const std::string& templateName);
    // Next (> 0) or previous section past the closing record; nothing past either end.
    void stepSection(int direction);

    // The song's chance seed drawn anew, and no section keeps its own.
    void anotherDraw();
    void anotherSectionDraw();
    // Whether the render holds notes left out by the chance draw or notes with a chance.
    bool hasChanceNotes() const;
    void setFixedDraw(bool on);
    void followSongSeed();
    // kind "fill_seed" or "variation_seed": another seed for the selected
    // section, one that sounds unlike its last versions and leaves every other
    // section as it plays.
    void anotherVersion(const std::string& kind);
    void freezeSection();
    void unfreezeSection();
    void toggleFreeze();
    // The section becomes the file's notes, frozen. Whether it was done.
    bool freezeWithMidi(int index, juce::String path);
    // The file's first bar becomes the motif, as edits over what the seeds draw.
    bool importMotifMidi(juce::String path);
    // Every section of the role of that one; none removes the colour.
    void setRoleColour(int index, std::optional<std::int32_t> colour);
    // scope "groove", "fill" or "all".
    void clearEdits(const std::string& scope);

    bool validSectionIndex(int index) const;
    // The steps per quarter the song renders with: its own, else the style's.
    int songStepsPerQuarter();
    // The selected section when it is one of the song's, else null.
    Section* selectedSongSection();

    // High-resolution millisecond counter of the version search; tests replace it.
    std::function<double()> highResMilliseconds = [] { return juce::Time::getMillisecondCounterHiRes(); };

    // --- files and MIDI export ------------------------------------------------
    // Each returns its error as text, empty on success; a failed command
    // changes nothing, not even the undo history.
    juce::String saveStructure(const juce::File& file);
    juce::String loadStructure(const juce::File& file);
    juce::String saveMotif(const juce::File& file);
    juce::String loadMotif(const juce::File& file);
    // Empties the undo and redo histories: an open cannot be undone.
    juce::String openProject(const juce::File& file);
    juce::String saveProject(const juce::File& file);
    // MIDI files in the temp folder for dragging; empty when nothing was written.
    juce::File exportSongMidi();
    juce::File exportSectionMidi(int index);
    juce::Array<juce::File> exportSectionsMidi();

    // --- motif library and favourites ---------------------------------------
    // Reads the motif folder again: every motif file directly in it, sorted by name.
    void scanLibrary();
    // The entry's motif, its style (when the store has it and it reads) and
    // its controls, as one undo step.
    void loadLibraryMotif(const juce::File& file);
    // Writes the current motif, style and controls under that name, replacing
    // a motif of the same name; the error as text, empty on success.
    juce::String saveLibraryMotif(const juce::String& name);
    // The first entry of the current style holding exactly the motif, or null.
    const LibraryMotif* currentLibraryMotif() const;
    // The style's label followed by the first number not in the library yet.
    juce::String suggestLibraryName() const;
    // The file of that name in the motif folder; empty when the name has
    // nothing legal in it or there is no motif folder.
    juce::File libraryFile(const juce::String& name) const;
    // Moves the file into the trash, when it lies directly in the motif folder.
    void removeLibraryMotif(const juce::File& file);
    // "favorites.json" is the truth: read again before and after every change.
    void setFavoriteStyle(const std::string& style, bool on);
    void loadFavorites();
    bool isFavoriteStyle(const std::string& style) const;

    // Millisecond counter of the transport's timing; tests replace it.
    std::function<std::uint32_t()> milliseconds = [] { return juce::Time::getMillisecondCounter(); };
    // Local wall-clock time "%H:%M:%S" of a kept take; tests replace it.
    std::function<juce::String()> clockText = [] { return juce::Time::getCurrentTime().formatted("%H:%M:%S"); };

private:
    // The engine's follow-host flag set and the host rolling.
    bool hostHasControl() const;
    // What a failing command puts back: what undoes each change it made, in
    // the order made, and the view state it started with.
    struct CommandScope
    {
        std::vector<std::function<void()>> rollbacks;
        std::function<void()> restoreView;
        bool published = false;     // a song reached the player: render again after a rollback
        bool readsDocument = false; // a bound that stops it was met in a document, not made by the user
    };
    // Why a command failed, as the user is told.
    struct CommandFailure
    {
        juce::String text;  // a bound in the user's words, else the exception's text
        bool limit = false; // it met one of the document bounds
    };

    CommandScope* activeCommand = nullptr; // the outermost command now running
    // What songDigest gives (below).
    using SongDigest = std::pair<std::uint64_t, std::uint64_t>;
    // A state the host handed over that this session did not take whole.
    struct HeldState
    {
        std::shared_ptr<const std::string> text; // the bytes as they came
        SongDigest digest;                       // songDigest when it was held
        juce::String notice;                     // what the status line said
    };
    std::optional<HeldState> held;
    std::unique_ptr<TakeTexts> takeTexts; // mutable cache behind findKeptTake and saveStateText
    // The state document without its takes ("takes" is an empty array).
    Json stateWithoutTakes();

    // Runs one command of the session. No exception leaves it. A command that
    // fails (it throws, or the song it leaves no longer renders) changes
    // nothing: the state its first pushUndo recorded is restored and the step
    // dropped, the undo and redo histories and the view state come back as
    // they were, and "Error: {error}" goes to the status line (a bound it met,
    // in the user's words). Commands that run inside another run as part of
    // it. Returns whether it succeeded; failure, when given, gets why not.
    bool runCommand(const std::function<void()>& command, CommandFailure* failure = nullptr);
    // Marks the running command as reading a document: a bound it meets is
    // worded as the document's ("This song has ...") rather than the user's
    // ("The song would have ...").
    void readingDocument();
    // Renders the song and hands its clip over. Throws when it does not render;
    // strict: also when the clip cannot be built (else that is reported).
    void publishRendered(bool strict);
    // Undo (back) or redo of count steps.
    void stepHistory(bool back, int count);
    // Registers what puts back a change of the running command when it fails
    // (nothing outside a command).
    void onFailure(std::function<void()> rollback);
    // Tells what of a restored state is not taken, as the status line shows it.
    using LeaveOut = std::function<void(const juce::String& reason)>;
    // With bytes (what the document was parsed from), the document is let go
    // once read; without them it is written again should it be held.
    void restoreDocument(Json document, const std::shared_ptr<const std::string>& bytes);
    void restoreUi(const Json& ui, bool projectApplied, const LeaveOut& leaveOut);
    void restoreTakes(const Json& document, const LeaveOut& leaveOut, FrozenNotesPool& notes);
    // What a command changes of the state: the project, the generated motifs
    // and the takes, as a 128-bit digest of their text (the text itself can be
    // as large as the state).
    SongDigest songDigest();
    void holdState(std::shared_ptr<const std::string> text, const juce::String& notice);
    // Whether a held state is still held: it ends once the song changed.
    bool holdLasts();
    // Appends a take of the current state; over 50, the oldest take other than
    // spare goes. The new take's index and the index spare has afterwards.
    std::pair<int, std::optional<int>> appendTake(bool automatic, std::optional<int> spare);
    std::optional<int> findPlayingStep() const;
    // Picks the style to start with and makes sure it loads.
    void chooseStartStyle();
    // Runs a command that puts the document of file, of that kind ("project",
    // "structure" or "motif"), into the session; why it failed, for the user
    // and naming the file, or empty.
    juce::String runFileCommand(const juce::File& file, const std::string& kind, const std::function<void()>& command);
};

} // namespace rv
