// The farmers centre's actions: the confirmation step with its checks, and unlocking, buying,
// renting, selling and using an item, the plant advice and the picks that start a placement on
// the map. A purchase that belongs to a field command is paid with the job: the seed,
// fertilizer or spray of the first stage only goes into PlayerCommand, and the vehicle or
// worker of the second stage pays for both.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameProcedures.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeButton.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/CatalogueUnlocks.h"
#include "simulation/GameView.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <memory>

namespace quorvane {

namespace {

using TAction = void (TGUIpFarmersCenter::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);

constexpr std::uint8_t kPay = 0;
constexpr std::uint8_t kReceive = 1;
constexpr std::uint8_t kVehicleBookings = 11;
constexpr std::uint8_t kBuildingBookings = 12;

// The statistics type of a booking by the item type it is made for.
std::uint8_t StatisticsTypeOf(tFarmersCenterMainCategory itemType)
{
    switch (itemType) {
    case mcPlants: return 15;
    case mcFertilizers: return 14;
    case mcSpray: return 13;
    case mcAnimals: return 8;
    case mcBuildings: return kBuildingBookings;
    case mcVehicles: return kVehicleBookings;
    default: return 17;
    }
}

const char* ConfirmWord(tFarmersCenterMainCategory category)
{
    switch (category) {
    case mcRoad: return "ROAD ";
    case mcPlants: return "PLANT ";
    case mcFertilizers: return "FERTILIZER ";
    case mcSpray: return "SPRAY ";
    case mcAnimals: return "ANIMAL ";
    case mcBuildings: return "BUILDING ";
    case mcVehicles: return "VEHICLE ";
    case mcFarmWorkers: return "FARM WORKER ";
    default: return "";
    }
}

bool IsStageOne(tFarmersCenterCommand command)
{
    return command == fccFertilize_stage1 || command == fccSow_stage1 || command == fccSpray1_stage1 ||
           command == fccSpray2_stage1;
}

bool DisabledSender(const TGUIObject* sender)
{
    const auto* button = dynamic_cast<const TGUIeButton*>(sender);
    return button && !button->ButtonEnabled();
}

void Log(tLogMessageType type, const std::string& text, tObjectType objectType, std::int32_t objectID)
{
    if (GUIMission)
        GUIMission->AddGUILogMessage(type, text, objectType, objectID);
}

void ShowText(const std::string& key)
{
    if (MissionData)
        MissionData->CreateTextWindow(TranslatedName(key), false, true);
}

// A refusal: a warning in the HUD log that points at nothing, and the same text in a window.
void Refuse(const std::string& key)
{
    Log(lmtWarning, TranslatedName(key), otNone, -1);
    ShowText(key);
}

// A booking, which the HUD's figures show on its next frame.
bool Book(std::int64_t amount, std::uint8_t direction, std::uint8_t statisticsType)
{
    const bool booked = ChangeMoney(static_cast<std::int32_t>(amount), direction, statisticsType, false);
    GameView().RefreshHUD();
    return booked;
}

void RefreshHUDMenu()
{
    if (GUIMission && GUIMission->MissionGUIWindow[kHUDMenuSlot])
        GUIMission->MissionGUIWindow[kHUDMenuSlot]->RefreshData();
}

void CloseConfirmation(TGUIObject* Sender)
{
    if (GUIMouseEvents)
        GUIMouseEvents->GUImbConfirmNoClick(Sender, 0, 0, platform::mbLeft, 0);
}

// The confirmation window of the shop, its Yes and No still to be set.
TGUIpConfirm* NewConfirmation(const std::string& message)
{
    auto* confirm = GUIRoot->AddNew<TGUIpConfirm>(std::uint8_t{8}, nullptr, 1, FarmersCenterImage("gui_64x64"),
                                                  FarmersCenterImage("gui_buttons_48x32"), 0, 4,
                                                  TranslatedName("[GUI header confirmation]"), "", false);
    GUIConfirm = confirm;
    confirm->forceShow = true;
    confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
    confirm->SetOutText(message);
    return confirm;
}

} // namespace

bool TGUIpFarmersCenter::BooksWithJob() const
{
    return !IsStageOne(farmersCenterCommand.command) && farmersCenterCommand.command != fccAnimals;
}

std::int64_t TGUIpFarmersCenter::PendingCost() const
{
    return HasFieldCommand() && BooksWithJob() ? PlayerCommand.selectedItemCost1 : 0;
}

void TGUIpFarmersCenter::CreateConfirmWindow(tConfirmType typeIdx, tFarmersCenterMainCategory itemCategory,
                                             const std::string& SenderIDStr, std::int32_t cost, std::int32_t quantity)
{
    enum class tResult : std::uint8_t { ok, money, garage, stars, cannot };
    std::string key = std::string("[CONFIRM ") + ConfirmWord(itemCategory);
    const std::int64_t total = static_cast<std::int64_t>(quantity) * cost;
    // What will be booked: in a field command the first stage's item is paid with this one.
    std::int64_t shown = total;
    tResult result = tResult::ok;
    std::string unit = GetCurrencyName();
    TAction action = nullptr;
    switch (typeIdx) {
    case ctUnlock:
        if (GameState.stars < total)
            result = tResult::stars;
        key += "UNLOCK]";
        unit = " " + TranslatedName("[GUI INFO STAR]");
        action = &TGUIpFarmersCenter::UnlockItem;
        break;
    case ctBuy:
        shown += PendingCost();
        if (GameState.money < shown)
            result = tResult::money;
        if (itemCategory == mcVehicles) {
            tVehicleData vehicle;
            if (FindVehicleData(SenderIDStr, vehicle) < 0)
                result = tResult::cannot;
            else if (!VehicleList || VehicleList->GetFreeGarageSlot(vehicle.garageTypeReq) < vehicle.needsGarageSlot)
                result = tResult::garage;
        }
        key += "BUY]";
        action = &TGUIpFarmersCenter::BuyItem;
        break;
    case ctRent:
        shown += PendingCost();
        if (GameState.money < shown)
            result = tResult::money;
        key += "RENT]";
        action = &TGUIpFarmersCenter::RentItem;
        break;
    case ctSell:
        key += "SELL]";
        action = &TGUIpFarmersCenter::SellItem;
        break;
    case ctUse: return;
    }
    // A total beyond what an amount can carry is never covered.
    if (result == tResult::ok && (total > INT32_MAX || total < INT32_MIN))
        result = tResult::money;

    switch (result) {
    case tResult::ok: break;
    case tResult::money: Refuse("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]"); return;
    case tResult::garage: Refuse("[YOU DON'T HAVE ENOUGH GARAGE SLOT]"); return;
    case tResult::stars: Refuse("[YOU DON'T HAVE ENOUGH STAR FOR THAT]"); return;
    case tResult::cannot: Refuse("[YOU CAN'T DO THAT]"); return;
    }

    if (GameSettings.confirmWindows && GUIRoot) {
        const std::string message = TranslatedName(key) + " " + TranslatedName(SenderIDStr) + " <br> <br> " +
                                    TranslatedName("[COST]") + FormatThousands(shown) + unit;
        TGUIpConfirm* confirm = NewConfirmation(message);
        confirm->ID = itemCategory;
        confirm->ID2 = static_cast<std::int32_t>(total);
        confirm->IDStr = SenderIDStr;
        confirm->SetYesButtonClick(
            [this, action](TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                           TShiftState Shift) { (this->*action)(Sender, MX, MY, Button, Shift); });
        return;
    }
    // The action runs at once with a button that carries what the Yes button would.
    const auto sender = std::make_unique<TGUIeButton>(TGUIeButton::tOptions{.image = FarmersCenterImage("gui_64x64")});
    sender->ID = itemCategory;
    sender->ID2 = static_cast<std::int32_t>(total);
    sender->IDStr = SenderIDStr;
    (this->*action)(sender.get(), 0, 0, platform::mbLeft, 0);
}

void TGUIpFarmersCenter::ItemButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    CreateConfirmWindow(static_cast<tConfirmType>(Sender->ID), farmersCenterCommand.selected_MainCategory,
                        Sender->IDStr, Sender->ID2, 1);
}

