#pragma once

#include <map>
#include <string>
#include <vector>

namespace rv {

// The texts JUCE's own components show (the file dialog, the stock alert
// buttons, the standalone window's menu and audio settings), in English as
// JUCE writes them. The translation documents translate them like the
// program's own texts.
const std::vector<const char*>& juceOwnTexts();

// Hands JUCE the translations of its own texts from table (English key to
// translated text), so that the components JUCE builds speak the language in
// force; an empty table gives JUCE back its English.
void giveJuceTranslations(const std::map<std::string, std::string>& table);

} // namespace rv
