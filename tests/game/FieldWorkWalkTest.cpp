#include "game/FarmersCentreFixture.h"

#include "core/UBuildings.h"
#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/SafeFormat.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeWindow.h"
#include "screens/UGUIpMissionControl.h"
#include "platform/window/HeadlessHostWindow.h"
#include "simulation/UAlerts.h"
#include "simulation/UBuildings.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// A player's season of field work as the player gives it: the field's panel, its plough job
// through the farmers centre, an alert of another field and a pen stocked through its panel.
class FieldWorkWalk : public FarmersCentreGame {
protected:
    void SetUp() override
    {
        pictures = true;
        FarmersCentreGame::SetUp();
        std::filesystem::create_directories(Shot(""));
    }

    static std::string Shot(const std::string& name) { return std::string(QV_BUILD_DIR) + "/screenshots/" + name; }

    // A press on the cell of the map, as on the field or the pen itself.
    void ClickCell(std::int32_t x, std::int32_t y) { Click(ScreenX(x, y), ScreenY(x, y)); }

    // A click on the Buy of the item's card in the farmers centre, which carries the cost.
    void BuyOnItemCard(TGUIpFarmersCenter* fc, const std::string& item, std::int32_t cost)
    {
        ASSERT_NE(fc, nullptr);
        ASSERT_TRUE(ScrollTo(fc, item)) << item;
        game->Host().RunPasses(1);
        TGUIeButton* buy = CardButton(fc, item, ctBuy);
        ASSERT_NE(buy, nullptr) << item;
        EXPECT_TRUE(buy->ButtonEnabled()) << item;
        EXPECT_EQ(buy->ID2, cost) << item;
        Click(buy);
    }

    // The close box of the farmers centre, which starts the clock again.
    void CloseFarmersCentre()
    {
        const TGUIObject* fc = GUIFarmersCenter;
        if (fc)
            Click(static_cast<std::int32_t>(fc->X() + fc->Width()) - 22, static_cast<std::int32_t>(fc->Y()) + 17);
        ASSERT_EQ(GUIFarmersCenter, nullptr);
    }

    // Ticks until the test holds, at most the given number.
    template <class Condition>
    bool TickUntil(Condition done, std::int32_t limit)
    {
        for (std::int32_t i = 0; i < limit; ++i) {
            if (done())
                return true;
            game->Tick();
        }
        return done();
    }

    // The base pictures of the field's cells, to see which a vehicle has worked.
    static std::vector<std::string> CellPictures(const TTerritory& field)
    {
        std::vector<std::string> pictures;
        const tTerritoryProperties& p = field.properties;
        for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
            for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
                pictures.push_back(GroundAt(x, y)->properties.baseImgName.Str());
        return pictures;
    }
    static std::int32_t CellsChanged(const TTerritory& field, const std::vector<std::string>& before)
    {
        const std::vector<std::string> now = CellPictures(field);
        std::int32_t n = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            n += now[i] != before[i] ? 1 : 0;
        return n;
    }

    static TBuilding* PlacePen()
    {
        tBuildingData pen;
        if (FindBuildingData("[BUILDING PEN FOR LARGE ANIMALS SMALL]", pen) < 0)
            return nullptr;
        for (std::int32_t y = 4; y + pen.heightOnMap < MissionData->MapSizeY - 4; ++y)
            for (std::int32_t x = 4; x + pen.widthOnMap < MissionData->MapSizeX - 4; ++x) {
                const tMapCoordinate from{x, y, -1};
                const tMapCoordinate to{x + pen.widthOnMap - 1, y + pen.heightOnMap - 1, -1};
                if (BuildingFootprintState(from, to) != 2)
                    continue;
                tCommand command;
                command.itemName = pen.buildingName;
                command.fromPos = from;
                command.toPos = to;
                command.selectedItemCost1 = pen.price;
                return BuildingList->AddNewBuilding(command, pen, otOwnBought);
            }
        return nullptr;
    }
};

