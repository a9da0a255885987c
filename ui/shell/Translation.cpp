/*
 * Keeps one process-wide table from English keys to translated strings, together with the code of
 * the language it came from. setLanguage replaces both at once from a library "i18n" document, and
 * falls back to an empty table and "en" when the code is "en", the document is absent or reading
 * it throws. tr returns the English key itself when an entry is missing or empty, and trArgs then
 * fills "{name}" placeholders in that result. listLanguages puts English first and adds each
 * library document whose "code" matches its name.
 */
#include "ui/shell/Translation.h"

#include "model/Json.h"
#include "model/Library.h"

namespace rv {

std::map<std::string, std::string> translationTable;
std::string currentLanguage = "en";

juce::String tr(const std::string& englishKey)
{
    const auto found = translationTable.find(englishKey);
    // An entry that is present but empty counts as untranslated: with {"Save": ""} in the table,
    // tr("Save") still gives "Save".
    const std::string& text = (found != translationTable.end() && !found->second.empty()) ? found->second : englishKey;
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

juce::String tr(const char* englishKey)
{
    // A null pointer is looked up as an empty key rather than being read.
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

void clearTranslations()
{
    translationTable.clear();
}

void setLanguage(const Library& library, const std::string& code)
{
    // The table and code are reset first, so asking for "en", a missing document and a failed
    // parse all end on English.
    translationTable.clear();
    currentLanguage = "en";
    if (code == "en")
        return;
    const auto text = library.find("i18n", code);
    if (!text)
        return;
    try
    {
        const Json document = parseJson(*text);
        // The table is built aside and moved in only after the whole document has been read;
        // values that are not strings are skipped.
        std::map<std::string, std::string> table;
        for (const auto& [key, value] : document.at("strings").asObject())
            if (value.kind() == Json::Kind::String)
                table[key] = value.asString();
        translationTable = std::move(table);
        currentLanguage = code;
    }
    catch (const std::exception&)
    {
        // Any exception from parsing or from at("strings") leaves English in place.
        translationTable.clear();
        currentLanguage = "en";
    }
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
            // A document that lacks "code" reads as "", which never matches a listed name; the one
            // named "template" is never offered.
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