void TGUIpFarmersCenter::UnlockItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    // The entry is unlocked only once its stars are spent.
    switch (UnlockEntry(static_cast<tFarmersCenterMainCategory>(Sender->ID), Sender->IDStr, tUnlockStars::spent)) {
    case tUnlock::done:
        GameView().RefreshHUD();
        UpdateItemsScrollRange();
        break;
    case tUnlock::noStars: Refuse("[YOU DON'T HAVE ENOUGH STAR FOR THAT]"); break;
    case tUnlock::unknown: break;
    }
    CloseConfirmation(Sender);
}

void TGUIpFarmersCenter::BuyItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    const tFarmersCenterMainCategory itemType = farmersCenterCommand.selected_MainCategory;
    const tFarmersCenterCommand command = farmersCenterCommand.command;
    const std::string name = Sender->IDStr;
    const std::int32_t cost = Sender->ID2;
    PlayerCommand.itemType = itemType;
    PlayerCommand.itemName = name;
    auto first = [&](tFarmersCenterMainCategory category) {
        PlayerCommand.selectedCategory1 = category;
        PlayerCommand.selectedItemName1 = name;
        PlayerCommand.selectedItemCost1 = cost;
    };
    // What the purchase books, checked before anything is bought.
    const std::int64_t amount = HasFieldCommand() ? PendingCost() + cost : cost;
    const bool books = BooksWithJob() && itemType != mcAnimals;
    if (books && GameState.money < amount) {
        Refuse("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]");
        CloseConfirmation(Sender);
        return;
    }
    std::uint8_t statisticsType = StatisticsTypeOf(itemType);
    bool bought = false;
    tErrorCode error = ecNone;
    switch (itemType) {
    case mcRoad: {
        tRoadData road;
        if (GetRoadDataByName(name, road) >= 0) {
            first(mcRoad);
            bought = BuildRoadBetween(PlayerCommand.fromPos, PlayerCommand.toPos, road, false);
        }
        break;
    }
    case mcPlants:
        if (command == fccSow_stage1) {
            first(mcPlants);
            TutorialEvent(teBtnBuyPlant);
        }
        break;
    case mcFertilizers:
        if (command == fccFertilize_stage1) {
            first(mcFertilizers);
            TutorialEvent(teBtnBuyFertilizer);
        }
        break;
    case mcSpray:
        if (command == fccSpray1_stage1 || command == fccSpray2_stage1) {
            first(mcSpray);
            TutorialEvent(command == fccSpray1_stage1 ? teBtnBuySpray1 : teBtnBuySpray2);
        }
        break;
    case mcAnimals: {
        tAnimalData animal;
        TBuilding* pen = BuildingList && PlayerCommand.selectedBuildingID != -1
                             ? BuildingList->GetItemByID(PlayerCommand.selectedBuildingID)
                             : nullptr;
        if (FindAnimalData(name, animal) < 0 || !pen)
            break;
        first(mcAnimals);
        // The pen pays for the herd itself.
        if (animal.size <= 0 || pen->buildingProperties.capacity / animal.size < 1) {
            Refuse("[YOU CAN'T DO THAT]");
        } else if (!pen->BuyAnimalToPen(name)) {
            Refuse("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]");
        } else {
            TutorialEvent(teBtnFcBuyAnimal);
            Log(lmtInfo, TranslatedName("[LOG TEXT ANIMAL BUY]") + TranslatedName(name), otBuilding,
                pen->buildingProperties.ID);
        }
        break;
    }
    case mcBuildings: {
        tBuildingData kind;
        if (FindBuildingData(name, kind) < 0 || !BuildingList)
            break;
        first(mcBuildings);
        TBuilding* building = BuildingList->AddNewBuilding(PlayerCommand, kind, otOwnBought);
        if (!building)
            break;
        bought = true;
        statisticsType = kBuildingBookings;
        PlaySoundEffect(kind.soundFile, 0.0f, 0.4f);
        PlayerCommand.itemType = mcNone;
        PlayerCommand.itemName.Clear();
        PlayerCommand.fromPos = kNoCell;
        PlayerCommand.toPos = kNoCell;
        BuildingPlacementState = 0;
        Log(lmtInfo, TranslatedName("[LOG TEXT BUY BUILDING]") + TranslatedName(kind.buildingName), otBuilding,
            building->buildingProperties.ID);
        if (kind.buildingType == sbBuildings_AnimalRelated) {
            AddAchievementProgress(actPen, 1);
            TutorialEvent(teBtnBuyBuildingPen);
        } else {
            AddAchievementProgress(actBuilding, 1);
            if (kind.buildingType == sbBuildings_Production)
                TutorialEvent(teBtnBuyBuildingProductionPlant);
        }
        break;
    }
    case mcVehicles: {
        tVehicleData kind;
        if (FindVehicleData(name, kind) < 0 || !VehicleList)
            break;
        const std::int32_t id = VehicleList->AddNewVehicle(PlayerCommand, kind, otOwnBought);
        PlayerCommand.selectedCategory2 = mcVehicles;
        PlayerCommand.selectedItemName2 = name;
        PlayerCommand.selectedItemCost2 = cost;
        if (HasFieldCommand())
            error = VehicleList->UseFreeVehicle(farmersCenterCommand, PlayerCommand, kind, otOwnBought);
        if (error != ecNone) {
            VehicleList->DeleteByID(id);
            break;
        }
        bought = true;
        TutorialEvent(teBtnBuyRentUseVehicle);
        AddAchievementProgress(actVehicle, 1);
        Log(lmtInfo, TranslatedName("[LOG TEXT BUY VEHICLE]") + TranslatedName(kind.vehicleName), otNone, -1);
        break;
    }
    default: break;
    }
    // Stage-1 goods are booked with the job that uses them; the pen has paid for its animals.
    if (bought && books)
        Book(amount, kPay, statisticsType);
    if (error == ecNone && PlayerCommand.itemType != mcRoad && PlayerCommand.itemType != mcPlants) {
        SetObjectVisible(true);
        RefreshHUDMenu();
    }
    CloseConfirmation(Sender);
    AdvanceFieldCommand();
}

