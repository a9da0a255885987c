#include "text/Translation.h"

#include "model/Json.h"
#include "model/Library.h"
#include "text/JuceTexts.h"

#include <map>
#include <memory>
#include <mutex>

namespace rv {
namespace {

std::mutex publishing;

std::shared_ptr<const TranslationTable>& published()
{
    static std::shared_ptr<const TranslationTable> current = std::make_shared<const TranslationTable>();
    return current;
}

void publish(std::shared_ptr<const TranslationTable> next)
{
    std::shared_ptr<const TranslationTable> previous;
    {
        const std::lock_guard lock(publishing);
        // JUCE's own texts change in the same step as the program's.
        giveJuceTranslations(next->texts);
        previous = std::exchange(published(), std::move(next));
    }
    // The old table is freed here, outside the lock, unless a reader still holds it.
}

juce::String fromUtf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// The "strings" of an "i18n" document; throws on a broken document.
std::map<std::string, std::string> readStrings(const std::string& text)
{
    const Json document = parseJson(text);
    std::map<std::string, std::string> table;
    for (const auto& [key, value] : document.at("strings").asObject())
        if (value.kind() == Json::Kind::String)
            table[key] = value.asString();
    return table;
}

} // namespace

// The lock covers only the copy of the pointer, so a reader never waits for a
// document being parsed.
std::shared_ptr<const TranslationTable> translationTable()
{
    const std::lock_guard lock(publishing);
    return published();
}

juce::String tr(const std::string& englishKey)
{
    const auto translations = translationTable();
    const auto found = translations->texts.find(englishKey);
    if (found != translations->texts.end() && !found->second.empty())
        return fromUtf8(found->second);
    return fromUtf8(englishKey);
}

juce::String tr(const char* englishKey)
{
    return tr(std::string(englishKey != nullptr ? englishKey : ""));
}

juce::String trArgs(const char* englishKey, std::initializer_list<std::pair<const char*, juce::String>> args)
{
    juce::String text = tr(englishKey);
    // One pair after the other on the growing text: a value holding "{x}" may
    // be filled by a later pair "x".
    for (const auto& [name, value] : args)
        text = text.replace("{" + juce::String::fromUTF8(name) + "}", value);
    return text;
}

void setLanguage(const Library& library, const std::string& code)
{
    auto next = std::make_shared<TranslationTable>();
    if (code != "en")
    {
        if (const auto text = library.find("i18n", code))
        {
            try
            {
                next->texts = readStrings(*text);
                next->language = code;
            }
            catch (const std::exception&)
            {
                // A broken document leaves English in force.
                next->texts.clear();
            }
        }
    }
    publish(std::move(next));
}

std::string currentLanguage()
{
    return translationTable()->language;
}

void clearTranslations()
{
    std::shared_ptr<const TranslationTable> previous;
    const std::lock_guard lock(publishing);
    // Read and replaced under one lock, so a language set meanwhile is not lost.
    auto next = std::make_shared<TranslationTable>();
    next->language = published()->language;
    previous = std::exchange(published(), std::move(next));
    giveJuceTranslations({});
}

std::vector<std::pair<std::string, std::string>> listLanguages(const Library& library)
{
    std::vector<std::pair<std::string, std::string>> languages{{"en", "English"}};
    for (const auto& name : library.list("i18n"))
    {
        try
        {
            const auto text = library.find("i18n", name);
            if (!text)
                continue;
            const Json document = parseJson(*text);
            const std::string code = document.get("code", Json("")).asString();
            if (code != name || name == "template")
                continue;
            languages.emplace_back(name, document.get("language", Json(name)).asString());
        }
        catch (const std::exception&)
        {
            // A broken or foreign document is simply not offered.
        }
    }
    return languages;
}

} // namespace rv
