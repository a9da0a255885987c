#include "model/Library.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Guards: a host may construct a processor, which sets the language, on one
// thread while another instance translates on another. Every text read in the
// meantime is one language's whole text, never a table half built or freed.
// Run under ThreadSanitizer as well.
TEST(TranslationThreads, LanguageSwitchesWhileTranslating)
{
    rv::Library library;
    library.add("i18n", "de", R"({"code": "de", "strings": {"Kick": "Bassdrum", "Snare": "Kleine Trommel"}})");
    const juce::String german = "Bassdrum";

    std::atomic<bool> switching{true};
    int kicks = 0;
    int germans = 0;
    int others = 0;
    std::thread reader([&] {
        do
        {
            const juce::String text = rv::tr("Kick");
            if (text == "Kick")
                ++kicks;
            else if (text == german)
                ++germans;
            else
                ++others;
            const std::string language = rv::currentLanguage();
            if (language != "en" && language != "de")
                ++others;
        } while (switching.load());
    });
    for (int i = 0; i < 10000; ++i)
        rv::setLanguage(library, i % 2 == 0 ? "de" : "en");
    switching.store(false);
    reader.join();

    EXPECT_EQ(others, 0);
    EXPECT_GT(kicks + germans, 0);
    EXPECT_EQ(rv::currentLanguage(), "en");
    EXPECT_EQ(rv::tr("Kick"), "Kick");
}

} // namespace
