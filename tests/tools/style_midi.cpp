// A listening aid, not part of the product: writes the built-in example song,
// rendered with each built-in style, as one MIDI file per style into the folder
// given on the command line ("<style>.mid", General MIDI drums).
#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/MidiWriter.h"
#include "model/NoteMap.h"
#include "model/SongDocument.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// Renders the example song once per built-in style, passing no extra arguments, and writes each
// render as a MIDI file; the run stops at the first file it cannot write.
int main(int argc, char** argv)
{
    // Exactly one argument, the folder; any other count prints the usage and exits with 2.
    if (argc != 2)
    {
        std::cerr << "usage: style_midi <output folder>\n";
        return 2;
    }
    try
    {
        const std::filesystem::path folder = argv[1];
        // Creates the folder and any missing parents; an existing folder is kept, and files
        // already in it are overwritten.
        std::filesystem::create_directories(folder);

        rv::Library library;
        rv::addBuiltinDocuments(library);
        // The song comes from the library filled just above, so addBuiltinDocuments must run
        // first.
        const rv::Song song = rv::readSong(rv::parseJson(*library.find("songs", "example_song")), "example_song");
        const rv::DrumMapping mapping = rv::loadNoteMap(library, "gm");

        int written = 0;
        for (const rv::BuiltinDocument& document : rv::builtinDocuments())
        {
            if (std::string(document.category) != "styles")
                continue;
            const rv::Style style = rv::loadStyle(library, document.name);
            // A copy per style, so the title gets only this style's name appended and does not
            // pile up over the loop.
            rv::Song styled = song;
            styled.title = song.title + " - " + style.name;
            const rv::RenderedSong rendered = rv::renderSong(styled, style, nullptr, nullptr, nullptr, nullptr);
            const std::vector<std::uint8_t> bytes = rv::writeMidiFile(rendered, mapping);

            // Named after the document, e.g. house.mid, not after the style name used in the
            // title.
            const std::filesystem::path path = folder / (std::string(document.name) + ".mid");
            std::ofstream file(path, std::ios::binary);
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Checked after the write: a failure ends the run with 1, and the files already
            // written stay.
            if (!file)
            {
                std::cerr << "cannot write " << path.string() << "\n";
                return 1;
            }
            std::cout << path.string() << ": " << rendered.events.size() << " notes, " << rendered.bars.size()
                      << " bars\n";
            ++written;
        }
        std::cout << written << " files written\n";
        return 0;
    }
    catch (const std::exception& error)
    {
        // Anything thrown while loading, parsing, rendering or creating the folder ends the run
        // here with 1.
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}
