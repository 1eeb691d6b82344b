// The contracts window in the real program on the headless host, by input through the host: a
// new game through the menu, goods in storage and an offer, the HUD's contracts button, the
// offer accepted, a day later the contract finished and a reached achievement collected. Each
// tab is kept as a picture in the build folder.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "game/HostRunFixture.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpContracts.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using ContractsEndToEnd = fixtures::ProgramStateTest;

using fixtures::ClickAt;
using fixtures::MenuButton;
using fixtures::NextButton;
using fixtures::PlayFor;
using fixtures::Screenshot;

// The first button of the shown rows.
const TGUIeButton* RowButton(const TGUIpContracts& window)
{
    for (int32_t i = 0; i < window.messageWindowForContracts->container->Count(); ++i)
        if (auto* button = dynamic_cast<const TGUIeButton*>(window.messageWindowForContracts->container->GetItem(i)))
            return button;
    return nullptr;
}

// The hint of the row's small icon of the pattern in the column beside the figures.
std::string FigureHint(const TGUIpContracts& window, int32_t pattern)
{
    const TGUIObjectList& row = *window.messageWindowForContracts->container;
    for (int32_t i = 0; i < row.Count(); ++i)
        if (auto* icon = dynamic_cast<const TGUIeImage*>(row.GetItem(i));
            icon && icon->Pattern() == pattern && icon->X() == window.X() + 124 &&
            icon->Image() == GUIRoot->GameImages()->Image("icon_gui_Contracts_18x18"))
            return icon->HintText;
    ADD_FAILURE() << "no icon of pattern " << pattern;
    return {};
}

void Picture(platform::THeadlessHostWindow& host, const std::string& name)
{
    host.PostMouseMove(1095, 765);
    PlayFor(host, 200);
    Screenshot(name);
}

TEST_F(ContractsEndToEnd, AcceptFinishAndCollectThroughTheWindow)
{
    THeadlessGame game;
    std::string error;
    if (!fixtures::StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();

    ASSERT_TRUE(fixtures::StartCampaignFromTheMenu(host)) << "the game did not start";

    // A 12 t lot of apples and an offer for 10 t of them.
    ASSERT_NE(StorageList->AddProductToStorage("[PRODUCT APPLE]", 500, 12, qFirstClass, false, -1, false), -1);
    auto offer = Contracts->CreateContract();
    tContractProperties& p = offer->properties;
    p.description = TranslatedName("[GUI CONTRACTS DESCRIPTION TEXT02]");
    p.status = csAvailable;
    p.contractedType = "[PRODUCT APPLE]";
    p.contractedQuantity = 10;
    p.contractWillExpire = GameState.gameDate + 30;
    p.contractShouldFinish = GameState.gameDate + 180;
    TContract* contract = offer.get();
    Contracts->Add(std::move(offer));

    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    ClickAt(host, column->GUILeftButtonsContracts);
    TGUIpContracts* window = OpenContracts();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(GameState.clockRunning);
    ClickAt(host, window->button_Available);
    ASSERT_TRUE(window->show_Available);
    Picture(host, "contracts-available.png");
    // The hourglass counts the days the offer may still be accepted, the clock the delivery term.
    EXPECT_NE(FigureHint(*window, 3).find("accept"), std::string::npos) << FigureHint(*window, 3);
    EXPECT_NE(FigureHint(*window, 2).find("deliver"), std::string::npos) << FigureHint(*window, 2);
    ClickAt(host, RowButton(*window));
    EXPECT_EQ(contract->properties.status, csActive);
    ASSERT_FALSE(LogMessages.empty());
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), TranslatedName("[LOG TEXT CONTRACT ACCEPTED]"));
    ClickAt(host, window->closeButton);
    EXPECT_EQ(GUIContracts, nullptr);

    // The day's check finds the goods; the window then finishes the contract.
    GameState.clockRunning = true;
    ASSERT_TRUE(game.RunDay());
    EXPECT_TRUE(contract->properties.isCanFinish);
    PlayFor(host, 60);
    ClickAt(host, column->GUILeftButtonsContracts);
    window = OpenContracts();
    ASSERT_NE(window, nullptr);
    const TGUIeButton* finish = RowButton(*window);
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->ButtonEnabled());
    Picture(host, "contracts-active.png");
    const std::int32_t money = GameState.money;
    const double income = Statistics->GetFromIncomeList(9, 0);
    ClickAt(host, finish);
    const std::int32_t paid = contract->properties.rewardGot;
    EXPECT_EQ(contract->properties.status, csSuccess);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(GameState.money, money + paid);
    EXPECT_EQ(Statistics->GetFromIncomeList(9, 0), income + paid);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), TranslatedName("[LOG TEXT CONTRACT FINISHED]"));
    ClickAt(host, window->button_Done);
    ASSERT_TRUE(window->show_Done);
    EXPECT_EQ(window->ScrollBarContracts->MaxValue(), 1);
    Picture(host, "contracts-done.png");

    // Three fields reach the first achievement; its reward is collected.
    AddAchievementProgress(actTerritory, 3);
    ClickAt(host, window->button_Achievement);
    const TGUIeButton* collect = RowButton(*window);
    ASSERT_NE(collect, nullptr);
    EXPECT_TRUE(collect->ButtonEnabled());
    Picture(host, "contracts-achievements.png");
    const std::int32_t stars = GameState.stars;
    const std::int32_t before = GameState.money;
    ClickAt(host, collect);
    EXPECT_EQ(AchievementList->GetItem(0)->properties.status, csAchievementClosed);
    EXPECT_EQ(GameState.money, before + AchievementTable[0].money);
    EXPECT_EQ(GameState.stars, stars + AchievementTable[0].stars);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), TranslatedName("[LOG TEXT ACHIEVEMENT FINISHED]"));
    ClickAt(host, window->closeButton);
    EXPECT_EQ(GUIContracts, nullptr);
}

} // namespace
} // namespace quorvane
