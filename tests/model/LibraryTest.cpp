/*
 * Tests the library that holds document texts by category and name: adding and replacing, listing
 * names in byte order, loading the built-in table, and scanning a user folder whose files overlay
 * what is already held. The UserFolder fixture gives each test an empty folder of its own under
 * the temp directory and removes it afterwards; its write helper makes parent folders and writes
 * the bytes as given. The scan tests check which files become documents, that a later scan only
 * adds or replaces, that a missing or file root throws nothing, and that an unreadable file stops
 * the scan with a message naming its path.
 */
#include "model/BuiltinDocuments.h"
#include "model/Library.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using rv::test::expectThrow;

// A fresh user folder under the temp directory, removed again at the end.
class UserFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name in the folder's name keep concurrent runs and different
        // tests from sharing a folder.
        root = fs::temp_directory_path()
               / ("tembrio-library-" + std::to_string(::getpid()) + "-"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears anything left by an earlier run that never reached TearDown.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const fs::path& relative, const std::string& text)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    fs::path root;
};

TEST(Library, AddFindAndListKeepByteOrder)
{
    // Categories and names compare byte by byte: upper case sorts before lower case.
    rv::Library library;
    library.add("styles", "zeta", "{}");
    library.add("styles", "alpha", "{\"a\":1}");
    library.add("styles", "Beta", "[]");
    // A second add of "alpha" replaces the first text, so the list keeps three names and find
    // gives {"a":2}.
    library.add("styles", "alpha", "{\"a\":2}");

    EXPECT_EQ(library.list("styles"), (std::vector<std::string>{"Beta", "alpha", "zeta"}));
    EXPECT_EQ(library.find("styles", "alpha"), "{\"a\":2}");
    EXPECT_FALSE(library.find("styles", "missing"));
    EXPECT_FALSE(library.find("nothing", "alpha"));
    EXPECT_TRUE(library.list("nothing").empty());
}

TEST(Library, BuiltinTableIsSortedByCategoryThenName)
{
    const auto documents = rv::builtinDocuments();
    for (std::size_t i = 1; i < documents.size(); ++i)
    {
        // The '\0' separator sorts below every other byte, so category "a" with name "z" still
        // comes before category "ab".
        const auto previous = std::string(documents[i - 1].category) + '\0' + documents[i - 1].name;
        const auto current = std::string(documents[i].category) + '\0' + documents[i].name;
        EXPECT_LT(previous, current);
    }
    rv::Library library;
    rv::addBuiltinDocuments(library);
    for (const auto& document : documents)
        EXPECT_EQ(library.find(document.category, document.name)->size(), document.length);
}

TEST_F(UserFolder, ScanFollowsTheFolderRules)
{
    rv::Library library;
    library.add("styles", "house", "builtin house");
    library.add("styles", "metal_double_kick", "builtin");

    write("styles/house.json", "user house");
    write("styles/my_beat.json", "\xEF\xBB\xBFmine");
    write("styles/Upper.json", "upper");
    write("styles/x.JSON", "not a document");
    write("styles/.json", "no name");
    write("styles/a.b.json", "dotted");
    write("styles/nested/inner.json", "not entered");
    write("Styles/house.json", "own category");
    write("favorites.json", "root file");
    write("motifs/x.motif.json", "motif");

    // Existing documents such as metal_double_kick stay unless a file of the same category and
    // name replaces them.
    library.scan(root);

    EXPECT_EQ(library.find("styles", "house"), "user house");
    EXPECT_EQ(library.find("styles", "my_beat"), "\xEF\xBB\xBFmine");
    // Only names ending in lower-case ".json" with something before it count, so x.JSON and .json
    // are skipped, while a.b.json keeps the name "a.b".
    EXPECT_EQ(library.list("styles"),
              (std::vector<std::string>{"Upper", "a.b", "house", "metal_double_kick", "my_beat"}));
    EXPECT_EQ(library.find("Styles", "house"), "own category");
    // Only the final ".json" is cut, leaving the name "x.motif".
    EXPECT_EQ(library.find("motifs", "x.motif"), "motif");
    EXPECT_TRUE(library.list("nested").empty());
    // Files directly in the root and folders nested inside a category are not read.
    EXPECT_FALSE(library.find("", "favorites"));

    // A second scan adds and replaces, never removes.
    fs::remove(root / "styles/my_beat.json");
    write("styles/house.json", "changed");
    library.scan(root);
    EXPECT_EQ(library.find("styles", "my_beat"), "\xEF\xBB\xBFmine");
    EXPECT_EQ(library.find("styles", "house"), "changed");
}

TEST_F(UserFolder, MissingRootOrFileRootIsNoError)
{
    rv::Library library;
    EXPECT_NO_THROW(library.scan(root / "does-not-exist"));
    write("plain.json", "x");
    EXPECT_NO_THROW(library.scan(root / "plain.json"));
    EXPECT_TRUE(library.list("styles").empty());
}

TEST_F(UserFolder, UnreadableFileStopsTheScanKeepingEarlierDocuments)
{
    // Root reads every file, so the scan runs in a child that gives up root first.
    write("b/locked.json", "secret");
    // Root and b get every permission so that only locked.json refuses reading.
    fs::permissions(root, fs::perms::all);
    fs::permissions(root / "b", fs::perms::all);
    fs::permissions(root / "b/locked.json", fs::perms::none);
    const auto locked = (root / "b/locked.json").string();

    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                std::_Exit(3);
            rv::Library library;
            library.add("b", "earlier", "kept");
            std::string message;
            try
            {
                // The scan must throw, keep the document added before it, and add nothing for
                // locked.json.
                library.scan(root);
            }
            catch (const std::runtime_error& error)
            {
                message = error.what();
            }
            const bool ok = message == "cannot read " + locked && library.find("b", "earlier") == "kept"
                            && !library.find("b", "locked");
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The locked file gets its owner's permissions back before TearDown removes the folder.
    fs::permissions(root / "b/locked.json", fs::perms::owner_all);
}

TEST(Library, ReadTextFileKeepsBytesAndNamesMissingPath)
{
    const auto path = fs::temp_directory_path() / ("tembrio-read-" + std::to_string(::getpid()));
    // The "\r\n" and a lone 0xEF byte are written in binary and must read back unchanged.
    std::ofstream(path, std::ios::binary) << "a\r\nb\xEF";
    EXPECT_EQ(rv::readTextFile(path), "a\r\nb\xEF");
    fs::remove(path);
    // Once the file is gone, reading throws runtime_error with "cannot read " followed by the
    // path.
    expectThrow<std::runtime_error>([&] { rv::readTextFile(path); }, "cannot read " + path.string());
}

} // namespace
