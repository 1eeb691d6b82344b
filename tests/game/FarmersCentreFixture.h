#pragma once

// A new game on the headless host with the built content, 1100 x 768 unless a test asks for
// another screen, at difficulty 1 with its 20,000 to start, and the farmers centre's openers
// and answers as the player gives them.

#include "game/SaveGameFixture.h"

#include "core/DefinitionRecords.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "shell/HeadlessGame.h"
#include "shell/MapMouseTools.h"
#include "shell/MainFormInput.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace quorvane::fixtures {

class FarmersCentreGame : public ProgramStateTest {
protected:
    void SetUp() override
    {
        LinkBuiltContent();
        game = std::make_unique<THeadlessGame>();
        tHeadlessGameSetup setup;
        setup.screenWidth = screenWidth;
        setup.screenHeight = screenHeight;
        setup.pictures = pictures;
        std::string error;
        ASSERT_TRUE(game->Start(setup, error)) << error;
        ASSERT_EQ(GameState.money, 20000);
        GameSettings.confirmWindows = true;
        game->TakeLines();
    }
    void TearDown() override { game.reset(); }

public:
    // Opens the window as an opener does; the HUD's opening by default.
    TGUIpFarmersCenter* Open(const tFarmersCenterOpening& opening = {}, std::int32_t territoryID = -1,
                             std::int32_t buildingID = -1, const std::string& item = "")
    {
        MissionData->CreateGUIFarmersCenter(nullptr, territoryID, buildingID, item, opening);
        return dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    }
    // The opening a field's button gives for a job.
    static tFarmersCenterOpening FieldJob(tFarmersCenterMainCategory category, tFarmersCenterSubCategory sub,
                                          std::int32_t quantity, tFarmersCenterCommand command, bool lockSub = false)
    {
        return {.mainCategory = category,
                .subCategory = sub,
                .lockCategory = true,
                .lockSubCategory = lockSub,
                .quantity = quantity,
                .command = command};
    }

    // Yes on the open question, inside an event of the root as a click is.
    void Yes()
    {
        TGUIpConfirm* confirm = GUIConfirm;
        ASSERT_NE(confirm, nullptr);
        TGUI::TEventScope scope(*GUIRoot);
        confirm->YesButtonClick()(confirm->buttons[0], 0, 0, platform::mbLeft, 0);
    }
    // The action of a card's button, confirmed when a question comes.
    void Act(TGUIpFarmersCenter* fc, tConfirmType type, const std::string& item, std::int32_t cost,
             std::int32_t quantity = 1)
    {
        fc->CreateConfirmWindow(type, fc->farmersCenterCommand.selected_MainCategory, item, cost, quantity);
        if (GUIConfirm)
            Yes();
    }

    // A field of the player, w x h on free cells with a road along them.
    TTerritory& Field(std::int32_t w, std::int32_t h, bool greenhouse = false)
    {
        for (std::int32_t y = 2; y + h < MissionData->MapSizeY - 2; ++y)
            for (std::int32_t x = 2; x + w < MissionData->MapSizeX - 2; ++x) {
                bool free = false;
                if (TerritoryAreaState({x, y, -1}, {x + w - 1, y + h - 1, -1}, free) != 0)
                    continue;
                TTerritory* field = TerritoryList->AddNewTerritory({x, y, 0}, w, h, 0, otOwnRented);
                field->properties.isGreenhouse = greenhouse;
                return *field;
            }
        throw std::logic_error("no free place for a field");
    }

    // The southern lane of the road that leaves the town westwards.
    static constexpr std::int32_t kWesternRoadRow = 96;

