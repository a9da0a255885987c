/*
 * Places the user folder and the settings file, and builds a file from a given name only when it
 * lands directly inside its folder. It writes JSON or raw bytes through replaceFileContent. It
 * also words the translated messages for a failed write, a missing folder, a parser's reason and a
 * document of the wrong kind. An empty juce::File stands for "none" throughout: appDataFolder
 * passes it on to settingsFile, and safeChildFile and missingFolder return it when they have
 * nothing to give.
 */
#include "session/files/FileNames.h"

#include "session/files/FileWrite.h"
#include "text/Translation.h"

namespace rv {

juce::File appDataFolder()
{
    // When the system names no application-data folder, the user's own
    // ".config" under the home folder stands in; with no home folder either,
    // there is no user folder: only built-in documents, nothing saved.
    auto base = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    if (base == juce::File())
    {
        const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
        if (home == juce::File())
            return {};
        base = home.getChildFile(".config");
    }
    return base.getChildFile("Tembrio");
}

juce::File settingsFile()
{
    const auto folder = appDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile("Tembrio.settings");
}

juce::File safeChildFile(const juce::File& folder, const juce::String& name, const juce::String& suffix)
{
    juce::String legal = juce::File::createLegalFileName(name);
    if (legal.isEmpty())
        return {};
    // Only the first character is replaced: "~root" becomes "_root" and "..x" becomes "_.x".
    if (legal.startsWithChar('~') || legal.startsWithChar('.'))
        legal = "_" + legal.substring(1);
    // An empty folder is no folder: its child would be "/name".
    if (folder == juce::File())
        return {};
    const juce::File child = folder.getChildFile(legal + suffix);
    // A last check on the built path: a child that did not end up directly inside folder is
    // refused.
    return isDirectChild(folder, child) ? child : juce::File();
}

bool isDirectChild(const juce::File& folder, const juce::File& file)
{
    const juce::String path = folder.getFullPathName();
#if JUCE_WINDOWS
    // Absolute here means a drive letter followed by more, as in "C:\x".
    const bool absolute = path.length() > 2 && path[1] == ':';
#else
    // JUCE counts "~x" as absolute; a "~x" it could not expand is relative.
    const bool absolute = path.startsWithChar('/');
#endif
    // The separator on the prefix keeps "/a/bc" from passing as inside "/a/b". The length test
    // refuses a path that is only the folder followed by a separator.
    const juce::String prefix = path + juce::File::getSeparatorString();
    return absolute && file.getParentDirectory() == folder && file.getFullPathName().startsWith(prefix)
           && file.getFullPathName().length() > prefix.length();
}

bool writeJsonFile(const juce::File& file, const Json& document)
{
    const std::string text = document.dump(1);
    return replaceFileContent(file, text.data(), text.size());
}

bool writeFileBytes(const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    return replaceFileContent(file, bytes.data(), bytes.size());
}

juce::File withExtension(const juce::File& file, const juce::String& ext)
{
    if (file.getFileName().endsWith(ext))
        return file;
    return file.getSiblingFile(file.getFileNameWithoutExtension() + ext);
}

juce::String cannotWriteMessage(const juce::String& file)
{
    return trArgs("Cannot write {file}", {{"file", file}});
}

juce::File missingFolder(const juce::File& file)
{
    juce::File missing;
    // Climbs while a folder is missing, keeping the last one seen. For /u/a/b/f with /u present, b
    // and then a are seen, and a is returned. When the file's own folder exists, the loop never
    // runs and the result stays empty.
    for (auto folder = file.getParentDirectory(); !folder.exists(); folder = folder.getParentDirectory())
    {
        missing = folder;
        // The root itself is there or nothing is.
        if (folder.getParentDirectory() == folder)
            return {};
    }
    return missing;
}

juce::String missingFolderMessage(const juce::File& file)
{
    const juce::File folder = missingFolder(file);
    if (folder == juce::File())
        return {};
    return trArgs("Cannot write {file}: the folder {folder} does not exist",
                  {{"file", file.getFullPathName()}, {"folder", folder.getFullPathName()}});
}

const std::vector<const char*>& jsonErrorTexts()
{
    static const std::vector<const char*> texts{
        "invalid JSON: unexpected end",      "invalid JSON: nested too deeply",   "invalid JSON: expected a string",
        "invalid JSON: expected ':'",        "invalid JSON: expected ',' or '}'", "invalid JSON: expected ',' or ']'",
        "invalid JSON: unterminated string", "invalid JSON: unterminated escape", "invalid JSON: bad escape",
        "invalid JSON: short \\u escape",    "invalid JSON: bad \\u escape",      "invalid JSON: bad number",
        "invalid JSON: bad float",           "invalid JSON: trailing characters",
    };
    return texts;
}

juce::String readerDetail(const juce::String& detail)
{
    const std::string text = detail.toStdString();
    // Only an exact match is translated; a detail with anything added is returned as written.
    for (const char* reason : jsonErrorTexts())
        if (text == reason)
            return tr(reason);
    return detail;
}

juce::String documentKindName(const std::string& kind)
{
    if (kind == "project")
        return tr("project");
    if (kind == "motif")
        return tr("motif");
    // Any other kind, unknown ones included, is named structure.
    return tr("structure");
}

juce::String checkDocumentKind(const juce::File& file, const std::optional<std::string>& kind,
                               const std::string& expected)
{
    if (kind)
    {
        // The command follows the kind the file has, not the one expected; an unknown kind points
        // to loading a structure.
        const char* command = *kind == "project" ? "File › Open project"
                              : *kind == "motif" ? "File › Load motif"
                                                 : "File › Load structure";
        return trArgs("{file} is a {kind} file: open it with {command}.",
                      {{"file", file.getFileName()}, {"kind", documentKindName(*kind)}, {"command", tr(command)}});
    }
    return trArgs("{file} is not a {kind} file.", {{"file", file.getFileName()}, {"kind", documentKindName(expected)}});
}

} // namespace rv
