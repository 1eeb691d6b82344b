// The farmers centre's actions: the confirmation step with its checks, and unlocking, buying,
// renting, selling and using an item, the plant advice and the picks that start a placement on
// the map. The deals themselves are src/simulation/FarmersCentreDeals: the window asks, calls
// the deal of the selected category and moves its field command on.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameProcedures.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpMission.h"
#include "simulation/FarmersCentreDeals.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"

#include <memory>

namespace quorvane {

namespace {

using TAction = void (TGUIpFarmersCenter::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);

// Each word ends in a blank so that it joins the action word in one translation key: mcVehicles
// with ctBuy gives "[CONFIRM VEHICLE BUY]". A category without a word adds nothing, which leaves
// "[CONFIRM BUY]".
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

// The Yes handler of an action; Use asks no question.
TAction ActionOf(tConfirmType type)
{
    switch (type) {
    case ctUnlock: return &TGUIpFarmersCenter::UnlockItem;
    case ctBuy: return &TGUIpFarmersCenter::BuyItem;
    case ctRent: return &TGUIpFarmersCenter::RentItem;
    case ctSell: return &TGUIpFarmersCenter::SellItem;
    case ctUse: break;
    }
    // The null result makes CreateConfirmWindow return before it quotes a price or opens a window,
    // so UseItem is not started from there.
    return nullptr;
}

// The question: what is done to which entry, and what it costs in money or stars.
std::string QuestionText(tConfirmType type, tFarmersCenterMainCategory category, const std::string& name,
                         std::int64_t shown)
{
    // Indexed by the tConfirmType value, so the order must follow the enum. There is no word for
    // ctUse, which must not get this far; CreateConfirmWindow turns it away first. The closing
    // bracket of the key is part of the word.
    static constexpr const char* kActionWords[] = {"UNLOCK]", "BUY]", "RENT]", "SELL]"};
    // Unlocking is paid in stars and the other actions in money. The blank is put in front of the
    // star word here, while the currency name is appended as it comes.
    const std::string unit = type == ctUnlock ? " " + TranslatedName("[GUI INFO STAR]") : GetCurrencyName();
    return TranslatedName(std::string("[CONFIRM ") + ConfirmWord(category) + kActionWords[type]) + " " +
           TranslatedName(name) + " <br> <br> " + TranslatedName("[COST]") + FormatThousands(shown) + unit;
}

// A Sender that is null or no button counts as enabled, because the cast then yields null. The
// handlers read Sender right after this test, so they must be given a real object.
bool DisabledSender(const TGUIObject* sender)
{
    const auto* button = dynamic_cast<const TGUIeButton*>(sender);
    return button && !button->ButtonEnabled();
}

void ShowText(const std::string& key)
{
    if (MissionData)
        MissionData->CreateTextWindow(TranslatedName(key), false, true);
}

// Does nothing while there is no mission window or its menu slot is still empty, so the deals can
// call it unconditionally.
void RefreshHUDMenu()
{
    if (GUIMission && GUIMission->MissionGUIWindow[kHUDMenuSlot])
        GUIMission->MissionGUIWindow[kHUDMenuSlot]->RefreshData();
}

// The confirmation window of the shop, its Yes and No still to be set.
TGUIpConfirm* NewConfirmation(const std::string& message)
{
    // GUIRoot must exist: both callers test it first and run the action directly when it is
    // missing.
    auto* confirm =
        GUIRoot->AddNew<TGUIpConfirm>(std::uint8_t{8}, nullptr, 1, GuiImage("gui_64x64"), GuiImage("gui_buttons_48x32"),
                                      0, 4, TranslatedName("[GUI header confirmation]"), "", false);
    GUIConfirm = confirm;
    confirm->forceShow = true;
    confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
    confirm->SetOutText(message);
    return confirm;
}

} // namespace

void TGUIpFarmersCenter::CreateConfirmWindow(tConfirmType typeIdx, tFarmersCenterMainCategory itemCategory,
                                             const std::string& SenderIDStr, std::int32_t cost, std::int32_t quantity)
{
    const TAction action = ActionOf(typeIdx);
    if (!action)
        return;
    // What will be booked: in a field command the first stage's item is paid with this one.
    const tShopQuote quote =
        QuoteDeal(typeIdx, itemCategory, SenderIDStr, cost, quantity, farmersCenterCommand, PlayerCommand);
    // A refused quote is reported and ends the request here, before a question is opened or an
    // action is run.
    if (quote.refusal != tShopDeal::done) {
        ReportRefusal(quote.refusal);
        return;
    }
    if (GameSettings.confirmWindows && GUIRoot) {
        TGUIpConfirm* confirm = NewConfirmation(QuestionText(typeIdx, itemCategory, SenderIDStr, quote.shown));
        // UnlockItem takes the category from this ID, whereas buying, renting and selling go by
        // the category selected in farmersCenterCommand when Yes is clicked.
        confirm->ID = itemCategory;
        // The question displays quote.shown, but the action is handed quote.total; BuyItem and
        // RentItem pass on what they find in ID2 as the cost.
        confirm->ID2 = static_cast<std::int32_t>(quote.total);
        confirm->IDStr = SenderIDStr;
        confirm->SetYesButtonClick(MemberClick(*this, action));
        return;
    }
    // The action runs at once with a button that carries what the Yes button would.
    const auto sender = std::make_unique<TGUIeButton>(TGUIeButton::tOptions{.image = GuiImage("gui_64x64")});
    // This button is never added to a window and dies with this function, so an action must not
    // keep the pointer. Being a local, it can still be destroyed properly after the action has
    // freed the farmers centre.
    sender->ID = itemCategory;
    sender->ID2 = static_cast<std::int32_t>(quote.total);
    sender->IDStr = SenderIDStr;
    (this->*action)(sender.get(), 0, 0, platform::mbLeft, 0);
}

// On a card's button ID holds the tConfirmType, IDStr the entry and ID2 the price. On the Sender
// that reaches UnlockItem or BuyItem, ID holds the category instead, so the two kinds of Sender
// cannot be swapped.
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
    // Setting the scroll range again also refills the cards, which is how the unlocked entry gets
    // its new look.
    if (UnlockCatalogueEntry(static_cast<tFarmersCenterMainCategory>(Sender->ID), Sender->IDStr) == tShopDeal::done)
        UpdateItemsScrollRange();
    DismissConfirmation();
}