TEST_F(FieldWorkWalk, ThePlayerPloughsAFieldAnswersAnAlertAndStocksAPen)
{
    // The walk begins in the morning, the game at the normal speed until the player speeds it up.
    ASSERT_TRUE(TickUntil([] { return HourOf(GameState.gameDate) >= 9; }, 1000));
    game->Host().PostKeyDown('2');
    game->Host().RunPasses(2);
    ASSERT_EQ(GameState.gameSpeed, kSpeedNormal);
    TTerritory& field = FieldByTheTownRoad(4, 5);
    ASSERT_EQ(field.GetEntryPointForVehicle().Y, kWesternRoadRow) << "the way in is from the road";
    const std::int32_t fieldID = field.properties.ID;
    const tMapCoordinate centre{field.properties.territoryPos.X + 2, field.properties.territoryPos.Y + 2, 0};
    TTerritory& dry = Field(3, 3);
    dry.properties.isWaterShortage = true;
    dry.properties.isWaterShortageRead = false;
    TBuilding* pen = PlacePen();
    ASSERT_NE(pen, nullptr);

    // The field's panel opens on a click on the field and stays pinned.
    GroundAt(centre.X, centre.Y)->SetScreenCenteredThisObject();
    game->Host().RunPasses(2);
    ClickCell(centre.X, centre.Y);
    ASSERT_TRUE(field.controlGUI->ObjectVisible());
    EXPECT_EQ(field.baseGUI->Z(), 300);
    EXPECT_EQ(TerritoryList->selectedTerritoryID, fieldID);
    EXPECT_TRUE(game->SaveView(Shot("field-work-panel.png"), centre.X, centre.Y, 1.0));

    // Plough: the farmers centre opens on the ploughs for the field; the small one is bought.
    Click(field.button_TerritoryRest);
    TGUIpFarmersCenter* fc = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->farmersCenterCommand.command, fccPlough);
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, fieldID);
    const std::int32_t money = GameState.money;
    BuyOnItemCard(fc, "[VEHICLE PLOUGH SMALL]", 3500);
    ASSERT_NE(GUIConfirm, nullptr);
    Click(GUIConfirm->buttons[0]);
    EXPECT_EQ(GameState.money, money - 3500);
    EXPECT_EQ(GUIFarmersCenter, nullptr) << "the last step of the job closes the window";
    EXPECT_TRUE(GameState.clockRunning);
    ASSERT_EQ(VehicleList->Count(), 1);
    const TVehicle& plough = *VehicleList->GetVehicle(0);

    // Key 3 runs the clock fast; the plough leaves the garage, works the field cell by cell and
    // drives back to park.
    const std::vector<std::string> unploughed = CellPictures(field);
    game->Host().PostKeyDown('3');
    game->Host().RunPasses(2);
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast);
    const tTerritoryProperties& fp = field.properties;
    bool finished = false;
    const auto logged = [&] {
        for (const std::string& line : game->TakeLines())
            finished = finished || line == "log info " + TranslatedName("[LOG TEXT FINISHED PLOWING]");
        return finished;
    };
    EXPECT_TRUE(TickUntil([&] { return !plough.baseProperties.HideIt() && plough.vehicleProperties.isMoving; }, 3000))
        << "out of the garage";
    EXPECT_TRUE(fp.isBusy);
    EXPECT_TRUE(TickUntil([&] { return CellsChanged(field, unploughed) >= 8; }, 30000)) << "at work on the field";
    EXPECT_TRUE(plough.vehicleProperties.isWorking);
    EXPECT_LT(CellsChanged(field, unploughed), 20) << "ploughed as it drives, not at once";
    // The HUD's switch hides the panels and bare ground west of the field unpins its own, which
    // then leaves the plough in view.
    auto* bar = dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[0]);
    ASSERT_NE(bar, nullptr);
    Click(bar->GUIShowBuildingAndTerritoryGui);
    EXPECT_FALSE(MissionData->showBuildingAndTerritoryGui);
    ClickCell(field.properties.territoryPos.X - 3, centre.Y);
    game->Host().PostMouseMove(ScreenX(field.properties.territoryPos.X - 3, centre.Y) + 5,
                               ScreenY(field.properties.territoryPos.X - 3, centre.Y));
    game->Host().RunPasses(2);
    EXPECT_FALSE(field.controlGUI->ObjectVisible());
    const tMapCoordinate at = plough.baseProperties.mapPos;
    EXPECT_TRUE(game->SaveView(Shot("field-work-plough.png"), at.X, at.Y, 1.5));
    Click(bar->GUIShowBuildingAndTerritoryGui);
    EXPECT_TRUE(TickUntil(logged, 30000));
    EXPECT_EQ(CellsChanged(field, unploughed), 20);
    EXPECT_TRUE(TickUntil([&] { return plough.status() == vsInGarage; }, 30000)) << "parked";
    EXPECT_TRUE(plough.baseProperties.HideIt());
    EXPECT_FALSE(fp.isBusy);
    EXPECT_EQ(fp.TerritoryButtonState(), tbsFertilizer);
    EXPECT_EQ(fp.TerritoryGrowState(), gs_None);
    GroundAt(centre.X, centre.Y)->SetScreenCenteredThisObject();
    game->Host().RunPasses(2);
    ClickCell(centre.X, centre.Y);
    ASSERT_TRUE(field.button_Fertilization->ButtonEnabled());
    EXPECT_TRUE(game->SaveView(Shot("field-work-done.png"), centre.X, centre.Y, 1.0));

    // Fertilize: the small synthetic fertilizer for the field's 20 cells, then the small
    // fertilizer vehicle to spread it; Yes pays both.
    Click(field.button_Fertilization);
    fc = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->farmersCenterCommand.command, fccFertilize_stage1);
    const std::int32_t beforeFertilizing = GameState.money;
    BuyOnItemCard(fc, "[FERTILIZER SYNTHETIC SMALL]", 20);
    ASSERT_NE(GUIConfirm, nullptr);
    Click(GUIConfirm->buttons[0]);
    EXPECT_EQ(GameState.money, beforeFertilizing) << "the fertilizer is paid with its job";
    EXPECT_EQ(fc->farmersCenterCommand.command, fccFertilize_stage2);
    BuyOnItemCard(fc, "[VEHICLE FERTILIZER SMALL]", 3000);
    ASSERT_NE(GUIConfirm, nullptr);
    Click(GUIConfirm->buttons[0]);
    EXPECT_EQ(GameState.money, beforeFertilizing - 3020);
    EXPECT_EQ(GUIFarmersCenter, nullptr);
    EXPECT_EQ(VehicleList->Count(), 2);

    // The dry field off the screen shows its alert at the edge; a click centres the view on it.
    SetCameraPosition(
        static_cast<float>(MapToScreenX(dry.properties.territoryPos.X, dry.properties.territoryPos.Y) + 4000),
        static_cast<float>(MapScrollY));
    ASSERT_NE(ScreenWindow, nullptr);
    TGUIObject* alert = nullptr;
    for (std::int32_t i = 0; i < ScreenWindow->container->Count(); ++i)
        if (ScreenWindow->container->GetItem(i)->ID2 == dry.properties.ID)
            alert = ScreenWindow->container->GetItem(i);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->ID, altTerrWaterSh);
    EXPECT_EQ(alert->X(), 5.0f);
    const std::int32_t scrolledX = MapScrollX;
    Click(alert);
    EXPECT_LT(MapScrollX, scrolledX) << "the view went back to the dry field";

    // The pen's panel: buy animals, a cow for the pen's room.
    const std::int32_t penID = pen->buildingProperties.ID;
    pen->SetScreenCenteredThisObject();
    game->Host().RunPasses(2);
    ClickCell(pen->baseProperties.mapPos.X - 1, pen->baseProperties.mapPos.Y - 1);
    ASSERT_TRUE(pen->controlGUI->ObjectVisible());
    Click(pen->buttonAnimRelBuy);
    fc = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->farmersCenterCommand.command, fccAnimals);
    EXPECT_EQ(PlayerCommand.selectedBuildingID, penID);
    const std::int32_t before = GameState.money;
    BuyOnItemCard(fc, "[ANIMAL COW]", 5100);
    ASSERT_NE(GUIConfirm, nullptr);
    Click(GUIConfirm->buttons[0]);
    EXPECT_EQ(pen->buildingProperties.animalProperties.ActualNumberOfAnimals(), 6);
    EXPECT_EQ(GameState.money, before - 5100);
    CloseFarmersCentre();
    pen->RefreshData();
    EXPECT_TRUE(
        game->SaveView(Shot("field-work-pen.png"), pen->baseProperties.mapPos.X, pen->baseProperties.mapPos.Y, 1.0));
}

