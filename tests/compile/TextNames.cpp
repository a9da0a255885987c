// Built, never run: the names and types of the text layer that the session,
// the processor and the interface call: the translation table and the
// language in force, the display names and help texts, the text forms.
#include "NameChecks.h"

#include "model/Library.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace rv::names;
using std::string;
using Table = std::map<string, string>;

// The translation table and the language in force.
static_assert(is<string, decltype(rv::TranslationTable::language)>);
static_assert(is<Table, decltype(rv::TranslationTable::texts)>);
static_assert(is<juce::String, decltype(rv::tr(a<const string>()))>);
static_assert(is<juce::String, decltype(rv::tr("Kick"))>);
static_assert(is<juce::String, decltype(rv::trArgs("{n} bars", {{"n", juce::String("2")}}))>);

void keepTranslation()
{
    keep<std::shared_ptr<const rv::TranslationTable> (*)()>(&rv::translationTable);
    keep<juce::String (*)(const string&)>(&rv::tr);
    keep<juce::String (*)(const char*)>(&rv::tr);
    keep<juce::String (*)(const char*, std::initializer_list<std::pair<const char*, juce::String>>)>(&rv::trArgs);
    keep<void (*)(const rv::Library&, const string&)>(&rv::setLanguage);
    keep<std::vector<std::pair<string, string>> (*)(const rv::Library&)>(&rv::listLanguages);
    keep<void (*)()>(&rv::clearTranslations);
    keep<string (*)()>(&rv::currentLanguage);
}

// Display names and help texts: a key in, its text in the language in force.
static_assert(is<juce::String, decltype(rv::keepTakeHelpText())>);

void keepDisplayNames()
{
    keep<juce::String (*)(const Table&, const string&)>(&rv::displayText);
    using Name = juce::String (*)(const string&);
    keep<Name>(&rv::laneDisplayName);
    keep<Name>(&rv::controlDisplayName);
    keep<Name>(&rv::controlHelpText);
    keep<Name>(&rv::fillDisplayName);
    keep<Name>(&rv::fillHelpText);
    keep<Name>(&rv::fillShortName);
    keep<Name>(&rv::crashModeName);
    keep<Name>(&rv::characterDisplayName);
    using HelpText = juce::String (*)();
    keep<HelpText>(&rv::energyHelpText);
    keep<HelpText>(&rv::crashHelpText);
    keep<HelpText>(&rv::complexityHelpText);
    // In the standalone program's terms, or a host's.
    keep<juce::String (*)(bool)>(&rv::keepTakeHelpText);
}

// Text forms.
void keepTextForms()
{
    keep<juce::String (*)(int)>(&rv::barsText);
    keep<juce::String (*)(std::int64_t)>(&rv::seedText);
    keep<std::optional<std::int64_t> (*)(const juce::String&)>(&rv::parseSeedText);
    keep<juce::String (*)(double)>(&rv::formatTempo);
    keep<juce::String (*)(const juce::String&)>(&rv::toBoxMarkup);
}

} // namespace

int main()
{
    keepTranslation();
    keepDisplayNames();
    keepTextForms();
    return 0;
}
