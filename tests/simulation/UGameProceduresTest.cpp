/*
 * Pins down the rules for money, stars, the bank loan, temperature units, soil classes, unit
 * costs, popup counters and language keys. Most tests set the global GameState directly, call one
 * free function, then read back the state, the statistics or the achievement list. That state is
 * shared, so loops reseed it on each pass, and the temperature test puts back the settings it
 * changes. Tests that need sound files or GUI objects build them first and tear them down in a
 * fixed order.
 */
#include "simulation/UGameProcedures.h"

#include "core/UTranslate.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeLabel.h"
#include "gui/GuiFixture.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/text/Utf16.h"
#include "support/AudioFixtures.h"
#include "simulation/GameView.h"
#include "simulation/SimulationFixture.h"
#include "simulation/UContracts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qp = quorvane::platform;

namespace quorvane {
namespace {

using Money = fixtures::SimulationTest;

// The return value says whether the money covered the amount, not whether a booking happened. A
// forced 101 from 100 returns false yet leaves -1 and books 101.
TEST_F(Money, PaymentsAreRefusedWithoutCoverUnlessForcedAndEveryBookingReportsTheMoney)
{
    ResetContractsForNewGame();
    // The money achievements hold the money of the last booking; a sentinel shows none came.
    const auto moneyProgress = [] { return AchievementList->GetItem(actMoney * 3)->properties.rewardData; };
    // Held by reference, so the check after the loop sees the count as the calls left it.
    const int& refreshes = view.hudRefreshes;

    struct Case {
        std::int32_t amount;
        bool force;
        bool result;
        std::int32_t money;
        long double expense;
    };
    // Paying exactly what is there is still covered: 100 from 100 leaves 0 and succeeds, while 101
    // unforced leaves the 100 untouched.
    for (const Case& c :
         {Case{100, false, true, 0, 100}, Case{101, false, false, 100, 0}, Case{101, true, false, -1, 101}}) {
        SCOPED_TRACE(c.amount);
        Statistics->Clear();
        // The setter takes the achievement kind, while the reader above indexes the list at three
        // times the kind. Both must reach the same item or the sentinel proves nothing.
        AchievementList->SetRewardData(actMoney, -7);
        GameState.money = 100;
        EXPECT_EQ(ChangeMoney(c.amount, 0, 8, c.force), c.result);
        EXPECT_EQ(GameState.money, c.money);
        EXPECT_EQ(Statistics->GetFromExpenseList(8, 0), c.expense);
        // Row 0 carries the total beside the category's own row, so a single booking shows the
        // same amount in both.
        EXPECT_EQ(Statistics->GetFromExpenseList(0, 0), c.expense);
        // A refusal books nothing and reports nothing; a forced one is a booking.
        EXPECT_EQ(moneyProgress(), c.expense > 0 ? c.money : -7);
    }
    // Two of the three calls booked something, the exact payment and the forced one. The refusal
    // does not refresh the display.
    EXPECT_EQ(refreshes, 2);

    GameState.money = 0;
    EXPECT_TRUE(ChangeMoney(250, 1, 3, false));
    EXPECT_EQ(GameState.money, 250);
    EXPECT_EQ(Statistics->GetFromIncomeList(3, 0), 250);
    EXPECT_EQ(Statistics->GetFromIncomeList(0, 0), 250);
    EXPECT_EQ(moneyProgress(), 250);
}

// Unlike the player's money, this balance stops at zero: 1500 from 1000 returns false and leaves
// 0, not -500. Paying exactly 700 from 700 still counts as affordable.
TEST_F(Money, TheComputerFarmerPaysWhatItCannotAffordAndIsLeftWithNothing)
{
    GameState.aiMoney = 1000;
    EXPECT_FALSE(ChangeAIMoney(1500, 0));
    EXPECT_EQ(GameState.aiMoney, 0);
    EXPECT_TRUE(ChangeAIMoney(700, 1));
    EXPECT_TRUE(ChangeAIMoney(700, 0));
    EXPECT_EQ(GameState.aiMoney, 0);
    // The computer farmer's payments stay out of the expense total.
    EXPECT_EQ(Statistics->GetFromExpenseList(0, 0), 0);
}

// Gives the star tests a private working directory with generated sounds, because the sounds are
// looked up relative to the current directory. The old directory is remembered before the switch
// so that teardown can return to it.
class Stars : public fixtures::SimulationTest {
protected:
    void SetUp() override
    {
        SimulationTest::SetUp();
        GameSettings.soundVolume = 100;
        old = std::filesystem::current_path();
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        dir = std::filesystem::temp_directory_path() / ("qv-stars-" + std::to_string(::getpid()));
        quorvane::fixtures::WriteRampSound(dir / "DATA/sound/general/star_spent.wav", 4410);
        quorvane::fixtures::WriteRampSound(dir / "DATA/sound/general/star_got.wav", 4410);
        std::filesystem::current_path(dir);
        qp::AudioUseManualClock(true);
        // A fatal failure here skips the test body, but TearDown still runs and undoes the
        // directory change.
        ASSERT_TRUE(qp::BASS_Init(-1, 44100, 0, nullptr, nullptr));
    }
    void TearDown() override
    {
        qp::AudioShutdown();
        StarsSoundChannel = 0;
        // Leaving the directory comes before deleting it, so the process is not left standing in a
        // path that no longer exists.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
        SimulationTest::TearDown();
    }
    // Returns the bare file name behind the current star channel, or an empty string while the
    // channel is 0. It also checks the volume on the way.
    static std::string Playing()
    {
        const uint32_t h = StarsSoundChannel.load();
        if (h == 0)
            return "";
        qp::TChannelInfo info;
        qp::BASS_ChannelGetInfo(h, &info);
        // Starts outside the valid range, so a query that fills in nothing fails the check below.
        float volume = -1;
        qp::BASS_ChannelGetAttribute(h, qp::kAttribVolume, &volume);
        // A sound setting of 100 gives a channel volume of one half. The check is non-fatal
        // because a fatal one cannot be used in a function that returns a value.
        EXPECT_FLOAT_EQ(volume, 0.5f);
        return std::filesystem::path(qp::Utf16ToUtf8(info.filename)).filename().string();
    }
    std::filesystem::path dir, old;
};

TEST_F(Stars, SpendingWhatThereIsPlaysTheSpentSoundAndMoreChangesNothing)
{
    GameState.stars = 5;
    EXPECT_FALSE(ChangeStars(6, 0));
    EXPECT_EQ(GameState.stars, 5);
    // The refusal has to be tested first: the channel is still 0 here, so an empty name proves
    // that no sound was started.
    EXPECT_EQ(Playing(), "");

    EXPECT_TRUE(ChangeStars(5, 0));
    EXPECT_EQ(GameState.stars, 0);
    EXPECT_EQ(Playing(), "star_spent.wav");

    EXPECT_TRUE(ChangeStars(3, 1));
    EXPECT_EQ(GameState.stars, 3);
    EXPECT_EQ(Playing(), "star_got.wav");
    // Stars are not money: nothing reaches the statistics.
    EXPECT_EQ(Statistics->GetFromIncomeList(0, 0), 0);
}

class Bank : public fixtures::SimulationTest {
protected:
    // Writes the loan straight into the state as one year of twelve equal instalments. With an
    // instalment of 100 the total is 1200, the same as the amount borrowed. The count of months
    // paid is left as it was.
    void TakeLoan(TDateTime start, std::int32_t instalment)
    {
        GameState.loanTaken = true;
        GameState.loanStartDate = start;
        GameState.loanYears = 1;
        GameState.loanInstalment = instalment;
        GameState.loanAmount = 1200;
        GameState.loanTotalToRepay = 12 * instalment;
    }
};

TEST_F(Bank, AOneYearLoanFromTheLastOfJanuaryPaysAtEveryMonthsEndAndResetsAfterTheTwelfth)
{
    TakeLoan(EncodeDate(2015, 1, 31), 100);
    GameState.money = 5000;
    std::vector<std::string> paid;
    // Runs past the twelfth payment to 1 March 2016, so a wrong thirteenth at the end of February
    // would show up in the list.
    for (TDateTime day = EncodeDate(2015, 1, 31); day <= EncodeDate(2016, 3, 1); day += 1) {
        // The added 0.75 sets the clock to 18:00, so the due day must be recognised whatever the
        // time of day.
        GameState.gameDate = day + 0.75;
        const std::int32_t before = GameState.money;
        ASSERT_TRUE(PayBankInstalment());
        if (GameState.money != before)
            paid.push_back(FormatDateTime("yyyy-mm-dd", day));
    }
    // The start day itself is free. A due day of 31 falls back to the last day of shorter months
    // and returns to 31 afterwards: 28 February, then 31 March.
    EXPECT_EQ(paid, (std::vector<std::string>{"2015-02-28", "2015-03-31", "2015-04-30", "2015-05-31", "2015-06-30",
                                              "2015-07-31", "2015-08-31", "2015-09-30", "2015-10-31", "2015-11-30",
                                              "2015-12-31", "2016-01-31"}));
    EXPECT_EQ(GameState.money, 5000 - 1200);
    EXPECT_FALSE(GameState.loanTaken);
    // A repaid loan goes back to the default offer of 10000, not to zero.
    EXPECT_EQ(GameState.loanAmount, 10000);
    EXPECT_EQ(GameState.loanInstalment, 0);
    EXPECT_EQ(GameState.loanMonthsPaid, 0);
    EXPECT_EQ(GameState.loanYears, 1);
}

TEST_F(Bank, MoneyBelowWhatIsDueEndsTheGame)
{
    struct Case {
        TDateTime today;
        std::int32_t money;
    };
    // The instalment day with too little money, and an ordinary day in debt.
    for (const Case& c : {Case{EncodeDate(2015, 2, 28), 99}, Case{EncodeDate(2015, 2, 10), -1}}) {
        // Both cases start from a fresh loan with the ended flag cleared, so the second cannot
        // pass on what the first left behind.
        TakeLoan(EncodeDate(2015, 1, 31), 100);
        GameState.gameEnded = false;
        GameState.money = c.money;
        GameState.gameDate = c.today;
        EXPECT_FALSE(PayBankInstalment());
        EXPECT_EQ(GameState.money, 0);
        EXPECT_TRUE(GameState.gameEnded);
    }
    // Without a loan the debt is not the bank's business.
    GameState = tGameState{};
    GameState.money = -1;
    EXPECT_TRUE(PayBankInstalment());
    EXPECT_FALSE(GameState.gameEnded);
}

TEST_F(Bank, TheLoanResetClearsTheEndedGameToo)
{
    TakeLoan(EncodeDate(2015, 1, 31), 100);
    GameState.loanMonthsPaid = 3;
    GameState.loanInterest = 3.5;
    GameState.gameEnded = true;
    ResetBankLoan();
    EXPECT_EQ(GameState.loanAmount, 10000);
    EXPECT_EQ(GameState.loanTotalToRepay, 0);
    EXPECT_EQ(GameState.loanStartDate, 0);
    EXPECT_EQ(GameState.loanInterest, 0);
    EXPECT_FALSE(GameState.loanTaken);
    EXPECT_FALSE(GameState.gameEnded);
}

// Unit 1 is Celsius and 2 is Fahrenheit. As a target, 0 means the unit in the settings, and a
// setting of 0 or 9 falls back to Celsius: 212 Fahrenheit becomes 100.
TEST(Temperature, ConvertsBetweenCelsiusAndFahrenheitAndNeverLoopsOnAnUnknownSetting)
{
    const tGameSettings saved = GameSettings;
    struct Case {
        std::uint8_t setting, from, to;
        double value, expected;
    };
    for (const Case& c : {Case{1, 1, 2, 20, 68}, Case{1, 2, 1, 212, 100}, Case{2, 1, 0, 0, 32}, Case{1, 2, 2, 7, 7},
                          Case{1, 2, 0, 50, 10}, Case{0, 1, 0, 5, 5}, Case{9, 2, 0, 212, 100}}) {
        SCOPED_TRACE(::testing::Message() << int(c.setting) << " " << int(c.from) << "->" << int(c.to));
        GameSettings.temperatureUnit = c.setting;
        EXPECT_NEAR(ConvertTemperature(c.from, c.to, c.value), c.expected, 1e-9);
    }
    GameSettings.temperatureUnit = 1;
    // Zero stands for the setting only as a target. As a source it is unknown, like 3, and gives
    // infinity.
    EXPECT_EQ(ConvertTemperature(0, 1, 5), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ConvertTemperature(3, 2, 5), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ConvertTemperatureRounded(21, 1, 2), 70); // 69.8
    EXPECT_EQ(ConvertTemperatureRounded(-40, 2, 1), -40);
    // A value that cannot be converted comes back as it was instead of an undefined rounding.
    EXPECT_EQ(ConvertTemperatureRounded(17, 5, 1), 17);
    GameSettings = saved;
}

TEST(SoilQuality, ClassesStepByTwentyAndANegativeValueReadsAsExcellent)
{
    struct Case {
        std::int32_t value;
        std::uint8_t soilClass;
    };
    // The class is the value divided by 20 and capped at 4, so 39 gives 1 and 100 gives 4 instead
    // of 5.
    for (const Case& c : {Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{39, 1}, Case{40, 2}, Case{60, 3}, Case{79, 3},
                          Case{80, 4}, Case{100, 4}, Case{-1, 4}}) {
        EXPECT_EQ(GetSoilQualityClass(c.value), c.soilClass) << c.value;
    }
    EXPECT_EQ(GetSoilQualityTextKey(1), "[GUI TERRITORY INFO SOIL QUALITY BELOW AVERAGE]");
    EXPECT_EQ(GetSoilQualityTextKey(7), "[GUI TERRITORY INFO SOIL QUALITY EXCELLENT]");
    // The value is rounded before it is classed: 19.6 becomes 20 and moves up a class, while 19.4
    // becomes 19 and stays in the lowest.
    EXPECT_EQ(GetSoilQualityTextKeyByValue(19.6L), "[GUI TERRITORY INFO SOIL QUALITY BELOW AVERAGE]");
    EXPECT_EQ(GetSoilQualityTextKeyByValue(19.4L), "[GUI TERRITORY INFO SOIL QUALITY POOR]");
}

TEST(AverageUnitCost, WeighsByQuantityAndKeepsTheOldCostWhenNothingIsAdded)
{
    // The first argument is the total cost of the old stock, the third the cost per unit of the
    // new: (100 + 5 * 10) / 20 = 7.5. With no old quantity, the old total of 50 is ignored.
    EXPECT_DOUBLE_EQ(static_cast<double>(AverageUnitCost(100, 10, 5, 10)), 7.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(AverageUnitCost(30, 3, 0, 0)), 10);
    EXPECT_DOUBLE_EQ(static_cast<double>(AverageUnitCost(50, 0, 4, 6)), 4);
}

TEST_F(Money, NamesComeFromTheDictionary)
{
    Dictionary("[GUI CURRENCY DE] Euro\n[SHORT UNIT WEIGHT TONNE] t\n[UNIT AREA HA] hectares\n");
    GameState.countryID = "DE";
    EXPECT_EQ(GetCurrencyName(), "Euro");
    EXPECT_EQ(GetUnitName(3, true), "t");
    EXPECT_EQ(GetUnitName(4, false), "hectares");
    EXPECT_EQ(GetUnitName(9, false), "");
}

TEST_F(Money, APopupCounterIsRegisteredOnceAndKeepsItsCount)
{
    RegisterPopupCounter(12);
    EXPECT_EQ(CounterDictionary.at(12), 0);
    CounterDictionary[12] = 4;
    RegisterPopupCounter(12);
    EXPECT_EQ(CounterDictionary.at(12), 4);
}

TEST(ForceHint, StandsOpaqueInTheMiddleOfTheScreenWithItsText)
{
    {
        fixtures::GuiScene scene;
        TGUIpForceHint hint(4, "Please wait");
        EXPECT_EQ(hint.Width(), 11 * fixtures::TestLetterWidth + 30);
        // The text has 11 letters and a margin of 15 on each side. The fixed 48 is half of a 96
        // wide hint, so it holds only for a test letter width of 6.
        EXPECT_FLOAT_EQ(hint.X(), 400.0f - 48.0f);
        EXPECT_FLOAT_EQ(hint.Y(), static_cast<float>(Round(300.0 - hint.Height() / 2.0)));
        EXPECT_EQ(hint.HintRenderColor, 0xFFFFFFFFu);
        ASSERT_NE(hint.MessageLabel(), nullptr);
        EXPECT_FLOAT_EQ(hint.MessageLabel()->X(), hint.X() + 15.0f);
    }
    // Cleared only after the inner scope has destroyed the hint and the scene, so no later test
    // finds a stale root.
    GUIRoot = nullptr;
}

// Every key these rules show is in the English pack the build puts beside the game.
TEST(MoneyTexts, EveryKeyIsInTheLanguagePack)
{
    TTranslate t(std::string(QV_BUILD_DIR) + "/DATA/text");
    t.Init();
    t.LoadDictionary(t.GetLangID("eng"));
    std::vector<std::string> keys = {"[LOG MESSAGE CONTRACTUAL QUANTITY]", "[LOG MESSAGE CONTRACTUAL INCOME]"};
    for (std::uint8_t c = 0; c <= 4; ++c)
        keys.push_back(GetSoilQualityTextKey(c));
    // The opening bracket is left off so that the long and the short key can be built from the
    // same text. The spelling is part of the key being looked up.
    for (const char* unit :
         {"UNIT TEMPERATURE CELSIUS]", "UNIT TEMPERATURE FARENHEIT]", "UNIT WEIGHT TONNE]", "UNIT AREA HA]"}) {
        keys.push_back(std::string("[") + unit);
        keys.push_back(std::string("[SHORT ") + unit);
    }
    for (const char* hint : {"SILO]", "WAREHOUSE]", "COOLED]", "LIVING ANIMAL]"})
        keys.push_back(std::string("[GUI MARKET IMAGE HINT STORAGE ") + hint);
    for (int row = 0; row <= 17; ++row) {
        char key[40];
        // The precision pads the row to two digits, from 00 to 17. The longest key is 29
        // characters and fits the buffer.
        std::snprintf(key, sizeof key, "[STATISTICS GUI ITEM NAME %.2d]", row);
        keys.push_back(key);
    }
    // A key without a translation comes back unchanged, so getting the key itself means the text
    // is missing.
    for (const std::string& key : keys)
        EXPECT_NE(t.GetTR(key), key) << key << " has no text";
}

} // namespace
} // namespace quorvane
