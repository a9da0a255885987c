#include "ui/shell/TextCase.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace rv::ui {
namespace {

// The wide case mapping of C.UTF-8, whatever locale the process is in; the
// process's own mapping when that locale is missing.
juce::juce_wchar libraryUpper(juce::juce_wchar c)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const auto wide = static_cast<wint_t>(c);
    return static_cast<juce::juce_wchar>(utf8 != static_cast<locale_t>(nullptr) ? towupper_l(wide, utf8)
                                                                                 : std::towupper(wide));
}

juce::juce_wchar upperCodePoint(juce::juce_wchar c)
{
    if ((c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE))
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x153)
        return 0x152;
    return libraryUpper(c);
}

} // namespace

juce::String upperCase(const juce::String& text)
{
    juce::String result;
    result.preallocateBytes(text.getNumBytesAsUTF8() + 8);
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        result += juce::String::charToString(upperCodePoint(p.getAndAdvance()));
    return result;
}

} // namespace rv::ui