void TGUIpFarmersCenter::RentItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    const tFarmersCenterMainCategory itemType = farmersCenterCommand.selected_MainCategory;
    const std::string name = Sender->IDStr;
    const std::int32_t cost = Sender->ID2;
    PlayerCommand.itemType = itemType;
    PlayerCommand.itemName = name;
    const std::int64_t amount = HasFieldCommand() ? PendingCost() + cost : cost;
    const bool books = BooksWithJob();
    if (books && GameState.money < amount) {
        Refuse("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]");
        CloseConfirmation(Sender);
        return;
    }
    bool rented = false;
    tErrorCode error = ecNone;
    // A rental without a job would wait unseen for ever: one whose job is refused goes again.
    auto hire = [&](std::int32_t id, auto use) {
        PlayerCommand.selectedCategory2 = itemType;
        PlayerCommand.selectedItemName2 = name;
        PlayerCommand.selectedItemCost2 = cost;
        error = HasFieldCommand() ? use() : ecOther;
        if (error != ecNone) {
            VehicleList->DeleteByID(id);
            return;
        }
        rented = true;
        TutorialEvent(teBtnBuyRentUseVehicle);
    };
    if (itemType == mcVehicles && VehicleList) {
        tVehicleData kind;
        if (FindVehicleData(name, kind) >= 0)
            hire(VehicleList->AddNewVehicle(PlayerCommand, kind, otOwnRented),
                 [&] { return VehicleList->UseFreeVehicle(farmersCenterCommand, PlayerCommand, kind, otOwnRented); });
    } else if (itemType == mcFarmWorkers && VehicleList) {
        tFarmWorkerData kind;
        if (FindFarmWorkerData(name, kind) >= 0)
            hire(VehicleList->AddNewWorker(PlayerCommand, kind, otOwnRented),
                 [&] { return VehicleList->UseFreeWorker(farmersCenterCommand, PlayerCommand, kind, otOwnRented); });
    }
    if (rented && books) {
        if (TTerritory* territory =
                TerritoryList ? TerritoryList->GetItemByID(PlayerCommand.selectedTerritoryID) : nullptr)
            territory->properties.sumOfCost += PlayerCommand.selectedItemCost1 + PlayerCommand.selectedItemCost2;
        Book(amount, kPay, StatisticsTypeOf(itemType));
    }
    if (error == ecNone) {
        SetObjectVisible(true);
        RefreshHUDMenu();
    }
    CloseConfirmation(Sender);
    AdvanceFieldCommand();
}

