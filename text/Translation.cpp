#include "text/Translation.h"

#include "model/Json.h"
#include "model/Library.h"
#include "text/JuceTexts.h"

#include <map>
#include <memory>
#include <mutex>

namespace rv {
namespace {

// One language as a whole: never changed once published.
struct Translations
{
    std::string language = "en";
    std::map<std::string, std::string> table;
};

std::mutex publishing;

std::shared_ptr<const Translations>& published()
{
    static std::shared_ptr<const Translations> current = std::make_shared<const Translations>();
    return current;
}

// The snapshot in force. The lock covers only the copy of the pointer, so a
// reader never waits for a document being parsed.
std::shared_ptr<const Translations> snapshot()
{
    const std::lock_guard lock(publishing);
    return published();
}

void publish(std::shared_ptr<const Translations> next)
{
    std::shared_ptr<const Translations> previous;
    {
        const std::lock_guard lock(publishing);
        // JUCE's own texts change in the same step as the program's.
        giveJuceTranslations(next->table);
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

juce::String tr(const std::string& englishKey)
{
    const auto translations = snapshot();
    const auto found = translations->table.find(englishKey);
    if (found != translations->table.end() && !found->second.empty())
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
    auto next = std::make_shared<Translations>();
    if (code != "en")
    {
        if (const auto text = library.find("i18n", code))
        {
            try
            {
                next->table = readStrings(*text);
                next->language = code;
            }
            catch (const std::exception&)
            {
                // A broken document leaves English in force.
                next->table.clear();
            }
        }
    }
    publish(std::move(next));
}

std::string currentLanguage()
{
    return snapshot()->language;
}

void clearTranslations()
{
    std::shared_ptr<const Translations> previous;
    const std::lock_guard lock(publishing);
    // Read and replaced under one lock, so a language set meanwhile is not lost.
    auto next = std::make_shared<Translations>();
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
