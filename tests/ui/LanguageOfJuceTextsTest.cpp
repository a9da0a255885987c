// Texts the program does not write itself but shows in the user's language:
// JUCE's own components (the file dialog, stock alert buttons, the standalone
// window's menu) and the modifier names of the menus' shortcut column.
#include "plugin/Processor.h"
#include "support/MenuItems.h"
#include "support/UiTestSupport.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/main/MenuBar.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

class LanguageOfJuceTexts : public test::ThemedTest
{
protected:
    RhyvoProcessor processor;

    void TearDown() override { setLanguage(processor.library, "en"); }
};

// Guards: JUCE's components are built with the texts of the language in
// force, and English comes back whole after a switch (no mapping left over).
TEST_F(LanguageOfJuceTexts, FileBrowserSpeaksTheLanguageInForce)
{
    const juce::String english[] = {"Save", "Open", "file:", "Cancel"};
    const juce::String german[] = {"Speichern", juce::String::fromUTF8("Öffnen"), "Datei:", "Abbrechen"};
    const auto texts = [] {
        const juce::FileBrowserComponent saving(juce::FileBrowserComponent::saveMode
                                                    | juce::FileBrowserComponent::canSelectFiles,
                                                {}, nullptr, nullptr);
        const juce::FileBrowserComponent opening(juce::FileBrowserComponent::openMode
                                                     | juce::FileBrowserComponent::canSelectFiles,
                                                 {}, nullptr, nullptr);
        return std::vector<juce::String>{saving.getActionVerb(), opening.getActionVerb(), TRANS("file:"),
                                         TRANS("Cancel")};
    };
    setLanguage(processor.library, "de");
    EXPECT_EQ(texts(), std::vector<juce::String>(std::begin(german), std::end(german)));
    setLanguage(processor.library, "en");
    EXPECT_EQ(texts(), std::vector<juce::String>(std::begin(english), std::end(english)));
    setLanguage(processor.library, "fr");
    setLanguage(processor.library, "xx"); // no such document: English again
    EXPECT_EQ(texts(), std::vector<juce::String>(std::begin(english), std::end(english)));
}

// Guards: JUCE's "none" of the audio settings (a device: feminine in French
// and Spanish) comes from a key of its own, apart from the fill's "none";
// JUCE's menu texts end in "…" like the program's; the texts of the audio
// settings a user meets when a device fails are translated.
TEST_F(LanguageOfJuceTexts, AudioSettingsSpeakTheLanguageWithItsOwnNone)
{
    struct Case
    {
        const char* language;
        const char* deviceNone;
        const char* fillNone;
        const char* settings;
        const char* failure;
    };
    const Case cases[] = {
        {"de", "keiner", "keiner", "Audio-/MIDI-Einstellungen…", "Fehler beim Öffnen des Audiogeräts!"},
        {"fr", "aucune", "aucun", "Réglages audio/MIDI…", "Erreur à l'ouverture du périphérique audio\xc2\xa0!"},
        {"es", "ninguna", "ninguno", "Ajustes de audio/MIDI…", "¡Error al abrir el dispositivo de audio!"},
        {"en", "none", "none", "Audio/MIDI Settings...", "Error when trying to open audio device!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        setLanguage(processor.library, c.language);
        EXPECT_EQ(TRANS("none"), juce::String::fromUTF8(c.deviceNone));
        EXPECT_EQ(fillDisplayName("none"), juce::String::fromUTF8(c.fillNone));
        EXPECT_EQ(TRANS("Audio/MIDI Settings..."), juce::String::fromUTF8(c.settings));
        EXPECT_EQ(TRANS("Error when trying to open audio device!"), juce::String::fromUTF8(c.failure));
    }
}

// Guards: the shortcut column writes the modifier as the language does
// ("Strg" in German), and only the modifier changes.
TEST_F(LanguageOfJuceTexts, ShortcutModifierIsTranslated)
{
    Session& session = *processor.session;
    MenuBarHooks hooks;
    hooks.wrap = [](std::function<void()> action) { return action; };
    struct Case
    {
        const char* language;
        const char* undo;
    };
    for (const Case& c : {Case{"en", "\tCtrl+Z"}, Case{"de", "\tStrg+Z"}, Case{"fr", "\tCtrl+Z"}})
    {
        setLanguage(processor.library, c.language);
        const auto items = test::readMenu(editMenuFor(session, nullptr, hooks));
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].text, tr("Undo") + c.undo) << c.language;
    }
}

} // namespace
} // namespace rv::ui
