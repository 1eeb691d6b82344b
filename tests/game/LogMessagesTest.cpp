/*
 * Checks that the message log survives saving and loading, with and without a HUD, and that a
 * malformed log section is refused. The messages sit in the global quorvane::LogMessages, and the
 * ID of a line in the log window is an index into it, newest on top. Creating a HUD empties the
 * log, so the tests save first, create the HUD and then load. The global is written with its
 * namespace because LogMessages alone names the fixture here.
 */
#include "game/SaveGameFixture.h"

#include "core/DefinitionRecords.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMission.h"
#include "simulation/BankDeals.h"
#include "simulation/UMissionData.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using LogMessages = fixtures::SaveGameWorld;

// The count is written apart from the zero bytes behind it, so a caller can make the two disagree.
std::vector<std::uint8_t> SectionOf(std::int32_t count, std::size_t bytes)
{
    TMemoryStream s;
    s.WriteInt32(count);
    const std::vector<std::uint8_t> rest(bytes, 0);
    s.WriteBuffer(rest.data(), static_cast<std::int64_t>(rest.size()));
    return s.TakeBytes();
}

// The message indices of the lines the log shows, top first.
std::vector<std::int32_t> ShownLines()
{
    // The lines are read only after a refresh, so the IDs reflect the log as it is now.
    GUIMission->RefreshData();
    std::vector<std::int32_t> ids;
    TGUIObjectList& lines = *GUIMission->LogWindow()->messageWindow->container;
    for (std::int32_t i = 0; i < lines.Count(); ++i)
        ids.push_back(lines.GetItem(i)->ID);
    return ids;
}

TEST_F(LogMessages, AHundredMessagesTravelWithTheSavedGameInOrder)
{
    CreateGUIMission();
    for (int i = 1; i <= 100; ++i)
        quorvane::AddLogMessage(lmtInfo, "message " + std::to_string(i), otNone, -1);
    const std::vector<std::uint8_t> file = SaveGameToBytes();

    // As the load page does: a new HUD with an empty log, then the load.
    CreateGUIMission();
    ASSERT_TRUE(quorvane::LogMessages.empty());
    ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
    ASSERT_EQ(quorvane::LogMessages.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_EQ(quorvane::LogMessages[i].logMessageStr.Str(), "message " + std::to_string(i + 1));
    const TGUIeScrollBar& bar = *GUIMission->LogWindow()->ScrollBar;
    EXPECT_EQ(bar.MaxValue(), 100);
    EXPECT_EQ(bar.Position(), 0);
    // Position 0 is the newest end: of 100 messages the three lines show indices 99, 98 and 97.
    EXPECT_EQ(ShownLines(), (std::vector<std::int32_t>{99, 98, 97}));

    // A game without a HUD reads them all the same.
    ReleaseGUIMission();
    // With the log emptied here, the 100 messages counted below come from the load.
    quorvane::KeepLogMessages(0);
    ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
    EXPECT_EQ(quorvane::LogMessages.size(), 100u);
}

// A loan taken while no HUD exists is logged all the same; the line travels with the saved game
// and the HUD of the load shows it, and the next deal after it.
TEST_F(LogMessages, ADealWithoutAHUDIsKeptSavedAndShownByTheHUDOfTheLoad)
{
    ReleaseGUIMission();
    quorvane::KeepLogMessages(0);
    GameState.money = 0;
    ASSERT_EQ(TakeLoan(120000, 1), tLoanDeal::done);
    ASSERT_EQ(quorvane::LogMessages.size(), 1u);
    // A copy, because the new HUD below empties the log this entry sits in.
    const tLogMessage taken = quorvane::LogMessages[0];
    const std::vector<std::uint8_t> file = SaveGameToBytes();

    CreateGUIMission();
    ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
    ASSERT_EQ(quorvane::LogMessages.size(), 1u);
    EXPECT_EQ(quorvane::LogMessages[0].logMessageStr.Str(), taken.logMessageStr.Str());
    EXPECT_EQ(quorvane::LogMessages[0].dateTime, taken.dateTime);
    EXPECT_EQ(ShownLines(), (std::vector<std::int32_t>{0}));

    ASSERT_TRUE(game->RunDay());
    GameState.money = 500000;
    ASSERT_EQ(RepayLoan(), tLoanDeal::done);
    EXPECT_EQ(quorvane::LogMessages.back().logMessageStr.Str(), TranslatedName("[LOG TEXT REPAID LOAN]"));
    // The day run before may log lines of its own, so the newest index is worked out from the
    // size.
    EXPECT_EQ(ShownLines().front(), static_cast<std::int32_t>(quorvane::LogMessages.size() - 1));
}

TEST_F(LogMessages, AHostileSectionFailsCleanlyAndKeepsTheLog)
{
    CreateGUIMission();
    quorvane::AddLogMessage(lmtInfo, "kept", otNone, -1);
    // -1 is no valid count, the maximum asks for far more than the section holds, and 1 needs
    // kLogMessageSize bytes where only 10 follow.
    for (const std::int32_t count : {-1, std::numeric_limits<std::int32_t>::max(), 1}) {
        EXPECT_FALSE(LoadSaveSection(ssLogMessages, SectionOf(count, 10))) << count;
        EXPECT_NE(LastLoadGameError().find("message log"), std::string::npos);
        ASSERT_EQ(quorvane::LogMessages.size(), 1u);
        EXPECT_EQ(quorvane::LogMessages[0].logMessageStr.Str(), "kept");
    }
    std::vector<std::uint8_t> typed = SectionOf(1, static_cast<std::size_t>(kLogMessageSize));
    // The 4 skips the count, so the 9s land on bytes 8 and 525 of the record. The load still
    // accepts it and yields lmtInfo and otNone.
    typed[4 + 8] = 9;
    typed[4 + 525] = 9;
    ASSERT_TRUE(LoadSaveSection(ssLogMessages, typed)) << LastLoadGameError();
    // The section is added to the log: the kept message stays at index 0 and the loaded one
    // follows at 1.
    ASSERT_EQ(quorvane::LogMessages.size(), 2u);
    EXPECT_EQ(quorvane::LogMessages[1].logMessageType, lmtInfo);
    EXPECT_EQ(quorvane::LogMessages[1].assignedObjectType, otNone);
    EXPECT_EQ(ShownLines(), (std::vector<std::int32_t>{1, 0}));
}

} // namespace
} // namespace quorvane
