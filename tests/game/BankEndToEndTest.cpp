// The bank through the real program on the headless host, by input through the host only: a new
// game whose money runs out opens the bank, the player takes a loan, the clock books its first
// instalment and the HUD's bank button shows it running. The frame with the loan is kept as a
// picture in the build folder.

#include "core/DefinitionRecords.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "game/HostRunFixture.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "simulation/GameWorld.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UStatistics.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using BankEndToEnd = fixtures::ProgramStateTest;

using fixtures::PlayFrames;

void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    if (fixtures::PostClick(host, element))
        PlayFrames(host);
}

TGUIpMissionMenuItems& MenuColumn()
{
    return *dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
}

TEST_F(BankEndToEnd, ABrokePlayerTakesALoanThatTheClockThenBooks)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(fixtures::StartWithPictures(
        game, {.seed = 5, .screenWidth = 1100, .screenHeight = 768, .acceptLoans = false}, error))
        << error;
    platform::THeadlessHostWindow& host = game.Host();
    PlayFrames(host);

    // The money runs out: the day's check shows why and opens the bank.
    GameState.money = 0;
    for (int i = 0; i < 40000 && !GUIBank; ++i)
        game.Tick();
    TGUIpBank* bank = OpenBank();
    ASSERT_NE(bank, nullptr);
    const std::vector<std::string> lines = game.TakeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "text paused " + TranslatedName("[MONEY IS ZERO. USING BANK LOAN IS INEVITABLE]")),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "window bank"), lines.end());
    PlayFrames(host);
    EXPECT_TRUE(MenuColumn().GUILeftButtonsBank->Down()) << "the HUD shows the bank open at the next frame";

    ClickAt(host, bank->closeButton);
    ASSERT_EQ(OpenBank(), bank) << "broke, the bank cannot be closed";
    for (int i = 0; i < 9; ++i)
        ClickAt(host, bank->spinedit_AmountOfLoan->Button(0));
    EXPECT_EQ(bank->spinedit_AmountOfLoan->Value(), 100000);
    const std::int32_t before = GameState.money;
    ClickAt(host, bank->button_Accept);
    EXPECT_EQ(GUIBank, nullptr);
    EXPECT_EQ(GameState.money, before + 100000);
    ASSERT_FALSE(LogMessages.empty());
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(),
              TranslatedName("[LOG TEXT ACCEPT LOAN]") + " " + FormatThousands(100000) + GetCurrencyName());
    EXPECT_FALSE(MenuColumn().GUILeftButtonsBank->Down());

    // A month on the first instalment is booked.
    GameState.clockRunning = true;
    const std::int32_t instalment = GameState.loanInstalment;
    EXPECT_EQ(instalment, 10167);
    for (int day = 0; day < 32 && GameState.loanMonthsPaid == 0; ++day)
        ASSERT_TRUE(game.RunDay());
    EXPECT_EQ(GameState.loanMonthsPaid, 1);
    EXPECT_EQ(Statistics->GetFromExpenseList(1, 0) + Statistics->GetFromExpenseList(1, 1), instalment);

    // The HUD's bank button opens the bank on the running loan.
    PlayFrames(host);
    ClickAt(host, MenuColumn().GUILeftButtonsBank);
    bank = OpenBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_FALSE(bank->button_Accept->ButtonEnabled());
    EXPECT_EQ(bank->label_Installment->OutText(),
              FormatThousands(instalment) + GetCurrencyName() + " / " + TranslatedName("[MONTH]"));
    EXPECT_TRUE(game.SaveView(fixtures::PicturePath("bank-running-loan.png"), 13, 92, 1.0));
}

} // namespace
} // namespace quorvane
