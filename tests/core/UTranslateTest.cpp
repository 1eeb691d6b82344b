/*
 * Checks how a folder tree of text files becomes a list of languages and a dictionary. Each test
 * writes files byte by byte into a temporary root, lets Init collect the languages and the default
 * id, then lets LoadDictionary read the text files of one language. GetTR is the way out: it gives
 * the text for a bracketed key, or the key itself where there is none. The last test covers the
 * helpers that decide whether a language window is needed and what it offers.
 */
#include "core/UTranslate.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class TranslateTest : public ::testing::Test {
protected:
    // Creates the folders on the way and writes in binary mode, so that line ends and broken
    // sequences reach the reader unchanged.
    void Write(const fs::path& relative, const std::string& bytes)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    // A language folder with its main.txt.
    void Language(const std::string& folder, const std::string& name, const std::string& id,
                  const std::string& extraMainLines = "")
    {
        // The first line is the name shown, the second the id; dictionary lines start at the
        // third.
        Write(folder + "/main.txt", name + "\n" + id + "\n" + extraMainLines);
    }

    // Init must come first, because the index given to LoadDictionary counts in the list that Init
    // builds.
    TTranslate Loaded(int32_t index = 0)
    {
        TTranslate t(root);
        t.Init();
        t.LoadDictionary(index);
        return t;
    }

    fixtures::TempFolder tempFolder{"translate"};
    fs::path root = tempFolder.path;
};

TEST_F(TranslateTest, FindsLanguagesInSortedFolderOrderAndTheDefaultId)
{
    Language("zz", "Zed", "zz");
    Language("Beta", "Second", "beta");
    Language("alpha", "First", "alpha");
    // Without a second line there is no id, so this folder is left out, as is the one without
    // main.txt.
    Write("oneline/main.txt", "Only a name\n");
    fs::create_directories(root / "nomain");
    Write("defaultlang.txt", "beta\r\nignored\r\n");

    TTranslate t(root);
    t.Init();
    // Folders sort without regard to case: by byte value "Beta" would come before "alpha".
    EXPECT_EQ(t.LanguageList, (std::vector<std::string>{"First", "Second", "Zed"}));
    // DirList holds the ids from the second lines, not the folder names: "beta" stands here for
    // the folder "Beta".
    EXPECT_EQ(t.DirList, (std::vector<std::string>{"alpha", "beta", "zz"}));
    EXPECT_EQ(t.defaultLanguage, "beta");
    EXPECT_EQ(t.GetLangID("BETA"), 1);
    EXPECT_EQ(t.GetLangID("gamma"), -1);
    EXPECT_EQ(t.GetLangDir(2), "zz");
}

TEST_F(TranslateTest, DefaultLanguageIsEngWithoutAUsableDefaultFile)
{
    TTranslate t(root);
    t.Init();
    EXPECT_EQ(t.defaultLanguage, "eng");
    Write("defaultlang.txt", "");
    // A second Init on the same object reads the default file anew; an empty one counts like a
    // missing one.
    t.Init();
    EXPECT_EQ(t.defaultLanguage, "eng");
}

