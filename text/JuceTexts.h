#pragma once

#include <map>
#include <string>
#include <vector>

namespace rv {

// A text JUCE's own components show (the file dialog, the stock alert
// buttons, a text field's right-click menu, the standalone window's menu and
// audio settings), in English as
// JUCE writes it. The translation documents give it under JUCE's text, or
// under a key of its own where the program shows the same English for
// something a language words otherwise (JUCE's "none" is a device, feminine
// in French and Spanish; the program's is a fill).
struct JuceText
{
    const char* juce;
    const char* key = nullptr; // none: JUCE's text is the key

    const char* documentKey() const { return key != nullptr ? key : juce; }
};

const std::vector<JuceText>& juceOwnTexts();

// Hands JUCE the translations of its own texts from table (English key to
// translated text), so that the components JUCE builds speak the language in
// force; an empty table gives JUCE back its English.
void giveJuceTranslations(const std::map<std::string, std::string>& table);

} // namespace rv
