#include "session/Session.h"

#include "model/NoteMap.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "player/Engine.h"
#include "session/LimitTexts.h"
#include "session/PlaybackLog.h"
#include "session/SessionCommand.h"
#include "session/SessionRollback.h"
#include "session/SessionSupport.h"
#include "session/TakeTexts.h"
#include "text/Translation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace rv {

using sessionSupport::errorMessage;
using sessionSupport::maxTakes;
using sessionSupport::utf8;

namespace {

// A 128-bit digest of a run of texts, each told apart by its length: two
// multiply-rotate lanes over 8-byte words, with different constants, each
// finished by a full 64-bit mix. Only compared within one run, so the words
// are read in the machine's byte order.
class TextDigest
{
public:
    void add(std::string_view text)
    {
        take(text.size());
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8)
        {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            take(word);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, text.data() + at, text.size() - at);
        take(tail);
    }

    std::pair<std::uint64_t, std::uint64_t> value() const { return {finish(first), finish(second ^ first)}; }

private:
    static constexpr std::uint64_t c1 = 0x87c37b91114253d5ULL;
    static constexpr std::uint64_t c2 = 0x4cf5ad432745937fULL;
    std::uint64_t first = 0x9e3779b97f4a7c15ULL;
    std::uint64_t second = 0xc2b2ae3d27d4eb4fULL;

    static std::uint64_t round(std::uint64_t lane, std::uint64_t word, std::uint64_t a, std::uint64_t b,
                               std::uint64_t add)
    {
        lane ^= std::rotl(word * a, 31) * b;
        return std::rotl(lane, 27) * 5 + add;
    }

    void take(std::uint64_t word)
    {
        first = round(first, word, c1, c2, 0x52dce729ULL);
        second = round(second, word, c2, c1, 0x38495ab5ULL);
    }

    static std::uint64_t finish(std::uint64_t h)
    {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        return h ^ (h >> 33);
    }
};

const std::set<std::string> rangeNames{"song", "section", "fill", "custom"};

Json optionalPattern(const std::optional<Pattern>& pattern)
{
    return pattern ? writePattern(*pattern) : Json();
}