void TGUIpFarmersCenter::SellItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    PlayerCommand.itemType = farmersCenterCommand.selected_MainCategory;
    PlayerCommand.itemName = Sender->IDStr;
    tVehicleData kind;
    // Paid only for a vehicle that was there to sell.
    if (PlayerCommand.itemType == mcVehicles && VehicleList && FindVehicleData(Sender->IDStr, kind) >= 0 &&
        VehicleList->SellVehicle(PlayerCommand, kind)) {
        SetObjectVisible(true);
        RefreshHUDMenu();
        Log(lmtInfo, TranslatedName("[LOG TEXT SELL VEHICLE]") + TranslatedName(kind.vehicleName), otNone, -1);
        Book(Sender->ID2, kReceive, kVehicleBookings);
    }
    CloseConfirmation(Sender);
    UpdateItemsScrollRange();
}

void TGUIpFarmersCenter::UseItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    PlayerCommand.itemType = farmersCenterCommand.selected_MainCategory;
    PlayerCommand.itemName = Sender->IDStr;
    tVehicleData kind;
    if (PlayerCommand.itemType == mcVehicles && VehicleList && FindVehicleData(Sender->IDStr, kind) >= 0) {
        // The stage-1 item is paid when its vehicle starts, and only then.
        const std::int64_t amount = BooksWithJob() ? PlayerCommand.selectedItemCost1 : 0;
        if (GameState.money < amount) {
            Refuse("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]");
            CloseConfirmation(Sender);
            return;
        }
        if (VehicleList->UseFreeVehicle(farmersCenterCommand, PlayerCommand, kind, otOwnBought) == ecNone) {
            TutorialEvent(teBtnBuyRentUseVehicle);
            if (amount > 0)
                Book(amount, kPay, kVehicleBookings);
        }
    }
    CloseConfirmation(Sender);
    AdvanceFieldCommand();
}

