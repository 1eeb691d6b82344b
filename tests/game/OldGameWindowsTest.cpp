#include "game/SaveGameFixture.h"

#include "core/UBuildings.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUI.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpConfirm.h"
#include "shell/HeadlessGame.h"
#include "shell/MainLoop.h"
#include "shell/NewGame.h"
#include "simulation/GameView.h"
#include "simulation/UBuildings.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::fixtures {
namespace {

// A campaign with a field and a mill of the player, every window of the game open at once and
// then replaced by a new game or a load: each goes by its close steps, and the next game's ticks
// and frames touch nothing of the old one (the sanitizer build checks).
class OldGameWindows : public ProgramStateTest {
protected:
    void SetUp() override
    {
        LinkBuiltContent();
        tHeadlessGameSetup setup;
        setup.seed = 5;
        std::string error;
        ASSERT_TRUE(game.Start(setup, error)) << error;
        SetUpTheFarm();
        game.RunDay();
        game.TakeLines();
    }

    // A rented field and a mill for the windows that show one.
    void SetUpTheFarm()
    {
        plant = nullptr;
        field = TerritoryList->AddNewTerritory({30, 30, 0}, 4, 4, 0, otOwnRented);
        tBuildingData mill;
        ASSERT_GE(FindBuildingData("[BUILDING PROCESSING MILL MEDIUM]", mill), 0);
        for (std::int32_t y = 4; !plant && y + mill.heightOnMap < MissionData->MapSizeY - 4; ++y)
            for (std::int32_t x = 40; !plant && x + mill.widthOnMap < MissionData->MapSizeX - 4; ++x) {
                const tMapCoordinate from{x, y, -1};
                const tMapCoordinate to{x + mill.widthOnMap - 1, y + mill.heightOnMap - 1, -1};
                if (BuildingFootprintState(from, to) != 2)
                    continue;
                tCommand command;
                command.itemName = mill.buildingName;
                command.fromPos = from;
                command.toPos = to;
                plant = BuildingList->AddNewBuilding(command, mill, otOwnBought);
            }
        ASSERT_NE(plant, nullptr);
    }

    // Every window the game opens, each as its opener opens it.
    void OpenEveryWindow()
    {
        TMissionData& m = *MissionData;
        m.CreateGUIFarmersCenter(nullptr, field->properties.ID, -1, "", {});
        m.CreateGUIRentBuySellTerritory(false, field->properties.ID);
        m.CreateGUIMarket();
        m.CreateGUIContracts();
        m.CreateGUIProduction(plant);
        m.CreateGUIBank();
        m.CreateGUIWeatherForecast();
        m.CreateGUIStatisticsAchievements();
        m.CreateGUIMonthlySummary(GameState.gameDate - 1);
        m.CreateGUIGameEnd();
        m.CreateTextWindow("a text of the old game", false, false);
        GameView().OpenConfirmation({.text = "a question of the old game", .ID = field->properties.ID});
        for (std::size_t kind = 0; kind < kMissionWindowCount; ++kind) {
            if (kind != mwMainMenu) {
                EXPECT_NE(MissionWindows[kind], nullptr) << "window kind " << kind;
            }
        }
        EXPECT_NE(GUIConfirm, nullptr);
        EXPECT_EQ(WindowsInTheRoot(), 14) << "eleven windows, the end's blocker, the question and its blocker";
    }

    // The root's windows of a game: business windows, blockers, questions and message boxes.
    static std::int32_t WindowsInTheRoot()
    {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < GUIRoot->Count(); ++i) {
            const TGUIObject* e = GUIRoot->GetItem(i);
            n += dynamic_cast<const TGUIpGameWindow*>(e) || dynamic_cast<const TGUIpClickBlocker*>(e) ||
                         dynamic_cast<const TGUIpConfirm*>(e) || dynamic_cast<const TGUIeMessageBox*>(e)
                     ? 1
                     : 0;
        }
        return n;
    }

    void ExpectEveryWindowClosed(const char* after)
    {
        for (std::size_t kind = 0; kind < kMissionWindowCount; ++kind) {
            EXPECT_EQ(MissionWindows[kind], nullptr) << "window kind " << kind << " after " << after;
        }
        EXPECT_EQ(GUIConfirm, nullptr) << after;
        EXPECT_FALSE(MissionData->isTutorialGUIVisible) << after;
        EXPECT_EQ(WindowsInTheRoot(), 0) << after;
    }

    // The next game runs on: some days of ticks and a frame.
    void PlayOn()
    {
        GameState.clockRunning = true;
        const TDateTime day = DateOf(GameState.gameDate);
        for (int i = 0; i < 100; ++i)
            game.Tick();
        EXPECT_GT(DateOf(GameState.gameDate), day);
        RunFrame();
    }

    THeadlessGame game;
    TTerritory* field = nullptr;
    TBuilding* plant = nullptr;
};

TEST_F(OldGameWindows, ANewGameAndALoadCloseEveryWindowOfTheOldGame)
{
    const TempFolder folder("old-game-windows");
    const std::string saved = folder / "saved.dat";
    SaveGameToFile(saved);

    OpenEveryWindow();
    tNewGameChoice choice;
    choice.country = "AUSTRALIA";
    std::string error;
    ASSERT_TRUE(StartChosenGame(choice, error)) << error;
    ExpectEveryWindowClosed("a new game");
    PlayOn();

    // The new game's own field and mill, its windows open over it, and the old save loaded.
    SetUpTheFarm();
    OpenEveryWindow();
    ASSERT_TRUE(LoadGameFromFile(saved)) << LastLoadGameError();
    ExpectEveryWindowClosed("a load");
    PlayOn();
}

} // namespace
} // namespace quorvane::fixtures