// The note map of that name: the store's, or the built-in one when the
// store's cannot be read. None when neither can be had.
std::optional<DrumMapping> usableNoteMap(const Library& library, const std::string& name)
{
    if (!library.find("mappings", name))
        return std::nullopt;
    try
    {
        return loadNoteMap(library, name);
    }
    catch (const std::exception&)
    {
    }
    try
    {
        return loadNoteMap(sessionSupport::builtinLibrary(), name);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

// The style a take's project names, found as the project reader finds it,
// without reading the rest; none when the take has no project object.
std::optional<std::string> takeStyle(const Json& entry)
{
    const Json* project = entry.kind() == Json::Kind::Object ? entry.find("project") : nullptr;
    if (project == nullptr || project->kind() != Json::Kind::Object)
        return std::nullopt;
    if (const Json* style = project->find("style");
        style && style->kind() == Json::Kind::String && !style->asString().empty())
        return style->asString();
    const Json* song = project->find("song");
    const Json* style = song && song->kind() == Json::Kind::Object ? song->find("style") : nullptr;
    if (style && style->kind() == Json::Kind::String)
        return style->asString();
    return std::string();
}

} // namespace

Json Session::stateWithoutTakes()
{
    Json ui = Json::object();
    ui.set("selected", selectedSection ? Json(*selectedSection) : Json());
    ui.set("grid_on_motif", gridOnMotif);
    ui.set("range", range);
    ui.set("loop", loop);
    ui.set("cursor", cursor);
    ui.set("custom_range", customRange ? Json(Json::Array{customRange->first, customRange->second}) : Json());
    ui.set("follow_host", engine.followsHost());
    ui.set("fixed_draw", fixedDraw);
    const auto states = allMotifStates();
    ui.set("generated_motif", states.empty() ? Json() : optionalPattern(states.front().generatedMotif));
    Json further = Json::array();
    for (std::size_t i = 1; i < states.size(); ++i)
        further.push(optionalPattern(states[i].generatedMotif));
    ui.set("generated_motifs", std::move(further));
    ui.set("edited_motif", currentMotif);

    Json document = Json::object();
    document.set("project", writeProject(makeProject()));
    document.set("ui", std::move(ui));
    document.set("takes", Json::array());
    return document;
}

Session::SongDigest Session::songDigest()
{
    // What a command changes: the project, the generated motifs and the takes.
    // The view's members (selection, range, loop, cursor, ...) change without
    // changing the song.
    TextDigest digest;
    digest.add(writeProject(makeProject()).dump(-1));
    for (const auto& state : allMotifStates())
        digest.add(optionalPattern(state.generatedMotif).dump(-1));
    for (const auto& take : takes)
        digest.add(takeTexts->entry(take));
    return digest.value();
}

void Session::holdState(std::shared_ptr<const std::string> text, const juce::String& notice)
{
    held = HeldState{std::move(text), songDigest(), notice};
    postMessage(notice);
}

bool Session::holdLasts()
{
    if (!held)
        return false;
    if (songDigest() == held->digest)
        return true;
    held.reset();
    return false;
}

juce::String Session::heldStateNotice()
{
    return holdLasts() ? held->notice : juce::String();
}

Json Session::saveState()
{
    // A held state is the host's as it came; text that is no JSON has no
    // document, and the session's own state stands for it here.
    if (holdLasts())
    {
        try
        {
            return parseJson(*held->text);
        }
        catch (const std::exception&)
        {
        }
    }
    Json document = stateWithoutTakes();
    Json& kept = document.at("takes");
    for (const auto& take : takes)
        kept.push(writeTake(take));
    return document;
}

std::string Session::saveStateText()
{
    // A state this session could not take whole goes back to the host as it
    // came, byte for byte, until a command changes the song, the motifs, the
    // takes or the note map: a host saving after a mere view change (a click
    // on the playhead, the loop) must not replace the user's song with this one.
    if (holdLasts())
        return *held->text;
    // The document ends with its empty "takes" array, "[]}": the takes' texts
    // go between the brackets, all in one buffer.
    const std::string head = stateWithoutTakes().dump(-1);
    std::size_t size = head.size();
    for (const auto& take : takes)
        size += takeTexts->entry(take).size() + 2;
    std::string text;
    text.reserve(size);
    text.append(head, 0, head.size() - 2);
    for (std::size_t i = 0; i < takes.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += takeTexts->entry(takes[i]);
    }
    text += "]}";
    return text;
}

std::shared_ptr<const std::string> Session::sharedStateText()
{
    if (holdLasts())
        return held->text;
    return std::make_shared<const std::string>(saveStateText());
}

void Session::restoreStateText(const std::string& bytes)
{
    restoreStateText(std::make_shared<const std::string>(bytes));
}

void Session::restoreStateText(std::shared_ptr<const std::string> bytes)
{
    Json document;
    try
    {
        document = parseJson(*bytes);
    }
    catch (const std::exception& error)
    {
        holdState(bytes, trArgs("The song stored with the host was not loaded and is kept unchanged until you "
                                "change the song: {reason}",
                                {{"reason", juce::String::fromUTF8(error.what())}}));
        return;
    }
    restoreDocument(std::move(document), bytes);
}

void Session::restoreState(const Json& document)
{
    restoreDocument(document, nullptr);
}

void Session::restoreDocument(Json document, const std::shared_ptr<const std::string>& bytes)
{
    juce::StringArray leftOut;
    const LeaveOut leaveOut = [&](const juce::String& reason) {
        postMessage(reason);
        leftOut.addIfNotAlreadyThere(reason);
    };
    CommandFailure failure;
    bool songTaken = false;
    const bool restored = runCommand(
        [&] {
            readingDocument();
            // Everything the restore replaces, for a state that cannot be taken.
            onFailure([this, whole = WholeSession::of(*this), keptTakes = takes, follow = engine.followsHost(),
                       kept = held] {
                whole.putBack(*this);
                takes = keptTakes;
                engine.followHost.store(follow);
                held = kept;
            });

            // The takes hold the song's frozen notes again and again: read
            // once, shared by all.
            FrozenNotesPool notes;
            bool applied = false;
            {
                // The project read lives only until the session holds it.
                const Project project = readProject(document.at("project"), defaultSongTitle, &notes);
                requireFinite(project);
                building = true;

                if (auto map = usableNoteMap(library, project.mapping))
                {
                    noteMapName = project.mapping;
                    noteMap = std::move(*map);
                }
                else
                {
                    leaveOut(trArgs("Note map {map} is not installed: the current one stays",
                                    {{"map", utf8(project.mapping)}}));
                }

                applied = styleUsable(project.style);
                songTaken = applied;
                if (applied)
                    applyProject(project);
                else
                    leaveOut(trArgs("Style {style} is not installed: the song stays as it was",
                                    {{"style", utf8(project.style)}}));
            }

            const Json* ui = document.find("ui");
            restoreUi(ui != nullptr ? *ui : Json::object(), applied, leaveOut);
            restoreTakes(document, leaveOut, notes);
            // Everything is read: with the bytes at hand to hold, the parsed
            // document goes before the song renders, not after.
            if (bytes != nullptr)
                document = Json();

            building = false;
            undoSteps.clear();
            redoSteps.clear();
            pendingComplexityStep.reset();
            controlsTouched = false;
            held.reset();
            publishSong();
        },
        &failure);

    // What was not taken stays the host's: the state is handed back as it
    // came until a command changes the song.
    try
    {
        if (!restored || !songTaken)
            holdState(bytes != nullptr ? bytes : std::make_shared<const std::string>(document.dump(-1)),
                      trArgs("The song stored with the host was not loaded and is kept unchanged until you change "
                             "the song: {reason}",
                             {{"reason", restored ? leftOut.joinIntoString("; ") : failure.text}}));
        else if (!leftOut.isEmpty())
            holdState(bytes != nullptr ? bytes : std::make_shared<const std::string>(document.dump(-1)),
                      trArgs("Part of the state stored with the host was not loaded; it is kept unchanged until you "
                             "change the song: {reason}",
                             {{"reason", leftOut.joinIntoString("; ")}}));
    }
    catch (const std::exception&)
    {
        held.reset();
    }

    try
    {
        juce::String line = "state restored: range " + utf8(range) + " cursor " + juce::String(cursor) + " custom ";
        line << (customRange ? juce::String(customRange->first) + ".." + juce::String(customRange->second) : "-");
        line << " song " << (rendered ? rendered->lengthTicks : 0) << " ticks | " << engineStatus();
        appendPlaybackLog(line);
    }
    catch (...)
    {
        // The log never disturbs the restore.
    }
}

void Session::restoreUi(const Json& ui, bool projectApplied, const LeaveOut& leaveOut)
{
    // Each member on its own: a broken one takes its default and is reported,
    // the others are still read.
    const auto member = [&](const std::function<void()>& read, const std::function<void()>& fallback) {
        try
        {
            read();
        }
        catch (const std::exception& error)
        {
            fallback();
            leaveOut(errorMessage(error));
        }
    };
    const int sections = static_cast<int>(song.sections.size());

    member(
        [&] {
            const Json* selected = ui.find("selected");
            if (selected != nullptr && selected->kind() == Json::Kind::Integer && selected->asInt() >= 0
                && selected->asInt() < sections)
                selectedSection = static_cast<int>(selected->asInt());
        },
        [] {});
    if (selectedSection && (*selectedSection < 0 || *selectedSection >= sections))
        selectedSection.reset();
    member([&] { gridOnMotif = ui.get("grid_on_motif", false).asBool(); }, [&] { gridOnMotif = false; });
    member(
        [&] {
            const std::string name = ui.get("range", "song").asString();
            range = rangeNames.count(name) != 0 ? name : "song";
        },
        [&] { range = "song"; });
    member([&] { loop = ui.get("loop", false).asBool(); }, [&] { loop = false; });
    member([&] { cursor = static_cast<int>(ui.get("cursor", 0).asInt()); }, [&] { cursor = 0; });
    member(
        [&] {
            const Json* custom = ui.find("custom_range");
            if (custom == nullptr || custom->kind() != Json::Kind::Array || custom->size() != 2)
                return;
            const auto start = custom->at(std::size_t{0}).asInt();
            const auto end = custom->at(std::size_t{1}).asInt();
            if (start < end && start >= 0 && end <= std::numeric_limits<int>::max())
                customRange = std::pair{static_cast<int>(start), static_cast<int>(end)};
        },
        [] {});
    if (range == "custom" && !customRange)
        range = "song";
    member([&] { engine.followHost.store(ui.get("follow_host", true).asBool()); },
           [&] { engine.followHost.store(true); });
    member([&] { fixedDraw = ui.get("fixed_draw", true).asBool(); }, [&] { fixedDraw = true; });

    // The generated motifs belong to the restored project's slots: with the
    // project left out they would describe another song.
    if (!projectApplied)
        return;
    member(
        [&] {
            const Json* generated = ui.find("generated_motif");
            if (generated != nullptr && generated->kind() == Json::Kind::Object)
                generatedMotif = readPattern(*generated);
        },
        [] {});
    member(
        [&] {
            const Json* further = ui.find("generated_motifs");
            if (further == nullptr || further->kind() != Json::Kind::Array)
                return;
            for (std::size_t slot = 1; slot < motifs.size() && further->size() >= slot; ++slot)
            {
                const Json& entry = further->at(slot - 1);
                if (entry.kind() == Json::Kind::Object)
                    motifs[slot].generatedMotif = readPattern(entry);
            }
        },
        [] {});
    member([&] { selectMotif(static_cast<int>(ui.get("edited_motif", 0).asInt())); }, [] {});
}

void Session::restoreTakes(const Json& document, const LeaveOut& leaveOut, FrozenNotesPool& notes)
{
    takes.clear();
    std::set<std::string> reported;
    const Json* list = document.find("takes");
    if (list == nullptr || list->kind() != Json::Kind::Array)
        return;
    const auto leaveOutStyle = [&](const std::string& style) {
        if (reported.insert(style).second)
            leaveOut(trArgs("Style {style} is not installed: its takes are left out", {{"style", utf8(style)}}));
    };
    // The newest takes are kept: they are read from the end, and reading stops
    // once the list is full, so a state with any number of takes costs little
    // more than one with 50. Of the older ones only the style is looked at, as
    // a take in a missing style keeps the document for the host.
    const Json::Array& entries = list->asArray();
    for (std::size_t n = entries.size(); n > 0; --n)
    {
        const Json& entry = entries[n - 1];
        if (takes.size() == maxTakes)
        {
            if (const auto style = takeStyle(entry); style && !styleUsable(*style))
                leaveOutStyle(*style);
            continue;
        }
        try
        {
            Take take;
            take.time = juce::String::fromUTF8(entry.get("time", "").asString().c_str());
            take.project = readProject(entry.at("project"), defaultSongTitle, &notes);
            requireFinite(take.project);
            take.automatic = entry.get("automatic", false).asBool();
            if (!styleUsable(take.project.style))
            {
                leaveOutStyle(take.project.style);
                continue;
            }
            if (const Json* generated = entry.find("generated");
                generated != nullptr && generated->kind() == Json::Kind::Array)
                for (const auto& pattern : generated->asArray())
                    take.generated.push_back(pattern.kind() == Json::Kind::Object ? std::optional(readPattern(pattern))
                                                                                  : std::nullopt);
            takes.push_back(std::move(take));
        }
        catch (const std::exception& error)
        {
            // An unreadable take is left out of the session, not of the host's
            // state; the one before it is read.
            leaveOut(trArgs("Take {n} cannot be read: {error}",
                            {{"n", juce::String(static_cast<juce::int64>(n))},
                             {"error", failureText(error, LimitContext::document)}}));
        }
    }
    std::reverse(takes.begin(), takes.end());
}

} // namespace rv