void TGUIpFarmersCenter::HelperButtonClickEvent(TGUIObject* Sender, std::int32_t MX, std::int32_t MY,
                                                TMouseButton Button, TShiftState Shift)
{
    if (DisabledSender(Sender))
        return;
    if (!HasEnoughMoney(kAdvicePrice)) {
        ShowText("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]");
        return;
    }
    if (!GameSettings.confirmWindows || !GUIRoot) {
        BuyAdvice(Sender, MX, MY, Button, Shift);
        return;
    }
    TGUIpConfirm* confirm =
        NewConfirmation(TranslatedName("[GUI HELPER PERSON GET HELP DESC]") + " <br> " + TranslatedName("[COST]") +
                        FormatThousands(kAdvicePrice) + GetCurrencyName());
    confirm->ID = kAdvicePrice;
    confirm->SetYesButtonClick([this](TGUIObject* S, std::int32_t X, std::int32_t Y, TMouseButton B, TShiftState Sh) {
        BuyAdvice(S, X, Y, B, Sh);
    });
}

void TGUIpFarmersCenter::BuyAdvice(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    if (Book(kAdvicePrice, kPay, 17)) {
        farmersCenterHelperPersonAcceptButton->SetButtonEnabled(false);
        TutorialEvent(teBtnAdvice);
        for (const auto& plant : PlantDataList) {
            if (MissionData)
                MissionData->GetAdviceForPlant(*plant);
            plant->properties.preferredGeneratedOn = GameState.gameDate;
        }
        UpdateItemsScrollRange();
    } else {
        ShowText("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]");
    }
    CloseConfirmation(Sender);
}

void TGUIpFarmersCenter::PickRoadForPlacement(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    PlayerCommand.itemType = farmersCenterCommand.selected_MainCategory;
    PlayerCommand.itemName = Sender->IDStr;
    PlayerCommand.fromPos = kNoCell;
    PlayerCommand.toPos = kNoCell;
    tRoadData road;
    PlayerCommand.roadImageName = GetRoadDataByName(Sender->IDStr, road) >= 0 ? road.imageName : std::string();
    SetObjectVisible(false);
    RefreshHUDMenu();
}

void TGUIpFarmersCenter::PickBuildingForPlacement(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                  TShiftState)
{
    if (DisabledSender(Sender))
        return;
    PlayerCommand.itemType = farmersCenterCommand.selected_MainCategory;
    PlayerCommand.itemName = Sender->IDStr;
    PlayerCommand.fromPos = kNoCell;
    PlayerCommand.toPos = kNoCell;
    SetObjectVisible(false);
    RefreshHUDMenu();
}

} // namespace quorvane
