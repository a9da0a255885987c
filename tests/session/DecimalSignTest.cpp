// Numbers shown to the user and numbers written to files. A tempo on the
// status line read "30.5 BPM" in a German interface, where the decimal sign
// is a comma; the files and the host's state must keep the point whatever
// the language, or they are no JSON.
#include "SongEditFixture.h"

#include "text/Translation.h"

namespace decimalSign {

using songEdit::SongEdit;

// Guards: a tempo the status line shows takes the language's decimal sign
// ("30,5 BPM" in German), while the files and the host's state write it with
// a point in every language.
TEST_F(SongEdit, ShownTemposTakeTheLanguagesSignFilesKeepAPoint)
{
    const juce::File file = songEdit::scratchFolder("decimal").getChildFile("slow.rhyvo.json");
    for (const char* language : {"en", "de"})
    {
        SCOPED_TRACE(language);
        restart();
        rv::setLanguage(library, language);
        s().setTempo(30.5);
        messages.clear();
        s().setStyle(s().styleName == "boom_bap" ? "bossa_nova" : "boom_bap");
        ASSERT_FALSE(messages.empty());
        const bool german = std::string(language) == "de";
        EXPECT_TRUE(messages.back().contains(german ? "30,5 BPM" : "30.5 BPM")) << messages.back();

        ASSERT_EQ(s().saveProject(file), juce::String());
        const auto saved = rv::parseJson(file.loadFileAsString().toStdString());
        EXPECT_EQ(saved.at("song").at("bpm").asDouble(), 30.5);
        EXPECT_TRUE(file.loadFileAsString().contains("30.5"));
        EXPECT_TRUE(juce::String(s().saveStateText()).contains("30.5"));
        EXPECT_FALSE(juce::String(s().saveStateText()).contains("30,5"));
    }
    rv::setLanguage(library, "en");
}

} // namespace decimalSign