TEST_F(TranslateTest, DictionaryLineRules)
{
    Language("eng", "English", "eng",
             "[PLAIN] Hello there\n"
             "[NOBLANK]Hello\n"
             "[ONLYKEY]\n"
             "[KEYBLANK] \n"
             "[WIDE]\xC3\xA9t\xC3\xA9\n"
             "[QUOTES] it\xE2\x80\x99s Jo\xE2\x80\x99s \xE2\x80\x99third\xE2\x80\x99\n"
             "  [INDENTED] never a key\n"
             "[UNCLOSED never a key\n"
             "[REVERSENAMES] 1\n"
             "[NO INPUT] nothing\n"
             "[a] lower] case\n");
    // The key runs to the first closing bracket and the text starts two characters after it,
    // whatever the skipped character is: "[NOBLANK]Hello" gives "ello". Characters are counted,
    // not bytes, so the two-byte first letter of [WIDE] goes as a whole.
    const TTranslate t = Loaded();
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"[PLAIN]", "Hello there"},
        {"[NOBLANK]", "ello"},
        {"[ONLYKEY]", ""},
        {"[KEYBLANK]", ""},
        {"[WIDE]", "t\xC3\xA9"},
        {"[QUOTES]", "it's Jo's \xE2\x80\x99third\xE2\x80\x99"},
        {"[INDENTED]", "[INDENTED]"},
        {"[UNCLOSED never a key", "[UNCLOSED never a key"},
        {"[REVERSENAMES]", "[REVERSENAMES]"},
        {"[NO INPUT]", "[NO INPUT]"},
        {"[a]", "lower] case"},
        {"[A]", "[A]"},
        {"[GAME title]", "[GAME title]"},
    };
    // Keys are matched with their case, so "[A]" misses "[a]" and comes back as itself. In
    // [QUOTES] the first two curly apostrophes become plain and the later two stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(t.GetTR(c.key), c.text);
    }
    // main.txt's own two lines are no dictionary lines; the pairs above are all that is kept.
    EXPECT_EQ(t.Findex.size(), 7u);
    // Key and text sit at the same position in two parallel lists, which must therefore stay
    // equally long.
    EXPECT_EQ(t.Findex.size(), t.Flines.size());
}

TEST_F(TranslateTest, LaterFileAndLaterLineWin)
{
    Language("eng", "English", "eng", "[GAME title] from main\n");
    Write("eng/b.txt", "[GAME title] from b\n[ONCE] b\n");
    Write("eng/A.txt", "[GAME title] from a first\n[GAME title] from a second\n");
    Write("eng/c.dat", "[GAME title] not a dictionary\n");
    // A folder whose name ends in .txt must not be taken for a dictionary file.
    fs::create_directories(root / "eng/sub.txt");
    const TTranslate t = Loaded();
    // Listing order: A.txt, b.txt, main.txt.
    EXPECT_EQ(t.GetTR("[GAME title]"), "from main");
    EXPECT_EQ(t.GetTR("[ONCE]"), "b");
    // Duplicates are all kept, two from A.txt and one each from b.txt and main.txt; the lookup
    // settles on the last.
    EXPECT_EQ(std::count(t.Findex.begin(), t.Findex.end(), "[GAME title]"), 4);
}

TEST_F(TranslateTest, WithoutLanguagesEveryKeyShowsItself)
{
    TTranslate t(root / "missing");
    t.Init();
    t.LoadDictionary(0);
    // -1 stands for no language, and GetLangDir must accept it and give an empty string.
    EXPECT_EQ(t.selectedLanguage, -1);
    EXPECT_EQ(t.GetTR("[GAME title]"), "[GAME title]");
    EXPECT_EQ(t.GetLangDir(t.selectedLanguage), "");
}

TEST_F(TranslateTest, IndexOutOfRangeLoadsTheFirstLanguage)
{
    Language("deu", "Deutsch", "deu", "[GAME title] Titel\n");
    Language("eng", "English", "eng", "[GAME title] Title\n");
    // Two languages make 0 and 1 valid, so 2 is the first index past the end.
    for (int32_t index : {-1, 2, 100}) {
        const TTranslate t = Loaded(index);
        EXPECT_EQ(t.selectedLanguage, 0);
        EXPECT_EQ(t.GetTR("[GAME title]"), "Titel");
    }
    const TTranslate t = Loaded(1);
    EXPECT_EQ(t.GetTR("[GAME title]"), "Title");
}

TEST_F(TranslateTest, ReadsTheFolderMainTxtWasFoundInWhateverTheId)
{
    Write("outside/evil.txt", "[GAME title] escaped\n");
    Language("eng", "English", "../outside", "[GAME title] inside\n");
    const TTranslate t = Loaded();
    // The id is kept as written, but the files are read from the folder that held main.txt, so the
    // text outside stays unread.
    EXPECT_EQ(t.DirList.front(), "../outside");
    EXPECT_EQ(t.GetTR("[GAME title]"), "inside");
}