    // A rented field of w x h south of the road that leaves the town westwards, its top side
    // along the road; the way into it is from that road. The first place from column fromX on.
    static TTerritory& FieldByTheTownRoad(std::int32_t w, std::int32_t h, std::int32_t fromX = 2)
    {
        const std::int32_t y = kWesternRoadRow + 1;
        for (std::int32_t x = fromX; IsRoadAt(x + w - 1, kWesternRoadRow); ++x) {
            bool free = false;
            if (IsRoadAt(x, kWesternRoadRow) && TerritoryAreaState({x, y, -1}, {x + w - 1, y + h - 1, -1}, free) == 0)
                return *TerritoryList->AddNewTerritory({x, y, 0}, w, h, 0, otOwnRented);
        }
        throw std::logic_error("no free place by the town road");
    }

    // What the month's statistics hold as paid under the type.
    static long double Paid(std::int32_t type)
    {
        return Statistics->GetFromExpenseList(type, Statistics->GetListCnt() - 1);
    }
    static std::int32_t PlayersVehicles()
    {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < VehicleList->Count(); ++i)
            n += VehicleList->GetVehicle(i)->Deaded() ? 0 : 1;
        return n;
    }

    // Where a dirt road of five cells along X leaves a road of the map, with three more free
    // cells after it, and below it the place of a small garage (3 x 5) that only that road
    // would serve.
    static bool FindRoadPlace(tMapCoordinate& start)
    {
        bool found = false;
        for (std::int32_t y = 3; y + 9 < MissionData->MapSizeY && !found; ++y)
            for (std::int32_t x = 3; x + 8 < MissionData->MapSizeX && !found; ++x) {
                const tRoadSegment road = RoadSegmentOf({x, y, -1}, {x + 4, y + 1, -1});
                bool nextFree = true;
                for (std::int32_t i = x + 5; i <= x + 7; ++i)
                    nextFree = nextFree && IsFreeToBuildRoadAt(i, y) && IsFreeToBuildRoadAt(i, y + 1);
                found = RoadSegmentPlaceable(road) && nextFree &&
                        !RoadSegmentConnected(RoadSegmentOf({x + 5, y + 4, -1}, {x + 7, y + 5, -1})) &&
                        BuildingFootprintState({x, y + 2, -1}, {x + 2, y + 6, -1}) == 2;
                if (found)
                    start = {x, y, -1};
            }
        return found;
    }

    static std::int32_t ScreenX(std::int32_t x, std::int32_t y)
    {
        return static_cast<std::int32_t>((MapToScreenX(x, y) + 32 - MapScrollX) * MapZoom);
    }
    static std::int32_t ScreenY(std::int32_t x, std::int32_t y)
    {
        return static_cast<std::int32_t>((MapToScreenY(x, y) + 16 - MapScrollY) * MapZoom);
    }
    static void MoveTo(std::int32_t x, std::int32_t y)
    {
        MainFormMouseMove(static_cast<float>(ScreenX(x, y)), static_cast<float>(ScreenY(x, y)));
    }
    // A left drag over the map, released at the end cell or at the screen point given.
    static void Drag(const tMapCoordinate& from, const tMapCoordinate& to, std::int32_t releaseX = -1,
                     std::int32_t releaseY = -1)
    {
        MoveTo(from.X, from.Y);
        MainFormMouseDown(platform::mbLeft, 0, static_cast<float>(ScreenX(from.X, from.Y)),
                          static_cast<float>(ScreenY(from.X, from.Y)));
        MoveTo(to.X, to.Y);
        if (releaseX < 0) {
            releaseX = ScreenX(to.X, to.Y);
            releaseY = ScreenY(to.X, to.Y);
        }
        MainFormMouseUp(platform::mbLeft, 0, static_cast<float>(releaseX), static_cast<float>(releaseY));
    }
    void Pick(TGUIpFarmersCenter* fc, const std::string& item, bool road)
    {
        auto card = std::make_unique<TGUIeButton>(TGUIeButton::tOptions{});
        card->IDStr = item;
        if (road)
            fc->PickRoadForPlacement(card.get(), 0, 0, platform::mbLeft, 0);
        else
            fc->PickBuildingForPlacement(card.get(), 0, 0, platform::mbLeft, 0);
    }
    void No()
    {
        TGUIpConfirm* confirm = GUIConfirm;
        ASSERT_NE(confirm, nullptr);
        TGUI::TEventScope scope(*GUIRoot);
        confirm->NoButtonClick(confirm->buttons[1], 0, 0, platform::mbLeft, 0);
    }

    // The card that shows the entry (by name key), or nil when none of the four shows it.
    static TGUIpFarmersCenterItem* Card(const TGUIpFarmersCenter* fc, const std::string& item)
    {
        for (TGUIpFarmersCenterItem* card : fc->items) {
            if (card->ObjectVisible() && card->IDStr == item)
                return card;
        }
        return nullptr;
    }
    // A card's button of the action: ctUnlock, ctBuy, ctRent, ctSell or ctUse; nil when no card
    // shows the entry. Click(button) on the host, or Press(button), presses it as the player.
    static TGUIeButton* CardButton(const TGUIpFarmersCenter* fc, const std::string& item, tConfirmType action)
    {
        TGUIpFarmersCenterItem* card = Card(fc, item);
        if (!card)
            return nullptr;
        switch (action) {
        case ctUnlock: return card->button_Unlock;
        case ctBuy: return card->button_Buy;
        case ctRent: return card->button_Rent;
        case ctSell: return card->button_Sell;
        case ctUse: return card->button_Use;
        }
        return nullptr;
    }
    // Scrolls the cards until the entry shows; false when it never does.
    static bool ScrollTo(TGUIpFarmersCenter* fc, const std::string& item)
    {
        for (std::int32_t row = 0; row <= fc->scrollBarForItems->MaxValue(); ++row) {
            fc->scrollBarForItems->SetPosition(row);
            if (Card(fc, item))
                return true;
        }
        return false;
    }
    // A left click at the screen point as the player gives it, through the host's events.
    void Click(std::int32_t x, std::int32_t y)
    {
        platform::THeadlessHostWindow& host = game->Host();
        host.PostMouseMove(x, y);
        host.PostMouseDown(platform::mbLeft, x, y);
        host.RunPasses(2);
        host.PostMouseUp(platform::mbLeft, x, y);
        host.RunPasses(2);
    }
    // A left click on the middle of the element, which shows.
    void Click(const TGUIObject* element)
    {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->ObjectVisible());
        Click(static_cast<std::int32_t>(element->X()) + element->Width() / 2,
              static_cast<std::int32_t>(element->Y()) + element->Height() / 2);
    }
    // The button's release as a click gives it, inside an event of the root.
    static void Press(TGUIObject* button)
    {
        ASSERT_NE(button, nullptr);
        TGUI::TEventScope scope(*GUIRoot);
        button->FMouseUpEvent(button, 0, 0, platform::mbLeft, 0);
    }

    // The garages emptied for the next purchase.
    static void ClearFleet()
    {
        for (std::int32_t i = VehicleList->Count() - 1; i >= 0; --i)
            VehicleList->DeleteByID(VehicleList->GetVehicle(i)->vehicleProperties.ID);
    }

    bool pictures = false;
    std::int32_t screenWidth = 1100;
    std::int32_t screenHeight = 768;
    std::unique_ptr<THeadlessGame> game;
};

// The game with its pictures, for walks the player clicks through and the screenshots they take.
class FarmersCentreWalkGame : public FarmersCentreGame {
protected:
    void SetUp() override
    {
        pictures = true;
        FarmersCentreGame::SetUp();
        std::filesystem::create_directories(Shot(""));
    }

    static std::string Shot(const std::string& name) { return std::string(QV_BUILD_DIR) + "/screenshots/" + name; }
    static TGUIpFarmersCenter* Window() { return dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter); }
    static TGUIeButton* HUDButton()
    {
        auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
        return column ? column->GUILeftButtonsFarmersCenter : nullptr;
    }
};

} // namespace quorvane::fixtures
