// Linked into every test of the JUCE-built code: before any test runs, the
// process gets a fresh, empty home folder with its own config and runtime
// folders, so the user folder, the settings file and the temp folder (and its
// playback.log) of a test never touch the real user's files. The folder is
// removed again when the process ends.
#include "IsolatedHome.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace rv::test {

void useHomeIn(const std::filesystem::path& root)
{
    const auto make = [&root](const char* name) {
        const auto folder = root / name;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        return folder.string();
    };
    setenv("HOME", make("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", make("home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", make("home/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", make("runtime").c_str(), 1);
    setenv("TEMBRIO_TEST_ROOT", root.c_str(), 1);
}

namespace {

struct IsolatedHome
{
    std::filesystem::path root;

    IsolatedHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tembrio-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        useHomeIn(root);
    }

    ~IsolatedHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

const IsolatedHome isolatedHome;

} // namespace

const std::filesystem::path& isolatedRoot()
{
    return isolatedHome.root;
}

} // namespace rv::test
