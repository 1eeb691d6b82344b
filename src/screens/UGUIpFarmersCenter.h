#pragma once

// The farmers centre: the shop of the game. It lists the entries of one main category at a time
// on four item cards and offers unlocking, buying, renting, selling and using them; opened from
// a field's or a pen's panel it walks a field command through its stages and closes itself once
// the job has been given. The actions live in UGUIpFarmersCenterActions.cpp, the deals they
// make in simulation/FarmersCentreDeals.

#include "core/UGameVariables.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/GameWindows.h"
#include "simulation/FarmersCentreDeals.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

class TGUIeButton;
class TGUIeImage;
class TGUIpFarmersCenterItem;

class TGUIpFarmersCenter : public TGUIpGameWindow {
public:
    // The filter mcNone shows the roads; a name filter shows only that plant or animal.
    TGUIpFarmersCenter(tFarmersCenterMainCategory mainCategoryFilter, tFarmersCenterSubCategory subCategory,
                       bool paramLockCategory, bool paramLockSubCategory, std::int32_t quantity,
                       tFarmersCenterCommand param_command, const std::string& nameFilter = {});

    // Builds the elements; setting the scroll range then fills the window.
    void CreateGUI();
    // Buttons, helper, breadcrumb, sub-category buttons and cards in line with the command.
    void RefreshData();
    // The opener asks again: the window shows and is brought up to date.
    void RefreshWindow() override;
    // Another opener asks: the window shows and starts afresh from its opening (categories,
    // locks, quantity, command and name filter), in its place and with the clock it found.
    void ReopenWindow(const tFarmersCenterOpening& opening);
    // What the window was last opened with.
    const tFarmersCenterOpening& Opening() const { return opening_; }
    void LoadSubCategoryWithButtons();
    void AddNewButtonForSubCategory(tFarmersCenterSubCategory subCategory, const std::string& buttonHint);
    // The sub-category buttons, then the cards: one per matching entry from the scroll position
    // on, the others hidden.
    void LoadItemsToContainers();

    // The checks of stars, money and garage slots, then the question, or with confirmations off
    // the action at once. The action may close and free this window: nothing of it is touched
    // after.
    void CreateConfirmWindow(tConfirmType typeIdx, tFarmersCenterMainCategory itemCategory,
                             const std::string& SenderIDStr, std::int32_t cost, std::int32_t quantity);

    void MainCategoryButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                      TShiftState Shift);
    void SubCategoryButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                     TShiftState Shift);
    void ItemsScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection valueDirection);
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);

    // The actions (the Yes handlers read ID, ID2 and IDStr from their Sender); a disabled
    // button as Sender does nothing.
    void ItemButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                              TShiftState Shift);
    void UnlockItem(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    void BuyItem(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    void RentItem(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    void SellItem(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    void UseItem(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    void HelperButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void BuyAdvice(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    void PickRoadForPlacement(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                              TShiftState Shift);
    void PickBuildingForPlacement(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                  TShiftState Shift);

    // The entries of the selected main and sub-category, in catalogue order, by name key: what
    // the scroll range counts (the cards' name filter does not apply).
    std::vector<std::string> MatchingEntries() const;
    void UpdateItemsScrollRange();
    // After a buy, rent or use: a given job closes the window, a stage-1 purchase moves on to
    // the vehicles or workers of its stage 2.
    void AdvanceFieldCommand();
    // Resets the commands, then frees the window (the close box's work): nothing of the window
    // is touched after it.
    void CloseWindow();

    std::array<TGUIeButton*, 8> button_MainCategory{};
    TGUIeWindow* container_SubCategory = nullptr;
    TGUIeWindow* container_ForItems = nullptr;
    TGUIeWindow* label_Category = nullptr;
    TGUIeScrollBar* scrollBarForItems = nullptr;
    TGUIeImage* farmersCenterHelperPerson = nullptr;
    TGUIeButton* farmersCenterHelperPersonAcceptButton = nullptr;
    std::array<TGUIpFarmersCenterItem*, 4> items{};
    bool lockCategory = false;
    bool lockSubCategory = false;
    tFarmersCenterCommandParams farmersCenterCommand;
    bool doGUIRefresh = false;

private:
    void TakeOpening(tFarmersCenterMainCategory mainCategoryFilter, tFarmersCenterSubCategory subCategory,
                     bool paramLockCategory, bool paramLockSubCategory, std::int32_t quantity,
                     tFarmersCenterCommand param_command, const std::string& nameFilter);

    // The parts of the window CreateGUI builds.
    void CreateTitleAndClose(float left, float top);
    void CreateHelperPerson(float left, float top);
    void CreateCategoryRows(float left, float top);
    void CreateCards(float left, float top);
    void CreateScrollBar(float left, float top);

    // The deal of the selected category for the entry at the cost.
    tShopDeal Purchase(const std::string& name, std::int32_t cost);
    tShopDeal Rental(const std::string& name, std::int32_t cost);
    // After a purchase or rental: the window shows again and its field command moves on.
    void FinishDeal(tShopDeal deal);

    // The last opening; its name filter is the opener's one plant or animal, which the cards of
    // those categories alone show.
    tFarmersCenterOpening opening_;
};

// The card rows are scrolled two cards at a time.
inline constexpr std::int32_t kFarmersCenterScrollStep = 2;

// The maker the screens register for the farmers centre: the window of the request's opening,
// added to the root.
TGUIObject* MakeGUIFarmersCenter(const tWindowArguments& arguments);

} // namespace quorvane
