// A listening and measuring aid, not part of the product: renders the example
// song with every built-in style as the plug-in plays it, for each measuring
// seed, writes each render as a MIDI file ("<style>_<seed>.mid", General MIDI
// drums) into the folder given on the command line, and prints per style and
// seed what a drummer would check: backbeat headroom, colours, the defining
// figure per section, fill notes off the grid, bar-to-bar variety, the kick
// under four-on-the-floor fills, the figures the fills play, the loudest fill
// against the chorus backbeat, whether chorus 1 ends on a whole-bar roll, the
// kick-snare unisons of the fills, and the song's notes (and its ghost-note
// colours) with the Ghost notes control at 0, 50 and 100 %.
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

// The same song with only the Ghost notes control turned.
struct GhostSweep
{
    double ghosts = 0.0;
    rv::figures::StyleFigures figures;
};

void print(const std::string& style, std::int64_t seed, const rv::figures::StyleFigures& f,
           const std::vector<GhostSweep>& sweep)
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
    std::printf("\n    fills (section type figure notes loudest, u: steps where kick and snare sound together; "
                "[accents struck on kick and snare / accents, +k: accents over the groove's kick]):");
    for (const rv::figures::PlayedFill& fill : f.fills)
    {
        std::printf(" %s %s%s%s %d %d u%d", fill.section.c_str(), fill.type.c_str(), fill.figure.empty() ? "" : " ",
                    fill.figure.c_str(), fill.notes, fill.loudest, fill.unisons);
        if (fill.type != "build")
        {
            std::printf(" [%d/%d", fill.unisonAccents, fill.accents);
            if (fill.grooveKickAccents > 0)
                std::printf(" +k%d", fill.grooveKickAccents);
            std::printf("]");
        }
        std::printf(";");
    }
    int heavy = 0;
    for (const rv::figures::PlayedFill& fill : f.fills)
        heavy += fill.type != "build" && rv::figures::unisonOnTheAccents(fill) ? 1 : 0;
    std::printf("\n    fill bars with kick-snare unisons %d of %d; figure fills with unisons on over a quarter of "
                "the accents %d",
                rv::figures::fillsWithUnisons(f), static_cast<int>(f.fills.size()), heavy);
    std::printf("\n    notes at Ghost notes");
    for (const GhostSweep& s : sweep)
        std::printf(" %d%%: %d", percent(s.ghosts), s.figures.notes);
    std::printf(" (style default: %d)", f.notes);
    for (std::size_t c = 0; c < f.colourNotes.size(); ++c)
    {
        std::printf(", %s", f.colourNotes[c].first.c_str());
        for (const GhostSweep& s : sweep)
            std::printf(" %d", s.figures.colourNotes[c].second);
        std::printf(" (%d)", f.colourNotes[c].second);
    }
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
                std::vector<GhostSweep> sweep;
                for (const double ghosts : {0.0, 0.5, 1.0})
                {
                    rv::Controls knobs;
                    rv::setControl(knobs, "ghosts", ghosts);
                    const rv::RenderedSong turned = rv::figures::renderAsPlugin(song, style, seed, &knobs);
                    sweep.push_back(GhostSweep{ghosts, rv::figures::measure(style, turned, seed)});
                }
                print(name, seed, rv::figures::measure(style, rendered, seed), sweep);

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
