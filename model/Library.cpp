/*
 * Keeps JSON documents as texts in a two-level sorted map, by category and then by name. add
 * overwrites an existing name, so whichever text is added last for a category and name is the one
 * found. find returns a copy of the text or nothing, and list returns a category's names in sorted
 * order. scan reads each ".json" file one folder level below the root through readTextFile and
 * hands it to add.
 */
#include "model/Library.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rv {

void Library::add(const std::string& category, const std::string& name, std::string text)
{
    // operator[] creates the category on its first document; a repeated name replaces the earlier
    // text.
    documents[category][name] = std::move(text);
}

std::optional<std::string> Library::find(const std::string& category, const std::string& name) const
{
    const auto byCategory = documents.find(category);
    if (byCategory == documents.end())
        return std::nullopt;
    const auto byName = byCategory->second.find(name);
    if (byName == byCategory->second.end())
        return std::nullopt;
    return byName->second;
}

std::vector<std::string> Library::list(const std::string& category) const
{
    std::vector<std::string> names;
    // An unknown category gives an empty list, not an error.
    if (const auto byCategory = documents.find(category); byCategory != documents.end())
        for (const auto& entry : byCategory->second)
            names.push_back(entry.first);
    return names;
}

void Library::scan(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto rootStatus = fs::status(root, error);
    // Checked before the error code, so a missing root returns quietly instead of reaching the
    // throw.
    if (rootStatus.type() == fs::file_type::not_found)
        return;
    if (error)
        throw fs::filesystem_error("cannot query the user folder", root, error);
    // A root that exists but is a file is skipped without reading anything.
    if (!fs::is_directory(rootStatus))
        return;

    // The throwing iterator form: an unreadable folder raises and ends the scan.
    for (const auto& folder : fs::directory_iterator(root))
    {
        if (!folder.is_directory())
            continue;
        const auto category = folder.path().filename().string();
        for (const auto& entry : fs::directory_iterator(folder.path()))
        {
            // path::extension() already treats a leading dot as part of the stem,
            // so ".json" alone has no extension; the comparison is case-sensitive.
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            // The name is the file name without ".json": "kick.json" is stored as "kick".
            add(category, entry.path().stem().string(), readTextFile(entry.path()));
        }
    }
}

std::string readTextFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace rv
