#include "game/SaveGameFixture.h"

#include "core/DefinitionRecords.h"
#include "shell/MidGameScenario.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using SeasonTexts = fixtures::ProgramStateTest;

// Every text the game shows the player has been through the dictionary: a season of a busy game
// with the real English one leaves no "[KEY]" in a log line or a text window, whichever unit
// wrote it.
TEST_F(SeasonTexts, ASeasonOfTheMidGameShowsNoDictionaryKey)
{
    if (fixtures::kSanitized)
        GTEST_SKIP() << "two game years and a season take minutes under the sanitizers";
    fixtures::LinkBuiltContent();
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(BuildMidGameScenario(game, 7, error)) << error;
    ASSERT_EQ(TranslatedName("[GAME title]"), "Quorvane") << "the English dictionary is loaded";
    std::vector<std::string> lines = game.TakeLines();
    for (int day = 0; day < 92; ++day) {
        // A warning slows the game to normal speed, as it would for a player.
        GameState.gameSpeed = 20;
        ASSERT_TRUE(game.RunDay()) << "day " << day;
        for (std::string& line : game.TakeLines())
            lines.push_back(std::move(line));
    }
    const std::regex key(R"(\[[A-Z][^\[\]]*\])");
    std::size_t shown = 0;
    for (const std::string& line : lines) {
        if (!line.starts_with("log ") && !line.starts_with("text"))
            continue;
        ++shown;
        EXPECT_FALSE(std::regex_search(line, key)) << line;
    }
    EXPECT_GT(shown, 100u) << "the season wrote its log";
}

} // namespace
} // namespace quorvane
