/*
 * Lets the player rent, buy, sell or buy out a rectangle of land, or end its rent, in one window
 * with two modes. RefreshData turns the current rectangle into a hint, a soil figure, button
 * states and prices, and the deals later use the prices it stored. A click goes through
 * ActionButtonClickEvent, which calls RentOrTerminateRent or BuyOrSell directly or hangs it on a
 * confirmation's Yes button. Both end in Finish, which resets the drag, drops the confirmation and
 * frees the window, unless the marked-out land or its payment falls through; then the window stays
 * open and is refreshed.
 */
#include "screens/UGUIpRentBuySellTerritory.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/USoundMusic.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpTutorial.h"
#include "screens/WindowLabel.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <string>

namespace quorvane {

namespace {

constexpr std::uint8_t kLabelSkin = 8;
constexpr std::uint8_t kShortOfMoneySkin = 3;
constexpr float kSoundVolume = 0.5f;
constexpr const char* kBreak = " <br> ";

std::string Money(std::int64_t amount)
{
    return FormatThousands(amount) + GetCurrencyName();
}

std::string PerDay(std::int64_t amount)
{
    return Money(amount) + " / " + TranslatedName("[DAY]");
}

// A sender that is not a button counts as enabled, because the cast then gives null and the result
// is false.
bool DisabledSender(const TGUIObject* sender)
{
    const auto* button = dynamic_cast<const TGUIeButton*>(sender);
    return button && !button->ButtonEnabled();
}

// Tells the player that the land still has something on it. The message belongs to MissionData and
// not to this window, so it can be shown just before the window closes.
void ShowNotClear()
{
    if (MissionData)
        MissionData->CreateTextWindow(TranslatedName("[GUI TERRITORY IS NOT CLEAR]"), true, true);
}

// A reason on a line of its own below the hint's caption.
void AddReason(std::string& hint, const char* key)
{
    hint += kBreak + TranslatedName(key);
}

} // namespace

// The cast also covers the closed state: a null global gives null back.
TGUIpRentBuySellTerritory* OpenTerritoryWindow()
{
    return dynamic_cast<TGUIpRentBuySellTerritory*>(GUIRentBuySellTerritory);
}

// The root owns the new window. Without a root or mission data nothing is made and the caller gets
// null.
TGUIObject* MakeGUIRentBuySellTerritory(const tWindowArguments& arguments)
{
    if (!GUIRoot || !MissionData)
        return nullptr;
    return GUIRoot->AddNew<TGUIpRentBuySellTerritory>(arguments.territoryBuy, arguments.territoryID);
}

// Safe to call twice, since it does nothing when no window is open. The window is freed by
// CloseGameWindow, so the steps after it touch globals alone; a member call from here on would use
// freed memory.
void CloseGUIRentBuySellTerritory()
{
    // The map's views belong to the HUD's buttons while no territory window is open.
    if (!GUIRentBuySellTerritory)
        return;
    CloseGameWindow(mwRentBuySellTerritory);
    if (MissionData) {
        MissionData->showAnimatedLayerWithAlpha = false;
        MissionData->showOwnedTerritory = false;
        MissionData->colorTargetReached = false;
    }
    TerritoryDragValid = false;
}

// A territory's position and size are copied into the same fields that a drag on the map fills, so
// RefreshData works on one kind of rectangle. With -1 or an unknown ID selectedTerritory stays
// null and the size stays 0x0, which RefreshData shows as dashes with both buttons disabled.
// CreateGUI comes last because it reads these fields.
TGUIpRentBuySellTerritory::TGUIpRentBuySellTerritory(bool buyWindow, std::int32_t territoryID)
    : TGUIpGameWindow(mwRentBuySellTerritory), buyWindowsActivated(buyWindow)
{
    if (territoryID != -1 && TerritoryList) {
        selectedTerritory = TerritoryList->GetItemByID(territoryID);
        if (selectedTerritory) {
            const tTerritoryProperties& p = selectedTerritory->properties;
            territoryPos = p.territoryPos;
            territorySizeX = p.territoryWidth;
            territorySizeY = p.territoryHeight;
        }
    }
    CreateGUI();
}

void TGUIpRentBuySellTerritory::CreateGUI()
{
    // Switches on the map's animated layer for as long as the window is open;
    // CloseGUIRentBuySellTerritory switches it off again.
    if (MissionData)
        MissionData->showAnimatedLayerWithAlpha = true;
    doGUIRefresh = false;
    const float x = X(), y = Y();
    CreatePanel("RentBuySellTerritory");
    CreateCaptions(x, y);
    label_territorySize = AddLabel(*container, x + 150, y + 44, "", aLeft);
    label_averageSoilQuality = AddLabel(*container, x + 150, y + 64, "", aLeft);
    label_actualRentPrice = AddLabel(*container, x + 150, y + 84, "", aLeft);
    label_rentPrice = AddLabel(*container, x + 188, y + 110, "", aCenter);
    label_buyPrice = AddLabel(*container, x + 306, y + 110, "", aCenter);
    // Tall enough for five lines of the font: the caption and the most reasons a rectangle has
    // at once (the ground, the road and both sizes, or the ground, the road, the size and the
    // money).
    label_hint = container->AddNew<TGUIeFragmentedLabel>(
        {.x = x + 16, .y = y + 175, .width = 335, .height = 85, .skin = kLabelSkin});
    CreateButtons(x, y);
    // Has to follow the creation of the labels, stars and buttons, since it writes to them without
    // null checks.
    RefreshData();
}

// The title, the captions of the figures and the soil quality's stars.
void TGUIpRentBuySellTerritory::CreateCaptions(float x, float y)
{
    AddLabel(
        *container, x + static_cast<float>(Round(Width() / 2.0)), y + 9,
        TranslatedName(buyWindowsActivated ? "[GUI PANEL RENT/BUY TERRITORY]" : "[GUI PANEL UNRENT/SELL TERRITORY]"),
        aCenter);
    const struct {
        const char* key;
        float y;
    } captions[] = {{"[GUI TERRITORY SIZE]", 44},
                    {"[GUI TERRITORY SOIL QUALITY]", 64},
                    {"[GUI TERRITORY ACTUAL RENT PRICE]", 84},
                    {"[GUI TERRITORY PRICE]", 110}};
    for (const auto& c : captions)
        AddLabel(*container, x + 140, y + c.y, TranslatedName(c.key), aRight);
    TGfxImage* starImage = GuiImage("stars_16x16");
    for (std::size_t i = 0; i < stars.size(); ++i)
        stars[i] = container->AddNew<TGUIeImage>(
            {.x = x + 210 + 18 * static_cast<float>(i), .y = y + 64, .image = starImage, .pattern = 1});
}

// Rent (or end the rent), buy (or sell) and close; the first two start disabled.
void TGUIpRentBuySellTerritory::CreateButtons(float x, float y)
{
    // In the terminate/sell window the second button sells a bought field but buys out a rented
    // one, so the hint depends on Rented() as well as on the mode.
    const bool buyHint = buyWindowsActivated || Rented();
    TGfxImage* buttons = GuiImage("button_gui_Territory_60x40");
    const auto button = [&](float bx, float by, TGfxImage* image, std::int32_t pattern, const char* hint,
                            bool enabled) {
        auto* b = container->AddNew<TGUIeButton>({.x = x + bx,
                                                  .y = y + by,
                                                  .image = image,
                                                  .patternNormal = pattern,
                                                  .enabled = enabled,
                                                  .hint = TranslatedName(hint)});
        b->ClickSound = 1;
        b->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
        return b;
    };
    const auto action = MemberClick(*this, &TGUIpRentBuySellTerritory::ActionButtonClickEvent);
    // Both action buttons share one click handler, which tells them apart by ID: 1 is the rent
    // side, anything else the buy side. They start disabled until RefreshData decides.
    button_Rent =
        button(157, 130, buttons, 0,
               buyWindowsActivated ? "[GUI TERRITORY BUTTON RENT]" : "[GUI TERRITORY BUTTON TERMINATE RENT]", false);
    button_Rent->ID = 1;
    button_Rent->FMouseUpEvent = action;
    button_Buy =
        button(275, 130, buttons, 4, buyHint ? "[GUI TERRITORY BUTTON BUY]" : "[GUI TERRITORY BUTTON SELL]", false);
    button_Buy->ID = 2;
    button_Buy->FMouseUpEvent = action;
    TGUIeButton* close = button(341, 11, GuiImage("button_close_16x16"), 0, "[GUI CLOSE]", true);
    close->FMouseUpEvent = MemberClick(*this, &TGUIpRentBuySellTerritory::CloseButtonClickEvent);
}

bool TGUIpRentBuySellTerritory::Rented() const
{
    return selectedTerritory && selectedTerritory->properties.territoryOwner() == otOwnRented;
}

// The order matters. AreaHint may add the size bit to enableBuyRent, which EnableButtons then
// reads; the soil quality must be known before ShowArea and ShowPrices; and ShowPrices runs after
// EnableButtons because it may switch Buy off again. The hint is set last, once the money reason
// can have been added.
void TGUIpRentBuySellTerritory::RefreshData()
{
    const std::int32_t w = territorySizeX, h = territorySizeY;
    // A side of 2 or less counts as no real rectangle: 3x3 gets figures, 2x10 gets dashes. The
    // early return also leaves rentPrice and buyPrice at their earlier values.
    const bool sizeValid = w > 2 && h > 2;
    std::string hint = AreaHint();
    soilQuality = static_cast<std::int32_t>(Round(static_cast<double>(GetAverageSoilNutrient(territoryPos, w, h))));
    EnableButtons(sizeValid);
    if (!sizeValid) {
        label_territorySize->setText("-");
        label_averageSoilQuality->setText("-");
        label_rentPrice->setText("");
        label_buyPrice->setText("");
        for (TGUIeImage* star : stars)
            star->SetPattern(1);
        label_hint->setText(hint);
        return;
    }
    ShowArea();
    ShowPrices(hint);
    label_hint->setText(hint);
}

// The hint's reasons the rectangle cannot be taken (marking a size out of range), or OK.
std::string TGUIpRentBuySellTerritory::AreaHint()
{
    const std::int32_t w = territorySizeX, h = territorySizeY;
    std::string hint = TranslatedName("[HINT]");
    if (enableBuyRent & kAreaNotFree)
        AddReason(hint, "[HINT TERRITORY MUST BE PLACED ON FREE GROUND]");
    if (enableBuyRent & kAreaWithoutRoad)
        AddReason(hint, "[HINT TERRITORY MUST BE PLACED NEXT TO A ROAD]");
    // One short side is enough to fail, however long the other is. The bit set here is what keeps
    // the buttons of a buy window disabled.
    if (w < kMinTerritorySide || h < kMinTerritorySide) {
        AddReason(hint, "[HINT MINIMUM TERRITORY]");
        enableBuyRent |= kAreaSizeOutOfRange;
    }
    // Multiplied in 64 bits, since two 32-bit sides can overflow: 50000 x 50000 is 2,500,000,000,
    // above the 32-bit limit of 2,147,483,647. An area of exactly kMaxTerritoryCells is still
    // allowed.
    if (static_cast<std::int64_t>(w) * h <= kMaxTerritoryCells) {
        AddReason(hint, "[OK]");
    } else {
        AddReason(hint, "[HINT MAXIMUM TERRITORY]");
        enableBuyRent |= kAreaSizeOutOfRange;
    }
    return hint;
}

// With a territory selected, placement problems play no part; its state decides. A busy rented
// field can still be bought out but its rent cannot be ended, while a busy bought field offers
// neither button. Without a territory, both buttons need a valid size and no bit set in
// enableBuyRent.
void TGUIpRentBuySellTerritory::EnableButtons(bool sizeValid)
{
    if (selectedTerritory) {
        const bool busy = selectedTerritory->properties.isBusy;
        button_Rent->SetButtonEnabled(Rented() && !busy);
        button_Buy->SetButtonEnabled(Rented() || !busy);
    } else {
        const bool takeable = sizeValid && enableBuyRent == 0;
        button_Rent->SetButtonEnabled(takeable);
        button_Buy->SetButtonEnabled(takeable);
    }
}

// The size, the soil quality with its stars and the rent paid now.
void TGUIpRentBuySellTerritory::ShowArea()
{
    const std::int32_t w = territorySizeX, h = territorySizeY;
    label_territorySize->setText(IntToStr(w) + "x" + IntToStr(h) + " (" + FormatThousands(std::int64_t{w} * h) + " " +
                                 TranslatedName("[SQUARE]") + ")");
    label_averageSoilQuality->setText(IntToStr(soilQuality) + "%");
    label_actualRentPrice->setText(Rented() ? PerDay(selectedTerritory->properties.price) : "-");
    const std::uint8_t soilClass = GetSoilQualityClass(soilQuality);
    // Star i stands for a quality of 19 * i, so the five stars sample 0, 19, 38, 57 and 76
    // percent. A star gets pattern 0 when the class at its sample is below the soil's class,
    // otherwise pattern 1, the one the stars have when no rectangle is shown.
    for (std::size_t i = 0; i < stars.size(); ++i)
        stars[i]->SetPattern(GetSoilQualityClass(19 * static_cast<std::int32_t>(i)) >= soilClass ? 1 : 0);
}

// What Buy pays: the price in the buy window, the buy-out of a rented field; a sale pays out.
// A price beyond the money is shown red, named in the hint, and disables Buy.
void TGUIpRentBuySellTerritory::ShowPrices(std::string& hint)
{
    const std::int32_t w = territorySizeX, h = territorySizeY;
    // True while Buy costs the player money. It turns false for the sale of a bought field, so a
    // price above the player's funds neither turns red nor blocks the sale.
    bool pays = true;
    if (buyWindowsActivated) {
        rentPrice = CalculateLandPrice(0, soilQuality, w, h);
        buyPrice = CalculateLandPrice(1, soilQuality, w, h);
        label_rentPrice->setText(PerDay(rentPrice));
    } else {
        rentPrice = 0;
        pays = Rented();
        // The first argument picks the kind of price: 0 the daily rent, 1 the purchase or buy-out
        // price, 3 what a sale pays.
        buyPrice = CalculateLandPrice(pays ? 1 : 3, soilQuality, w, h);
        label_rentPrice->setText("0" + GetCurrencyName());
    }
    label_buyPrice->setText(Money(buyPrice));
    // Having exactly the price is enough: with a price of 1000, money of 999 disables Buy and 1000
    // does not. The other branch restores the normal skin, because the same label is reused on
    // each refresh and would otherwise stay red.
    if (pays && GameState.money < buyPrice) {
        label_buyPrice->skinNum = kShortOfMoneySkin;
        AddReason(hint, "[GUI TERRITORY YOU DON'T HAVE ENOUGH MONEY TO BUY]");
        button_Buy->SetButtonEnabled(false);
    } else {
        label_buyPrice->skinNum = kLabelSkin;
    }
}

// Without confirmation windows the deal runs at once; otherwise the same handler is attached to
// the Yes button, so both ways perform identical steps. A disabled button's click is dropped
// before either.
void TGUIpRentBuySellTerritory::ActionButtonClickEvent(TGUIObject* Sender, std::int32_t MX, std::int32_t MY,
                                                       TMouseButton Button, TShiftState Shift)
{
    if (!Sender || DisabledSender(Sender))
        return;
    const bool rent = Sender->ID == 1;
    if (!GameSettings.confirmWindows || !GUIRoot) {
        // The action closes the window: nothing of it is touched after.
        if (rent)
            RentOrTerminateRent(Sender, MX, MY, Button, Shift);
        else
            BuyOrSell(Sender, MX, MY, Button, Shift);
        return;
    }
    // The amounts quoted are the stored rentPrice and buyPrice, the same fields the deal passes
    // on, so the player confirms the figure that is charged. Ending a rent quotes no cost.
    std::string message;
    if (rent && buyWindowsActivated)
        message = TranslatedName("[GUI TERRITORY CONFIRM RENT]") + kBreak + TranslatedName("[COST]") +
                  Money(rentPrice) + "/" + TranslatedName("[DAY]");
    else if (rent)
        message = TranslatedName("[GUI TERRITORY CONFIRM TERMINATE RENT]");
    else
        message = TranslatedName(buyWindowsActivated || Rented() ? "[GUI TERRITORY CONFIRM BUY]"
                                                                 : "[GUI TERRITORY CONFIRM SELL]") +
                  kBreak + TranslatedName("[COST]") + Money(buyPrice);
    auto* confirm =
        GUIRoot->AddNew<TGUIpConfirm>(kLabelSkin, nullptr, 1, GuiImage("gui_64x64"), GuiImage("gui_buttons_48x32"), 0,
                                      4, TranslatedName("[GUI header confirmation]"), message, false);
    GUIConfirm = confirm;
    confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
    // The Yes handler is bound to this window, so the confirmation must not outlive it. Finish
    // therefore dismisses the confirmation before it closes the window.
    if (rent)
        confirm->SetYesButtonClick(MemberClick(*this, &TGUIpRentBuySellTerritory::RentOrTerminateRent));
    else
        confirm->SetYesButtonClick(MemberClick(*this, &TGUIpRentBuySellTerritory::BuyOrSell));
}

// Has a side effect when it returns true: enableBuyRent is replaced with the current placement
// problems, so that the RefreshData call which follows names them and disables the buttons.
bool TGUIpRentBuySellTerritory::AreaGone()
{
    if (TerritoryAreaTakeable(territoryPos, territorySizeX, territorySizeY))
        return false;
    // The computer farmer may have taken cells while the clock ran between the drag and the press.
    bool free = false;
    // The second corner is inclusive, hence the -1: a 5x4 area at (10, 20) ends at (14, 23).
    enableBuyRent = static_cast<std::uint8_t>(TerritoryAreaState(
        territoryPos, {territoryPos.X + territorySizeX - 1, territoryPos.Y + territorySizeY - 1, -1}, free));
    return true;
}

// The area is checked again before renting because time may have passed since the drag. Ending a
// rent closes the window even when the land is not clear; the message from TerminateRent then
// explains why nothing changed.
void TGUIpRentBuySellTerritory::RentOrTerminateRent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (buyWindowsActivated) {
        if (AreaGone()) {
            DismissConfirmation();
            RefreshData();
            return;
        }
        RentLand(territoryPos, territorySizeX, territorySizeY, rentPrice);
        PlaySoundEffect("GUI/rent_territory.wav", 0.0f, kSoundVolume);
        TutorialEvent(teBtnBuyTerritory);
    } else if (selectedTerritory) {
        TerminateRent();
    }
    Finish(true);
}

