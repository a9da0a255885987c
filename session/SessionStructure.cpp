/*
 * Edits the song's section list and its song-wide settings as session commands. Add, move, delete
 * and duplicate each build a changed copy of the section vector and hand it to commitStructure.
 * That function checks the count and tempos, pushes an undo step, swaps the list in, settles the
 * selection and publishes the song. editSection validates a section before taking the same path.
 * setSongSettings and newSong run their own commands, and stepSection walks the selection through
 * the rendered sections.
 */
#include "session/Session.h"

#include "model/DocumentLimits.h"
#include "model/Rounding.h"
#include "model/SongDocument.h"
#include "session/RandomSeeds.h"
#include "session/SessionCommand.h"
#include "session/SessionSupport.h"
#include "text/Translation.h"

#include <algorithm>
#include <stdexcept>

namespace rv {

using sessionSupport::utf8;

namespace {

Section defaultSection(const std::string& name, int bars)
{
    Section section;
    section.name = name;
    section.bars = bars;
    section.energy = 0.5;
    section.fill = "small";
    section.crash = "auto";
    return section;
}

} // namespace

bool Session::validSectionIndex(int index) const
{
    return index >= 0 && index < static_cast<int>(song.sections.size());
}

int Session::songStepsPerQuarter()
{
    // The song's own steps per quarter wins; without one, the current style's meter supplies it.
    return song.stepsPerQuarter ? *song.stepsPerQuarter : currentStyle().meter.stepsPerQuarter;
}

void Session::commitStructure(const std::vector<Section>& sections, std::optional<int> select, const juce::String& name)
{
    // An empty list changes nothing. The checks come before pushUndo, so a refused list throws
    // before the undo history or the song is touched.
    runCommand([&] {
        if (sections.empty())
            return;
        // The count first: the rest of the song is checked as it is published.
        limits::requireSections(sections.size());
        // A tempo that is not finite would be saved into a project that no
        // longer opens.
        for (const auto& section : sections)
            if (section.bpm)
                requireFinite(*section.bpm, "bpm");
        pushUndo(name.isEmpty() ? tr("Structure") : name, false);
        song.sections = sections;
        // A given select replaces the selection; any selection left outside the new list is then
        // dropped.
        if (select)
            selectedSection = *select;
        if (selectedSection && !validSectionIndex(*selectedSection))
            selectedSection.reset();
        publishSong();
    });
}

void Session::addSection()
{
    auto sections = song.sections;
    // Named from the new count: with 3 sections the new one is "section4", 4 bars long, and index
    // 3 becomes selected.
    sections.push_back(defaultSection("section" + std::to_string(sections.size() + 1), 4));
    commitStructure(sections, static_cast<int>(sections.size()) - 1, tr("Add a section"));
}

void Session::moveSection(int index, int offset)
{
    const int target = index + offset;
    // The offset may step off either end: moving index 0 by -1 gives target -1 and nothing
    // happens. Otherwise the selection follows the moved section.
    if (!validSectionIndex(index) || !validSectionIndex(target))
        return;
    auto sections = song.sections;
    const juce::String name = utf8(sections[static_cast<std::size_t>(index)].name);
    std::swap(sections[static_cast<std::size_t>(index)], sections[static_cast<std::size_t>(target)]);
    commitStructure(sections, target, trArgs("Move {name}", {{"name", name}}));
}

void Session::deleteSection(int index)
{
    // The last remaining section cannot be deleted.
    if (!validSectionIndex(index) || song.sections.size() < 2)
        return;
    auto sections = song.sections;
    const juce::String name = utf8(sections[static_cast<std::size_t>(index)].name);
    sections.erase(sections.begin() + index);
    // The selection keeps its index, or falls to the new last section: deleting index 4 of 5
    // selects index 3.
    const int select = std::min(index, static_cast<int>(sections.size()) - 1);
    commitStructure(sections, select, trArgs("Delete {name}", {{"name", name}}));
}

void Session::duplicateSection(int index)
{
    if (!validSectionIndex(index))
        return;
    auto sections = song.sections;
    Section copy = sections[static_cast<std::size_t>(index)];
    // The copy plays its own variation and fill, from the song seed.
    copy.variationSeed.reset();
    copy.fillSeed.reset();
    const juce::String name = utf8(copy.name);
    // The copy goes right after its source and becomes the selected section.
    sections.insert(sections.begin() + index + 1, std::move(copy));
    commitStructure(sections, index + 1, trArgs("Duplicate {name}", {{"name", name}}));
}

void Session::editSection(int index, const Section& section)
{
    runCommand([&] {
        // An unchanged section returns early, so no undo step is pushed.
        if (!validSectionIndex(index) || song.sections[static_cast<std::size_t>(index)] == section)
            return;
        // A section the project reader would refuse, or whose meter cannot be
        // played, would be saved into a project that no longer opens.
        if (section.bpm)
            requireFinite(*section.bpm, "bpm");
        // Both calls are made only for their throws: a write-and-read round trip fails on anything
        // the reader refuses, and ticksPerBar fails on an unplayable meter. Either one ends the
        // command before the list changes.
        readSection(writeSection(section));
        song.sectionMeter(section, songStepsPerQuarter()).ticksPerBar();

        auto sections = song.sections;
        sections[static_cast<std::size_t>(index)] = section;
        commitStructure(sections, index, trArgs("Edit {name}", {{"name", utf8(section.name)}}));
    });
}

void Session::setSongSettings(const std::string& title, double tempo, int numerator, int denominator)
{
    runCommand([&] {
        // The bar is cut with the steps the renderer will use.
        const int steps = songStepsPerQuarter();
        try
        {
            // The signature is built only to be checked. A bad one posts a message and returns
            // before any undo step is pushed.
            TimeSignature(numerator, denominator, steps).ticksPerBar();
        }
        catch (const std::exception&)
        {
            const juce::String text = juce::String(numerator) + "/" + juce::String(denominator);
            postMessage(trArgs("invalid time signature \"{text}\" (expected for example 4/4 or 7/8)", {{"text", text}}));
            return;
        }
        requireFinite(tempo, "tempo");

        pushUndo(tr("Song name, tempo and time signature"), false);
        song.title = title.empty() ? defaultSongTitle : title;
        // The tempo is clamped to 30–300 before rounding: 512 becomes 300.
        song.bpm = roundTo(std::clamp(tempo, 30.0, 300.0), 1);
        song.numerator = numerator;
        song.denominator = denominator;
        publishSong();
    });
}

void Session::newSong(const std::string& templateName)
{
    runCommand([&] {
        // Without a template the song is a single 8-bar "verse". An unknown or unreadable template
        // posts its error and leaves the song untouched.
        std::vector<Section> structure{defaultSection("verse", 8)};
        if (!templateName.empty())
        {
            try
            {
                const auto text = library.find("songs", templateName);
                if (!text)
                    throw std::runtime_error("unknown song '" + templateName + "'");
                structure = readSong(parseJson(*text), templateName).sections;
            }
            catch (const std::exception& error)
            {
                postMessage(sessionSupport::errorMessage(error));
                return;
            }
        }

        stop();
        pushUndo(tr("New song"), false);
        // If the command fails, the version history is put back as it was, since it is cleared
        // further down.
        onFailure([this, history = versionHistory] { versionHistory = history; });
        song.sections = structure;
        songSeed = randomSeed();
        selectMotif(0);
        // Only the first motif slot remains, and selecting slot 0 beforehand keeps the selection
        // inside it.
        motifs.resize(1);
        regenerate(true, nullptr, false);
        selectedSection.reset();
        gridOnMotif = false;
        fillBar.reset();
        customRange.reset();
        range = "song";
        cursor = 0;
        versionHistory.clear();
        publishSong();
        postMessage(tr("New song: a new motif and song seed; Ctrl+Z goes back"));
    });
}

void Session::stepSection(int direction)
{
    runCommand([&] {
        if (!rendered || rendered->sections.empty())
            return;
        const int count = static_cast<int>(rendered->sections.size());
        const int step = direction > 0 ? 1 : -1;
        // With nothing selected, stepping forward starts at 0 and stepping back at the last
        // record.
        int index = 0;
        if (selectedSection)
            index = *selectedSection + step;
        else
            index = direction > 0 ? 0 : count - 1;
        // The closing "ending" record is no section to select.
        while (index >= 0 && index < count && rendered->sections[static_cast<std::size_t>(index)].name == "ending")
            index += step;
        // Running off either end leaves the selection as it is: with 5 records and index 4
        // selected, stepping forward gives 5, and nothing happens. The index must also be valid in
        // the song's own section list.
        if (index < 0 || index >= count || !validSectionIndex(index))
            return;
        selectSection(index);
    });
}

} // namespace rv