// Picks the deal by the selected category, not by the Sender. Farm workers have no case because
// they are rented, and the result none does not stop FinishDeal: it returns early for noMoney
// alone.
tShopDeal TGUIpFarmersCenter::Purchase(const std::string& name, std::int32_t cost)
{
    const tFarmersCenterCommandParams& order = farmersCenterCommand;
    switch (order.selected_MainCategory) {
    case mcRoad: return BuyRoad(order, PlayerCommand, name, cost);
    case mcPlants: return BuySeed(order, PlayerCommand, name, cost);
    case mcFertilizers: return BuyFertilizer(order, PlayerCommand, name, cost);
    case mcSpray: return BuySpray(order, PlayerCommand, name, cost);
    case mcAnimals: return BuyAnimals(PlayerCommand, name, cost);
    case mcBuildings: return BuyBuilding(order, PlayerCommand, name, cost);
    case mcVehicles: return BuyVehicle(order, PlayerCommand, name, cost);
    default: return tShopDeal::none;
    }
}

tShopDeal TGUIpFarmersCenter::Rental(const std::string& name, std::int32_t cost)
{
    switch (farmersCenterCommand.selected_MainCategory) {
    case mcVehicles: return RentVehicle(farmersCenterCommand, PlayerCommand, name, cost);
    case mcFarmWorkers: return RentFarmWorker(farmersCenterCommand, PlayerCommand, name, cost);
    default: return tShopDeal::none;
    }
}

