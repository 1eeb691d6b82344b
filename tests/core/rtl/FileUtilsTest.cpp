#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/rtl/FileUtils.h"
#include "core/rtl/TextUtils.h"
#include "core/rtl/UserFolders.h"
#include "support/TempFolder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void Touch(const std::string& name, const std::string& text = "x") { std::ofstream(FRoot / name) << text; }
    std::string Root() const { return FRoot.string(); }

    fixtures::TempFolder tempFolder{"files"};
    fs::path FRoot = tempFolder.path;
};

TEST_F(FileUtilsTest, ListFilesSortsIgnoringCaseAndSkipsFolders)
{
    for (const char* name : {"b.asvf", "A.ASVF", "c.txt", "_z.asvf", "a.asvf", "noext"}) {
        Touch(name);
    }
    fs::create_directories(FRoot / "dir.asvf");
    std::vector<std::string> list{"kept"};
    ListFiles(Root(), "*.asvf", list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "A.ASVF", "a.asvf", "b.asvf", "_z.asvf"}));

    list.clear();
    ListFiles(Root() + "/", "*.*", list);
    EXPECT_EQ(list.size(), 6u) << "*.* also matches names without a dot";

    list.clear();
    ListFiles(Root() + "/missing", "*", list);
    EXPECT_TRUE(list.empty());
}

TEST_F(FileUtilsTest, ListSubFolders)
{
    for (const char* name : {"zeta", "Alpha", "beta"}) {
        fs::create_directories(FRoot / name / "inner");
    }
    Touch("file");
    std::vector<std::string> list;
    ListSubFolders(Root(), list);
    EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "zeta"}));
}

TEST(FileUtils, MasksAndNames)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    const Case cases[] = {{"save01.dat", "save??.dat", true},
                          {"save1.dat", "save??.dat", false},
                          {"X.ASVF", "*.asvf", true},
                          {"a.asvf.bak", "*.asvf", false},
                          {"abc", "a*b*c", true},
                          {"abxc", "a*b*d", false},
                          {"", "*", true},
                          {"lang_en.txt", "lang_*.txt", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a/"), "a/");
    EXPECT_EQ(ExtractFileName("DATA/graphics/Map.asvf"), "Map.asvf");
    EXPECT_EQ(ExtractFilePath("DATA/graphics/Map.asvf"), "DATA/graphics/");
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_TRUE(SameText("Hello", "hELLO"));
    EXPECT_EQ(Trim("  x y \t\r\n"), "x y");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeOrNothing)
{
    const std::string target = Root() + "/settings.dat";
    Touch("settings.dat", "old");
    const std::uint8_t fresh[] = {'n', 'e', 'w', '!'};
    AtomicWriteFile(target, fresh);
    TMemoryStream check;
    check.LoadFromFile(target);
    EXPECT_EQ(check.Size(), 4);

    // A writer that fails midway leaves the old file and no temporary behind.
    EXPECT_THROW(AtomicWriteFile(target,
                                 [](TStream& s) {
                                     s.WriteInt32(1);
                                     throw EStreamError("disk full");
                                 }),
                 EStreamError);
    check.LoadFromFile(target);
    EXPECT_EQ(check.Size(), 4);
    std::vector<std::string> files;
    ListFiles(Root(), "*", files);
    EXPECT_EQ(files, std::vector<std::string>{"settings.dat"});

    EXPECT_THROW(AtomicWriteFile(Root() + "/missing/x.dat", fresh), EStreamError);
    EXPECT_TRUE(ForceDirectories(Root() + "/a/b/c"));
    EXPECT_TRUE(DirectoryExists(Root() + "/a/b"));
    EXPECT_TRUE(FileExists(target));
    EXPECT_FALSE(FileExists(Root() + "/a"));
}

TEST(UserFolders, FromTheEnvironment)
{
    const std::string saved = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", "/srv/data/", 1);
    EXPECT_EQ(GetUserDataFolder(), "/srv/data/Quorvane/");
    ::setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        EXPECT_EQ(GetUserDataFolder(), std::string(home) + "/.local/share/Quorvane/");
    }
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
} // namespace quorvane
