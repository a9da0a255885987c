#include "StyleFigures.h"

#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The built-in documents with the example song set to one style and seed.
rv::Library libraryWithExampleSong(const std::string& style, std::int64_t seed)
{
    rv::Library library;
    for (const auto& document : rv::builtinDocuments())
        if (!(std::string(document.category) == "songs" && std::string(document.name) == "example_song"))
            library.add(document.category, document.name, std::string(document.text, document.length));
    rv::Library builtins;
    rv::addBuiltinDocuments(builtins);
    rv::Json song = rv::parseJson(*builtins.find("songs", "example_song"));
    song.set("style", rv::Json(style));
    song.set("seed", rv::Json(static_cast<long long>(seed)));
    library.add("songs", "example_song", song.dump());
    return library;
}

// Guards the style measures against measuring something else than what the
// user hears: the song the session renders on start-up with a style and seed
// holds exactly the notes of the measuring render (the tempo, which the
// measure sets to the middle of the style's range, moves no note).
TEST(StyleRender, MeasuringRenderIsTheSessionsSong)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("tembrio-style-render-test-" + juce::String(::getpid()));
    struct Case
    {
        const char* style;
        std::int64_t seed;
    };
    for (const Case c : {Case{"synthwave_drive", 42}, Case{"jazz_waltz", 7}, Case{"blues_shuffle", 1},
                         Case{"trap", 2024}, Case{"bossa_nova", 7}})
    {
        SCOPED_TRACE(c.style);
        rv::Library library = libraryWithExampleSong(c.style, c.seed);
        rv::Engine engine;
        folder.deleteRecursively();
        rv::Session session(library, engine, folder);
        ASSERT_EQ(session.styleName, c.style);
        ASSERT_TRUE(session.rendered.has_value());

        const rv::Style style = rv::loadStyle(library, c.style);
        const rv::RenderedSong measured = rv::figures::renderAsPlugin(rv::figures::exampleSong(library), style, c.seed);
        EXPECT_EQ(measured.events, session.rendered->events);
        EXPECT_EQ(measured.alternatives, session.rendered->alternatives);
        EXPECT_EQ(measured.lengthTicks, session.rendered->lengthTicks);
        EXPECT_EQ(measured.sections.size(), session.rendered->sections.size());
    }
    folder.deleteRecursively();
}

} // namespace
