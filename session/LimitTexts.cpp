/*
 * Turns a failure into a translated sentence for the user, with digits grouped by the current
 * language's separator. failureText is the entry point: a LimitError goes to limitMessage, and any
 * other exception gives its own what() text. limitMessage formats the offending value and the
 * bound with countText and hands them, with the subject, to worded. worded picks the sentence by
 * the limit's kind, and by whether a document already read or a command about to make one is
 * meant. The language is looked up anew on each call, so numbers follow a language switch at once.
 */
#include "session/LimitTexts.h"

#include "text/Translation.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace rv {

namespace {

// The language's digit-group separator.
const char* groupSeparator()
{
    // Any language other than the three named below gets a comma.
    const std::string language = currentLanguage();
    if (language == "de" || language == "es")
        return ".";
    if (language == "fr")
        return "\xe2\x80\xaf"; // narrow no-break space
    return ",";
}

// The bound's text for a document read (document) or for a command about to
// make one. Every text takes the same values; each uses the ones it names.
juce::String worded(const LimitError& error, bool document, const juce::String& count, const juce::String& largest,
                    const juce::String& subject)
{
    // Both "name" and "meter" carry the subject: the sentence's placeholder decides whether it
    // reads as a section's name or as a meter.
    const std::initializer_list<std::pair<const char*, juce::String>> values{{"count", count},
                                                                             {"largest", largest},
                                                                             {"name", subject},
                                                                             {"meter", subject}};
    switch (error.kind)
    {
    case LimitKind::sections:
        return document ? trArgs("This song has {count} sections; Tembrio allows at most {largest}", values)
                        : trArgs("The song would have {count} sections; Tembrio allows at most {largest}", values);
    case LimitKind::sectionBars:
        return document ? trArgs("Section {name} has {count} bars; Tembrio allows at most {largest}", values)
                        : trArgs("Section {name} would have {count} bars; Tembrio allows at most {largest}", values);
    case LimitKind::frozenNotes:
        return document ? trArgs("This song has {count} frozen notes; Tembrio allows at most {largest}", values)
                        : trArgs("The song would have {count} frozen notes; Tembrio allows at most {largest}", values);
    case LimitKind::edits:
        return document ? trArgs("This song has {count} hand edits; Tembrio allows at most {largest}", values)
                        : trArgs("The song would have {count} hand edits; Tembrio allows at most {largest}", values);
    case LimitKind::name:
        return document
                   ? trArgs("A name is {count} bytes long; Tembrio allows names of at most {largest} bytes", values)
                   : trArgs("The name would be {count} bytes long; Tembrio allows names of at most {largest} bytes",
                            values);
    case LimitKind::laneName:
        return document ? trArgs("A drum lane's name is {count} bytes long; Tembrio allows lane names of at most "
                                 "{largest} bytes",
                                 values)
                        : trArgs("A drum lane's name would be {count} bytes long; Tembrio allows lane names of at "
                                 "most {largest} bytes",
                                 values);
    case LimitKind::lanes:
        return document ? trArgs("A motif has {count} drum lanes; Tembrio allows at most {largest}", values)
                        : trArgs("A motif would have {count} drum lanes; Tembrio allows at most {largest}", values);
    case LimitKind::furtherMotifs:
        return document
                   ? trArgs("This song has {count} motifs besides motif A; Tembrio allows at most {largest}", values)
                   : trArgs("The song would have {count} motifs besides motif A; Tembrio allows at most {largest}",
                            values);
    case LimitKind::stepsPerQuarter:
        return document
                   ? trArgs("The grid has {count} steps per quarter note; Tembrio allows at most {largest}", values)
                   : trArgs("The grid would have {count} steps per quarter note; Tembrio allows at most {largest}",
                            values);
    case LimitKind::beatsPerBar:
        return document ? trArgs("A bar of {meter} has {count} beats; Tembrio allows at most {largest}", values)
                        : trArgs("A bar of {meter} would have {count} beats; Tembrio allows at most {largest}", values);
    case LimitKind::renderSteps:
        return document
                   ? trArgs("This song is longer than Tembrio can play: more than {largest} steps of the grid", values)
                   : trArgs("The song would be longer than Tembrio can play: more than {largest} steps of the grid",
                            values);
    case LimitKind::renderNotes:
        return document ? trArgs("This song has more notes than Tembrio can play: more than {largest}", values)
                        : trArgs("The song would have more notes than Tembrio can play: more than {largest}", values);
    }
    // Reached only when kind holds a value none of the cases name; the error's own English text
    // then stands.
    return juce::String::fromUTF8(error.what());
}

} // namespace

juce::String countText(std::int64_t n)
{
    // The magnitude in unsigned arithmetic, where the smallest int64 has one too.
    const auto magnitude = static_cast<std::uint64_t>(n);
    // Negating in unsigned arithmetic gives the magnitude even for the smallest int64: 2^63 wraps
    // to itself, giving "9223372036854775808". For example, -1234567 yields the digits "1234567".
    const std::string digits = std::to_string(n < 0 ? std::uint64_t{0} - magnitude : magnitude);
    const juce::String separator = juce::String::fromUTF8(groupSeparator());
    juce::String text = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A separator goes before each digit that has a multiple of three digits after it. For
        // "1234567" (size 7) that is i = 1 and i = 4, giving "-1,234,567" in English or
        // "-1.234.567" in German. Three digits or fewer get none, and 0 gives "0".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text << separator;
        text << digits[i];
    }
    return text;
}

juce::String limitMessage(const LimitError& error, LimitContext context)
{
    const juce::String count = countText(error.value);
    const juce::String largest = countText(error.largest);
    // The subject is converted from UTF-8 by its byte count rather than by a terminator.
    const juce::String subject = juce::String::fromUTF8(error.subject.data(), static_cast<int>(error.subject.size()));
    // Only LimitContext::document selects the wording for a document already read; every other
    // context is worded as a command about to make one.
    return worded(error, context == LimitContext::document, count, largest, subject);
}

juce::String failureText(const std::exception& error, LimitContext context)
{
    // A LimitError, or a type derived from it, gets the worded sentence; anything else falls
    // through to what().
    if (const auto* limit = dynamic_cast<const LimitError*>(&error))
        return limitMessage(*limit, context);
    return juce::String::fromUTF8(error.what());
}

} // namespace rv