TEST_F(FieldWorkWalk, AHarvestBringsWhatThePanelShowsAndAHarvestOfNothingIsNotReportedIn)
{
    const tPlantData* cabbage = FindPlantDefinition(FixedString("[PLANT CABBAGE]"));
    ASSERT_NE(cabbage, nullptr);
    // A field of cabbage grown to the first day of its mature phase, and one halfway through it.
    const auto mature = [&](std::int32_t daysLeft) -> TTerritory& {
        TTerritory& field = FieldByTheTownRoad(4, 4);
        tTerritoryProperties& p = field.properties;
        p.plantName = cabbage->plantName;
        for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
            for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
                field.Sow({x, y, 0});
        p.growingStarted = true;
        p.gainPercent = 100;
        p.cropQuality = 100;
        p.SetTerritoryGrowState(gs_Mature);
        p.daysForNextState = 14;
        p.daysLeftForNextState = daysLeft;
        field.RefreshData();
        return field;
    };
    const auto openPanel = [&](TTerritory& field) {
        const tTerritoryProperties& p = field.properties;
        GroundAt(p.territoryPos.X + 2, p.territoryPos.Y + 2)->SetScreenCenteredThisObject();
        game->Host().RunPasses(2);
        ClickCell(p.territoryPos.X + 2, p.territoryPos.Y + 2);
        ASSERT_TRUE(field.controlGUI->ObjectVisible());
        ASSERT_TRUE(field.button_Harvest->ButtonEnabled());
    };
    const auto harvested = [&](TTerritory& field, const std::string& line) {
        bool logged = false;
        EXPECT_TRUE(TickUntil(
            [&] {
                for (const std::string& l : game->TakeLines())
                    logged = logged || l.find(line) != std::string::npos;
                return logged && !field.properties.isBusy && VehicleList->GetVehicle(0)->status() == vsInGarage;
            },
            60000));
    };
    const auto stored = [] {
        long double tonnes = 0;
        for (std::int32_t i = 0; i < StorageList->Count(); ++i)
            if (StorageList->GetItem(i)->properties.itemName.Str() == "[PRODUCT CABBAGE]")
                tonnes += StorageList->GetItem(i)->properties.quantity;
        return tonnes;
    };
    const std::string harvestIn = TranslatedName("[LOG TEXT FINISHED HARVEST]");
    const std::string nothingIn = TranslatedName("[LOG TEXT HARVEST BROUGHT NOTHING]");

    // On its first mature day the crop would bring nothing, and the panel says so.
    TTerritory& early = mature(14);
    openPanel(early);
    EXPECT_EQ(early.labelTerritoryGain->OutText(), "0,0 t (0%)");
    Click(early.button_Harvest);
    auto* fc = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->farmersCenterCommand.command, fccHarvestMechanical);
    BuyOnItemCard(fc, "[VEHICLE HARVESTER SMALL]", 6000);
    ASSERT_NE(GUIConfirm, nullptr);
    Click(GUIConfirm->buttons[0]);
    ASSERT_EQ(VehicleList->Count(), 1);
    harvested(early, nothingIn);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(early.properties.CollectedStars(), 0);
    for (const std::string& line : game->TakeLines())
        EXPECT_EQ(line.find(harvestIn), std::string::npos) << line;

    // Halfway through the phase, with the small harvester of 85 % free in the garage: the panel
    // shows what its harvest stores.
    TTerritory& half = mature(7);
    openPanel(half);
    const std::string shown = half.labelTerritoryGain->OutText();
    EXPECT_EQ(shown, SafeFormat("%.1f t (50%%)", 16 * cabbage->yieldAmount * 0.5 * 0.85));
    Click(half.button_Harvest);
    fc = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(fc, nullptr);
    ASSERT_TRUE(ScrollTo(fc, "[VEHICLE HARVESTER SMALL]"));
    game->Host().RunPasses(1);
    Click(CardButton(fc, "[VEHICLE HARVESTER SMALL]", ctUse));
    if (GUIConfirm)
        Click(GUIConfirm->buttons[0]);
    harvested(half, harvestIn);
    EXPECT_EQ(SafeFormat("%.1f t (50%%)", static_cast<double>(stored())), shown);
}

} // namespace
} // namespace quorvane::fixtures
