/*
 * Checks the English texts that lie under the build folder's DATA/text. The test first looks at
 * the languages found by Init, then turns the folder name "eng" into an id, loads that dictionary
 * and walks its keys. Findex holds the keys and Flines the texts at the same positions, so one
 * index names a pair in both.
 */
#include "core/UTranslate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvane {
namespace {

// The English dictionary the build put beside the game.
TEST(LanguagePack, EnglishIsTheOnlyAndDefaultLanguage)
{
    TTranslate t(std::string(QV_BUILD_DIR) + "/DATA/text");
    t.Init();
    EXPECT_EQ(t.defaultLanguage, "eng");
    ASSERT_EQ(t.DirList, std::vector<std::string>{"eng"});
    EXPECT_EQ(t.LanguageList.front(), "English");
    EXPECT_FALSE(LanguageWindowNeeded(t, ""));

    t.LoadDictionary(t.GetLangID("eng"));
    EXPECT_EQ(t.GetTR("[GAME title]"), "Quorvane");
    // A key given twice would let the file order decide silently which text shows.
    std::set<std::string> seen;
    // The second value that insert returns is false for a key already in the set, so a duplicate
    // fails at its second appearance and is named in the message.
    for (const std::string& key : t.Findex)
        EXPECT_TRUE(seen.insert(key).second) << key << " is defined twice";
    // Flines is read without a bounds check at the positions of Findex, so it must be at least as
    // long as the key list.
    for (std::size_t i = 0; i < t.Findex.size(); ++i)
        EXPECT_FALSE(t.Flines[i].empty()) << t.Findex[i] << " has no text";
    // Texts that a number or a name follows at once.
    for (const char* key : {"[VEHICLES IN GARAGE]",
                            "[VEHICLES ON THE ROAD]",
                            "[VEHICLE NO FREE STORAGE SPACE]",
                            "[THERE IS NO FREE SPACE IN STORAGE FOR PRODUCT]",
                            "[COST]",
                            "[LOG TEXT ANIMAL BUY]",
                            "[LOG TEXT BUY BUILDING]",
                            "[LOG TEXT BUY VEHICLE]",
                            "[LOG TEXT SELL VEHICLE]",
                            "[INCOME]",
                            "[GUI TERRITORY SCREEN BUTTON FERTILIZATION DISABLED]",
                            "[GUI TERRITORY SCREEN PBAR WATER]",
                            "[GUI TERRITORY DAYS LEFT]",
                            "[GUI TERRITORY PLANTED CROP]",
                            "[GUI PANEL INFO FODDER LEVEL]",
                            "[GUI PANEL INFO ANIMALS IN PEN MAX/AVAILABLE]",
                            "[GUI PANEL INFO ANIMALS DAYS LEFT TO NEXT STATE]",
                            "[BUILDING HINT QUALITY:]",
                            "[GUI FARMERS CENTER HINT ESTIMATED YIELD PERCENT]",
                            "[GUI FARMERS CENTER HINT ESTIMATED QUALITY PERCENT]"})
        EXPECT_TRUE(t.GetTR(key).ends_with(": ")) << key;
}

} // namespace
} // namespace quorvane
