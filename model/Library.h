#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rv {

// The store of named JSON documents: category -> name -> text. Built-in
// documents are added first; the user folder's files then add to and replace them.
// Holds texts, never parsed values. Message thread only.
class Library
{
public:
    void add(const std::string& category, const std::string& name, std::string text);
    std::optional<std::string> find(const std::string& category, const std::string& name) const;
    std::vector<std::string> list(const std::string& category) const;

    // Reads <root>/<category>/<name>.json into the store. A missing root is no
    // error; every other failure is raised and stops the scan, keeping what was added.
    void scan(const std::filesystem::path& root);

private:
    std::map<std::string, std::map<std::string, std::string>> documents;
};

// The whole file, bytes unchanged. Throws std::runtime_error "cannot read <path>".
std::string readTextFile(const std::filesystem::path& path);

} // namespace rv
