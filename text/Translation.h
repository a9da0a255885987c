#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rv {

class Library;

// Every visible text is written in the code as its English wording; that
// wording is the key of one process-wide table holding the texts of the
// language in force. English needs no table: an empty table shows every key.
//
// The table and the language code form one immutable snapshot, built aside and
// published in a single step. Any thread may translate while another changes
// the language (a host may construct a processor off the message thread while
// other instances show their editors): each call sees either the old language
// or the new one as a whole, never a table half built.

// One language as a whole: its code and its texts, English key to translated
// text, both UTF-8. Never changed once published.
struct TranslationTable
{
    std::string language = "en";
    std::map<std::string, std::string> texts;
};

// The translation table in force ("en" with no texts at start). The snapshot
// stays whole for as long as the caller holds it, whatever language is set
// meanwhile; the next call sees the new one.
std::shared_ptr<const TranslationTable> translationTable();

// The translation of the key when the table holds a non-empty one, else the
// key itself; UTF-8 either way.
juce::String tr(const std::string& englishKey);
juce::String tr(const char* englishKey);

// tr of the key, then, pair after pair, every "{name}" replaced by its value
// (case-sensitive). A placeholder without a pair stays as it is.
juce::String trArgs(const char* englishKey, std::initializer_list<std::pair<const char*, juce::String>> args);

// Makes code the language in force, reading the store's "i18n" document of
// that name. An unknown code or a broken document leaves English in force;
// nothing is reported.
void setLanguage(const Library& library, const std::string& code);

// The code of the language in force ("en" at start), as a copy.
std::string currentLanguage();

// The languages the user can choose, as (code, label): English first, then
// every "i18n" document whose "code" is its own name (never "template").
std::vector<std::pair<std::string, std::string>> listLanguages(const Library& library);

// Empties the table; the language code stays.
void clearTranslations();

} // namespace rv
