// The bank through the real program on the headless host, by input through the host only: a new
// game whose money runs out opens the bank, the player takes a loan, the clock books its first
// instalment and the HUD's bank button shows it running. The frame with the loan is kept as a
// picture in the build folder.

#include "core/DefinitionRecords.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "shell/HeadlessGame.h"
#include "shell/MainLoop.h"
#include "simulation/GameWorld.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UStatistics.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using BankEndToEnd = fixtures::ProgramStateTest;

// The host delivers what was posted; the game's ticks run by hand, its frames drawn here.
void Play(platform::THeadlessHostWindow& host, int frames = 3)
{
    for (int i = 0; i < frames; ++i) {
        host.AdvanceTime(30);
        host.RunPasses(1);
        RunFrame();
    }
}

void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    ASSERT_NE(element, nullptr);
    const int32_t x = static_cast<int32_t>(element->X()) + element->Width() / 2;
    const int32_t y = static_cast<int32_t>(element->Y()) + element->Height() / 2;
    host.PostMouseMove(x, y);
    host.PostMouseDown(platform::mbLeft, x, y);
    host.PostMouseUp(platform::mbLeft, x, y);
    Play(host);
}

TGUIpMissionMenuItems& MenuColumn()
{
    return *dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
}

TEST_F(BankEndToEnd, ABrokePlayerTakesALoanThatTheClockThenBooks)
{
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.seed = 5;
    setup.pictures = true;
    setup.screenWidth = 1100;
    setup.screenHeight = 768;
    setup.acceptLoans = false;
    std::string error;
    ASSERT_TRUE(game.Start(setup, error)) << error;
    platform::THeadlessHostWindow& host = game.Host();
    Play(host);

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
    Play(host);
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
              TranslatedName("[LOG TEXT ACCEPT LOAN]") + " 100000" + GetCurrencyName());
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
    Play(host);
    ClickAt(host, MenuColumn().GUILeftButtonsBank);
    bank = OpenBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_FALSE(bank->button_Accept->ButtonEnabled());
    EXPECT_EQ(bank->label_Installment->OutText(),
              std::to_string(instalment) + GetCurrencyName() + " / " + TranslatedName("[MONTH]"));
    const fs::path folder = fs::path(QV_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    EXPECT_TRUE(game.SaveView((folder / "bank-running-loan.png").string(), 13, 92, 1.0));
}

} // namespace
} // namespace quorvane