TEST_F(TranslateTest, FileEncodingsAndHostileBytes)
{
    // Mixes a UTF-8 mark with CRLF, a lone CR and a last line without an end. The mark must not
    // become part of the language name.
    Write("eng/main.txt", "\xEF\xBB\xBF"
                          "English\r\neng\r[CR] one\r\n[CRLF] two");
    // UTF-16 LE with its mark: "[U16] \u00e9\u2019" and a lone surrogate.
    const std::u16string u16 = u"[U16] \u00e9\u2019\xD800x\n";
    std::string bytes = "\xFF\xFE";
    // Writes the low byte of each unit first, to match the mark FF FE.
    for (char16_t c : u16) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    Write("eng/utf16.txt", bytes);
    const char garbage[] = "\0\xFF[\0]\x80\n[BROKEN]\xC3\n[Z]\xE2\x82";
    // The length is passed because the array holds zero bytes that would end a plain C string; the
    // -1 drops the closing zero.
    Write("eng/garbage.txt", std::string(garbage, sizeof garbage - 1));
    const TTranslate t = Loaded();
    EXPECT_EQ(t.LanguageList.front(), "English");
    EXPECT_EQ(t.GetTR("[CR]"), "one");
    EXPECT_EQ(t.GetTR("[CRLF]"), "two");
    // The lone surrogate comes out as U+FFFD, the bytes EF BF BD, and the text after it survives.
    EXPECT_EQ(t.GetTR("[U16]"), "\xC3\xA9'\xEF\xBF\xBDx");
    EXPECT_EQ(t.GetTR("[BROKEN]"), "");
    EXPECT_EQ(t.GetTR("[Z]"), "");
}

TEST_F(TranslateTest, AFileTooLargeForTextIsPassedOverUnread)
{
    Language("eng", "English", "eng");
    Write("eng/words.txt", "[KEPT] yes\n");
    // Growing the file keeps this line at its start, so even a partial read would show up as a
    // translated [LOST].
    Write("eng/huge.txt", "[LOST] no\n");
    // Sparse: sixteen gigabytes that take no room on the disk.
    fs::resize_file(root / "eng" / "huge.txt", 16ull << 30);
    const TTranslate t = Loaded();
    EXPECT_EQ(t.GetTR("[KEPT]"), "yes");
    EXPECT_EQ(t.GetTR("[LOST]"), "[LOST]");
    EXPECT_TRUE(LoadTextLines(root / "eng" / "huge.txt").empty());
}

TEST_F(TranslateTest, LanguageWindowChoices)
{
    Language("deu", "Deutsch", "deu");
    TTranslate t(root);
    t.Init();
    // With a single language there is nothing to choose.
    EXPECT_FALSE(LanguageWindowNeeded(t, ""));
    EXPECT_EQ(LanguageWindowDefault(t), 0);

    Language("eng", "English", "eng");
    Language("eng2", "English again", "eng");
    Language("long", "Long", "abcdefghijklmnopqrstuvwxyz");
    // Init must replace the lists, not add to them, or the indexes expected below would shift.
    t.Init();
    EXPECT_TRUE(LanguageWindowNeeded(t, ""));
    // A stored id that belongs to a listed language makes the window unnecessary.
    EXPECT_FALSE(LanguageWindowNeeded(t, "deu"));
    EXPECT_EQ(LanguageWindowDefault(t), 2); // the last entry whose id is the default "eng"
    // The id of 26 letters is cut to 20; index 4 is past the four entries and gives an empty
    // choice.
    EXPECT_EQ(LanguageWindowChoice(t, 3), "abcdefghijklmnopqrst");
    EXPECT_EQ(LanguageWindowChoice(t, 4), "");

    TTranslate none(root / "missing");
    none.Init();
    EXPECT_EQ(LanguageWindowDefault(none), -1);
}

} // namespace
} // namespace quorvane
