// A listening and measuring aid, not part of the product: renders the example
// song with every built-in style as the plug-in plays it, for each measuring
// seed, writes each render as a MIDI file ("<style>_<seed>.mid", General MIDI
// drums) into the folder given on the command line, and prints per style and
// seed what a drummer would check: backbeat headroom, colours, the defining
// figure per section, fill notes off the grid, bar-to-bar variety, the kick
// under four-on-the-floor fills, the figures the fills play, the loudest fill
// against the chorus backbeat, and whether chorus 1 ends on a whole-bar roll.
#include "StyleFigures.h"

#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/MidiWriter.h"
#include "model/NoteMap.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int percent(double share)
{
    return static_cast<int>(share * 100.0 + 0.5);
}

void print(const std::string& style, std::int64_t seed, const rv::figures::StyleFigures& f)
{
    std::printf("%-18s seed %-4lld chorus@127 %3d%% of %2d  chorus-verse %+5.1f", style.c_str(),
                static_cast<long long>(seed), percent(f.chorusAt127), f.chorusBackbeats, f.chorusMinusVerse);
    for (const auto& [name, share] : f.colourShares)
        std::printf("  %s %d%%", name.c_str(), percent(share));
    std::printf("\n    figure:");
    for (const auto& s : f.sections)
        std::printf(" %s %d%%", s.name.c_str(), percent(s.figureShare));
    std::printf("\n    distinct bars:");
    for (const auto& s : f.sections)
        std::printf(" %s %d/%d (top %d)", s.name.c_str(), s.distinctBars, s.grooveBars, s.commonestBar);
    std::printf("\n    fill notes %d, off the triplet grid %d", f.fillNotes, f.offGridFillNotes);
    if (f.fillBeats > 0)
        std::printf(", kick-less fill beats %d of %d", f.kicklessFillBeats, f.fillBeats);
    std::printf("\n    fill notes by figure:");
    for (const auto& [figure, share] : rv::figures::figureShares(f))
        std::printf(" %s %d%%", figure.c_str(), percent(share));
    std::printf("\n    loudest fill %d against the chorus backbeat mean %.1f (%+.1f)", rv::figures::loudestFill(f),
                f.chorusBackbeatMean, rv::figures::loudestFill(f) - f.chorusBackbeatMean);
    std::printf("\n    fills (section type figure notes loudest):");
    for (const rv::figures::PlayedFill& fill : f.fills)
        std::printf(" %s %s%s%s %d %d;", fill.section.c_str(), fill.type.c_str(), fill.figure.empty() ? "" : " ",
                    fill.figure.c_str(), fill.notes, fill.loudest);
    for (const rv::figures::PlayedFill& fill : f.fills)
        if (fill.section == "chorus1" && fill.type == "large")
            std::printf("\n    chorus1 large fill: %s, whole-bar snare roll: %s", fill.figure.c_str(),
                        rv::figures::wholeBarSnareRoll(fill) ? "yes" : "no");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: style_figures <output folder> [style ...]\n";
        return 2;
    }
    try
    {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const std::vector<std::string> only(argv + 2, argv + argc);

        rv::Library library;
        rv::addBuiltinDocuments(library);
        const rv::Song song = rv::figures::exampleSong(library);
        const rv::DrumMapping mapping = rv::loadNoteMap(library, "gm");

        for (const rv::BuiltinDocument& document : rv::builtinDocuments())
        {
            const std::string name = document.name;
            if (std::string(document.category) != "styles" || (!only.empty() && !rv::contains(only, name)))
                continue;
            const rv::Style style = rv::loadStyle(library, name);
            for (const std::int64_t seed : rv::figures::songSeeds())
            {
                rv::RenderedSong rendered = rv::figures::renderAsPlugin(song, style, seed);
                print(name, seed, rv::figures::measure(style, rendered, seed));

                rendered.name = song.title + " - " + style.name;
                const std::vector<std::uint8_t> bytes = rv::writeMidiFile(rendered, mapping);
                const std::filesystem::path path = folder / (name + "_" + std::to_string(seed) + ".mid");
                std::ofstream file(path, std::ios::binary);
                file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                if (!file)
                {
                    std::cerr << "cannot write " << path.string() << "\n";
                    return 1;
                }
            }
        }
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}