// Common end of buying and renting. AdvanceFieldCommand has to stay the last call, since it may
// close and free this window; callers must not touch a member afterwards either.
void TGUIpFarmersCenter::FinishDeal(tShopDeal deal)
{
    // What the money does not cover leaves the window and its command as they were.
    if (deal == tShopDeal::noMoney) {
        DismissConfirmation();
        return;
    }
    // The road tool goes on laying roads of the kind with the window hidden.
    if (deal != tShopDeal::jobRefused && PlayerCommand.itemType != mcRoad && PlayerCommand.itemType != mcPlants) {
        // A refused job skips this block too, so the window is not brought back and the menu is
        // not refreshed, yet the field command is still advanced below.
        SetObjectVisible(true);
        RefreshHUDMenu();
    }
    DismissConfirmation();
    AdvanceFieldCommand();
}

void TGUIpFarmersCenter::BuyItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    // The deal reads IDStr and ID2 before FinishDeal dismisses the confirmation, so nothing is
    // taken from Sender once its window may be going away.
    FinishDeal(Purchase(Sender->IDStr, Sender->ID2));
}

void TGUIpFarmersCenter::RentItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    FinishDeal(Rental(Sender->IDStr, Sender->ID2));
}

// Vehicles are what can be sold; for another category the question is dismissed and the cards are
// reloaded without a deal. Unlike a purchase, a sale does not advance the field command.
void TGUIpFarmersCenter::SellItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    if (farmersCenterCommand.selected_MainCategory == mcVehicles &&
        SellOwnVehicle(PlayerCommand, Sender->IDStr, Sender->ID2) == tShopDeal::done) {
        SetObjectVisible(true);
        RefreshHUDMenu();
    }
    DismissConfirmation();
    UpdateItemsScrollRange();
}

// Takes no cost from the Sender, just the vehicle's name. The deal is made before the confirmation
// is dismissed, and AdvanceFieldCommand comes last because it may free the window.
void TGUIpFarmersCenter::UseItem(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    const tShopDeal deal = farmersCenterCommand.selected_MainCategory == mcVehicles
                               ? UseOwnVehicle(farmersCenterCommand, PlayerCommand, Sender->IDStr)
                               : tShopDeal::none;
    DismissConfirmation();
    if (deal != tShopDeal::noMoney)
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
    // With confirmations off the clicked button itself goes on to BuyAdvice as its Sender.
    if (!GameSettings.confirmWindows || !GUIRoot) {
        BuyAdvice(Sender, MX, MY, Button, Shift);
        return;
    }
    TGUIpConfirm* confirm =
        NewConfirmation(TranslatedName("[GUI HELPER PERSON GET HELP DESC]") + " <br> " + TranslatedName("[COST]") +
                        FormatThousands(kAdvicePrice) + GetCurrencyName());
    confirm->ID = kAdvicePrice;
    confirm->SetYesButtonClick(MemberClick(*this, &TGUIpFarmersCenter::BuyAdvice));
}

void TGUIpFarmersCenter::BuyAdvice(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    if (BuyPlantAdvice() == tShopDeal::done) {
        // A disabled button is dropped by DisabledSender, so the advice cannot be bought a second
        // time through it. The new scroll range then reloads the cards.
        farmersCenterHelperPersonAcceptButton->SetButtonEnabled(false);
        UpdateItemsScrollRange();
    }
    DismissConfirmation();
}

// Starts the road tool: the choice is stored in PlayerCommand and the window is hidden, not
// closed, so farmersCenterCommand survives. The item type stored here is what FinishDeal tests to
// keep the window hidden between purchases.
void TGUIpFarmersCenter::PickRoadForPlacement(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (DisabledSender(Sender))
        return;
    PlayerCommand.itemType = farmersCenterCommand.selected_MainCategory;
    PlayerCommand.itemName = Sender->IDStr;
    // Both ends are reset so that cells picked for an earlier placement are not taken over.
    PlayerCommand.fromPos = kNoCell;
    PlayerCommand.toPos = kNoCell;
    tRoadData road;
    // A negative index means that no road has this name; the image name is then emptied, so that
    // the one of the previous road does not remain.
    PlayerCommand.roadImageName = GetRoadDataByName(Sender->IDStr, road) >= 0 ? road.imageName : std::string();
    SetObjectVisible(false);
    RefreshHUDMenu();
}

// Works like PickRoadForPlacement without the road image. If the item type is still a building
// when the purchase ends, FinishDeal shows the window again, which it does not do for roads.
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
