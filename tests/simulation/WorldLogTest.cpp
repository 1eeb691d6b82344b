#include "simulation/ULogMessages.h"

#include "core/rtl/DateUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/Streams.h"
#include "simulation/BankDeals.h"
#include "simulation/GameWorld.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"

#include "simulation/SimulationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using WorldLog = fixtures::SimulationTest;

std::vector<std::uint8_t> SavedLog()
{
    TMemoryStream s;
    SaveLogMessages(s);
    return s.TakeBytes();
}

// A contract accepted earlier whose last day is before the date.
void OverdueContract(const std::string& description)
{
    auto contract = Contracts->CreateContract();
    contract->properties.status = csActive;
    contract->properties.description = description;
    contract->properties.contractShouldFinish = IncDay(GameState.gameDate, -1);
    Contracts->Add(std::move(contract));
}

// No HUD exists here: a deal and the day's contract check keep their lines in the world's log,
// dated and with the log's icon, and the view is handed each record as it is kept.
TEST_F(WorldLog, ADealAndTheDaysWorkAreKeptWithoutAHUDAndHandedToTheView)
{
    MissionData = std::make_unique<TMissionData>(0, 0);
    GameState.money = 0;
    const TDateTime loanDay = GameState.gameDate;
    ASSERT_EQ(TakeLoan(120000, 1), tLoanDeal::done);
    GameState.gameDate = IncDay(loanDay, 3) + 0.5;
    OverdueContract("ten tonnes of cabbage");
    Contracts->CheckContractStatus();

    struct tExpected {
        TDateTime date;
        tLogMessageType type;
        std::string text;
    };
    const std::vector<tExpected> expected{
        {loanDay, lmtInfo, "[LOG TEXT ACCEPT LOAN] " + FormatThousands(120000) + GetCurrencyName()},
        {GameState.gameDate, lmtWarning, "[CONTRACT TIMED OUT]ten tonnes of cabbage"},
    };
    ASSERT_EQ(LogMessages.size(), expected.size());
    ASSERT_EQ(view.log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const tLogMessage& kept = LogMessages[i];
        EXPECT_EQ(kept.dateTime, expected[i].date);
        EXPECT_EQ(kept.logMessageType, expected[i].type);
        EXPECT_EQ(kept.logMessageStr.Str(), expected[i].text);
        EXPECT_EQ(kept.logImgName.Str(), "log_info_32x32");
        EXPECT_EQ(kept.logImagePattIdx, 0);
        EXPECT_EQ(kept.assignedObjectType, otNone);
        EXPECT_EQ(kept.assignedObjectID, -1);
        EXPECT_EQ(view.log[i].type, expected[i].type);
        EXPECT_EQ(view.log[i].text, expected[i].text);
    }
}

// The kept lines leave in the log's section and come back from it byte for byte; the view is
// told of the log dropped and of the log read.
TEST_F(WorldLog, TheKeptLogComesBackTheSameFromItsSection)
{
    GameState.money = 0;
    ASSERT_EQ(TakeLoan(50000, 2), tLoanDeal::done);
    AddLogMessage(lmtWarning, std::string(300, 'w'), otTerritory, 4);
    const std::vector<std::uint8_t> saved = SavedLog();

    KeepLogMessages(0);
    ASSERT_TRUE(LogMessages.empty());
    TMemoryStream in(saved);
    EXPECT_EQ(LoadLogMessages(in), 2);
    EXPECT_EQ(SavedLog(), saved);
    EXPECT_EQ(LogMessages[1].logMessageStr.Str(), std::string(255, 'w')) << "cut to the record's 255 characters";
    EXPECT_EQ(LogMessages[1].assignedObjectID, 4);
    EXPECT_EQ(view.logChanges, 2);
    EXPECT_EQ(view.log.size(), 2u) << "a load hands the view no single records";
}

} // namespace
} // namespace quorvane
