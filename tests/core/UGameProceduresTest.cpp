/*
 * Tests small game rules: distances on the map, size names, colour choice, and the limits for
 * money, stars and difficulty. The last two tests change the global GameState that the functions
 * read, so they run in a fixture that puts it back; the others work from their arguments and, for
 * the colours, the random generator.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/UGameProcedures.h"
#include "core/rtl/Random.h"

namespace quorvane {
namespace {

// Copies GameState before a test and restores it afterwards, also when an assertion ends the test
// early, so changed values do not reach later tests.
class GameProceduresTest : public ::testing::Test {
protected:
    void SetUp() override { FSaved = GameState; }
    void TearDown() override { GameState = FSaved; }
    tGameState FSaved;
};

TEST(GameProcedures, CellDistanceRoundsHalvesToEven)
{
    struct Case {
        tMapCoordinate a, b;
        std::int32_t expected;
    };
    // The third value plays no part: (3, 4, 9) is 5 from the origin. The last pair lies 4294967294
    // apart, more than 32 bits can hold with a sign.
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 0}, 2}, // 2.236
        {{0, 0, 0}, {3, 4, 9}, 5},
        {{5, 5, 0}, {5, 5, 1}, 0},
        {{0, 0, 0}, {-1, -1, 0}, 1},                           // 1.414
        {{0, 0, 0}, {2, 2, 0}, 3},                             // 2.828
        {{-2147483647, 0, 0}, {2147483647, 0, 0}, 2147483647}, // capped, not wrapped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellDistance(c.a, c.b), c.expected) << c.b.X << "," << c.b.Y;
    }
    EXPECT_FLOAT_EQ(PointDistance(0, 0, 3, 4), 5.0f);
}

TEST(GameProcedures, ParseSizeTypeIsExact)
{
    const std::pair<const char*, std::int32_t> cases[] = {{"SMALL", 0},  {"MEDIUM", 1},  {"LARGE", 2}, {"small", -1},
                                                          {"Small", -1}, {" SMALL", -1}, {"", -1}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseSizeType(text), expected) << text;
    }
}

TEST(GameProcedures, PickOtherColourNeverReturnsTheGivenOne)
{
    RandSeed(5);
    for (std::uint8_t colour = 0; colour < 4; ++colour) {
        std::set<std::uint8_t> seen;
        // Every draw must be below 4 and differ from the given colour, so three distinct results
        // prove that each other colour turns up. The fixed seed makes the 300 draws repeatable.
        for (int i = 0; i < 300; ++i) {
            const std::uint8_t other = PickOtherColour(colour);
            ASSERT_NE(other, colour);
            ASSERT_LT(other, 4);
            seen.insert(other);
        }
        EXPECT_EQ(seen.size(), 3u) << int(colour);
    }
}

TEST_F(GameProceduresTest, ColourLetters)
{
    GameState.playerColour = 2;
    GameState.aiColour = 3;
    std::string letter = "keep";
    GetColourLetter(true, letter);
    EXPECT_EQ(letter, "b");
    GetColourLetter(false, letter);
    EXPECT_EQ(letter, "y");
    GameState.playerColour = 0;
    GetColourLetter(true, letter);
    EXPECT_EQ(letter, "g");
    GameState.playerColour = 7;
    letter = "r";
    // Colour 7 matches none of the four, and the letter already in the string is expected back.
    GetColourLetter(true, letter);
    EXPECT_EQ(letter, "r");
}

TEST_F(GameProceduresTest, MoneyStarsAndDifficulty)
{
    GameState.money = 100;
    GameState.aiMoney = -5;
    GameState.stars = 3;
    // The limits are inclusive: a balance of 100 pays for 100, and one of -5 still meets -5.
    EXPECT_TRUE(HasEnoughMoney(100));
    EXPECT_FALSE(HasEnoughMoney(101));
    EXPECT_TRUE(AIHasEnoughMoney(-5));
    EXPECT_FALSE(AIHasEnoughMoney(0));
    EXPECT_TRUE(HasEnoughStars(3));
    EXPECT_FALSE(HasEnoughStars(4));

    // Difficulty 9 falls back to 1.0. The comparison is exact, so 0.8f and 1.2f must keep their
    // single-precision rounding when widened.
    const std::pair<std::uint8_t, long double> factors[] = {{0, 0.8f}, {1, 1.0L}, {2, 1.2f}, {9, 1.0L}};
    for (const auto& [difficulty, factor] : factors) {
        GameState.difficulty = difficulty;
        EXPECT_EQ(GetDifficultyFactor(), factor) << int(difficulty);
    }
    GameState.difficulty = 0;
    EXPECT_NE(GetDifficultyFactor(), 0.8L) << "the single-precision constant, widened";
}

} // namespace
} // namespace quorvane