void TGUIpRentBuySellTerritory::TerminateRent()
{
    if (EndRent(selectedTerritory) == tLandDeal::notClear)
        ShowNotClear();
}

void TGUIpRentBuySellTerritory::BuyOrSell(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (buyWindowsActivated) {
        // Bought only once paid: a refused payment leaves the window open with the money hint.
        if (AreaGone() || !BuyLand(territoryPos, territorySizeX, territorySizeY, buyPrice)) {
            DismissConfirmation();
            RefreshData();
            return;
        }
        PlaySoundEffect("GUI/buy_territory.wav", 0.0f, kSoundVolume);
        TutorialEvent(teBtnBuyTerritory);
    } else if (selectedTerritory) {
        SellOrBuyOut();
    }
    // The border is not rebuilt here: a completed sale or buy-out has already done so in
    // SellOrBuyOut.
    Finish(false);
}

// The caller has checked that selectedTerritory is set. Rented() is read before the deal and picks
// buy-out or sale, the same test ShowPrices used to work out buyPrice. When the land is not clear
// the border is left alone.
void TGUIpRentBuySellTerritory::SellOrBuyOut()
{
    const tLandDeal deal = Rented() ? BuyOutLand(*selectedTerritory, buyPrice) : SellLand(selectedTerritory, buyPrice);
    if (deal == tLandDeal::notClear) {
        ShowNotClear();
        return;
    }
    if (TerritoryList)
        TerritoryList->CreateTerritoryBorder(-1, true);
}

// Members are written first and the close comes last, because it frees the window. With border
// true, the territory borders are rebuilt for the changed land.
void TGUIpRentBuySellTerritory::Finish(bool border)
{
    if (MissionData)
        MissionData->colorTargetReached = false;
    territorySizeX = 1;
    territorySizeY = 1;
    TerritoryDragValid = false;
    if (border && TerritoryList)
        TerritoryList->CreateTerritoryBorder(-1, true);
    DismissConfirmation();
    CloseGUIRentBuySellTerritory();
}

void TGUIpRentBuySellTerritory::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                      TShiftState)
{
    CloseGUIRentBuySellTerritory();
}

} // namespace quorvane
