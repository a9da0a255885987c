// The session, the player and the processor must build and run without the
// interface: a plug-in state restored in a host with no editor open must not
// pull in views or their state. Only the texts they report (translation and
// display names) and, for creating the editor, the processor's source may
// reach into ui/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(SessionIncludes, OnlyTextsAndTheEditorReachTheInterface)
{
    const std::filesystem::path folder = std::filesystem::path(RV_SOURCE_DIR) / "session";
    const std::regex include(R"(^\s*#\s*include\s*["<](ui/[^">]+)[">])");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const auto name = entry.path().filename().string();
        if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
        {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const auto header = match[1].str();
            const bool text = header == "ui/shell/Translation.h" || header == "ui/shell/DisplayNames.h";
            const bool editor = name == "Processor.cpp" && std::regex_match(header, std::regex(R"(ui/shell/\w*Editor\.h)"));
            EXPECT_TRUE(text || editor) << name << " includes " << header;
        }
    }
    EXPECT_GT(files, 0) << folder;
}

} // namespace
