#pragma once

// The market window: the player's lots against the market's sell prices. The sell page books
// quantities of any lots and sells them all at once; the value-concluded page books quantities
// with a lowest price and concludes them as contracted items that the market helper sells once
// the price is reached (opportunities), or lists those items to edit, terminate or sell at once
// (contracted). The bookings live in the lots, so page, view, filter and scroll changes keep
// them; opening the window clears them.

#include "gui/UGUIeScrollBar.h"
#include "screens/GameWindows.h"
#include "simulation/UMarket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

class TGUIeButton;
class TGUIeImage;
class TGUIeLabel;
class TStorageItem;
class TStorageList;

// The two views of the value-concluded page.
enum tContractualFilter : std::uint8_t { cfOpportunities, cfContracted };

// The record of one shown row: an invisible 880 x 25 window whose fields point to the row's
// elements that the bars' handlers rewrite. Its ID is the lot's FID, its ID2 the contracted
// item's index (-1 for none), as on the row's bars.
class TGUIpMarketPanel : public TGUIeWindow {
public:
    TGUIpMarketPanel();

    TGUIeImage* ImageProduct = nullptr;
    TGUIeLabel* LabelQuantity = nullptr;     // free quantity
    TGUIeLabel* LabelSumItemPrice = nullptr; // row sum
    TGUIeLabel* LabelSBarQuantity = nullptr; // value of the quantity bar
    TGUIeLabel* LabelSBarPrice = nullptr;    // value of the price bar
    TGUIeScrollBar* SBarQuantity = nullptr;  // the quantity bar, whose limit follows the lot's other rows
};

// A horizontal bar at (100, 100) with a minus and a plus button, a track between them and a
// positioner; MaxValue 0, one item shown, position 0. The caller moves it into place.
TGUIeScrollBar* CreateHorizontalScrollBar(TGUIObjectList& owner);

class TGUIpMarket : public TGUIpGameWindow {
public:
    // Opens on the sell page, all products, the opportunities view, with every booking of the
    // player's lots cleared.
    explicit TGUIpMarket(TStorageList& srcStorageList);

    void CreateGUI();
    void RefreshData();
    void SetVisibleItemsForScrollbar();
    void RefreshDataOnItems();
    void GenerateItems();
    void CalculateSums();
    void ShowSums();

    void PageButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                              TShiftState Shift);
    void CropFilterButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                    TShiftState Shift);
    void ContractualFilterButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                           TShiftState Shift);
    void MarketHelperButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                      TShiftState Shift);
    void BuySellButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                 TShiftState Shift);
    void TerminateContractButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                           TShiftState Shift);
    void SellContractedNowButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                           TShiftState Shift);
    // Frees the window: nothing of it may be touched after the call.
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    void ItemsScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection valueDirection);
    void QuantityScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection valueDirection);
    void PriceScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection valueDirection);

    tMarketPage activePage = mpSell;
    std::int8_t activeCropFilter = -1; // -1 all, else the itemType shown
    tContractualFilter activeContractualFilter = cfOpportunities;
    TStorageList& activeStorageList;
    TGUIeButton* button_CategorySell = nullptr;
    TGUIeButton* button_CategoryValueConcludedSale = nullptr;
    TGUIeButton* button_ContractualFilterOpportunities = nullptr;
    TGUIeButton* button_ContractualFilterContracted = nullptr;
    TGUIeButton* button_HireMarketHelper = nullptr;
    TGUIeWindow* label_Category = nullptr;
    TGUIeWindow* label_Filter = nullptr;
    TGUIeWindow* label_Filter2 = nullptr;
    TGUIeLabel* labelSum = nullptr;
    TGUIeLabel* labelSumValue = nullptr;
    TGUIeLabel* labelSumMarketValue = nullptr;
    double sumValue = 0;
    double sumMarketValue = 0;
    TGUIeButton* button_Buy_Sell_Contracting = nullptr;
    TGUIeWindow* holderForItems = nullptr;
    TGUIeScrollBar* scrollBarForItems = nullptr;
    TGUIeWindow* FMarketPanelList = nullptr;
    bool doGUIRefresh = false;

private:
    // One shown row: a lot, and on the contracted view one of its items (-1 for none).
    struct tRowEntry {
        std::int32_t lotIndex;
        std::int32_t itemIndex;
    };
    // What a row's price bar offers, and the price it shows.
    struct tPriceRange {
        long double low;
        long double high;
        long double value;
    };

    bool followingLot_ = false; // the limits of a lot's rows are being set: their bars book, nothing more
    // The lot with the id, or nil when it is gone.
    TStorageItem* LotOf(std::int32_t fid) const;
    bool Shown(const TStorageItem& lot) const;
    bool ContractedView() const;
    TGUIpMarketPanel* PanelOf(const TGUIObject* bar) const;
    long double PriceOf(const TStorageItem& lot) const;
    void ShowRowSum(TGUIpMarketPanel& panel, const TStorageItem& lot, std::int32_t itemIndex) const;
    // The tonnes the row of the lot (and contracted item, or -1) books on the shown page.
    long double RowBooking(const TStorageItem& lot, std::int32_t itemIndex) const;
    // After a bar of the lot moved: every other row of the lot reaches what is now free besides
    // its own booking, and every row shows the lot's free quantity.
    void FollowLot(const TStorageItem& lot, const TGUIObject* movedBar);

    // The parts of CreateGUI, in the order the window's children stand.
    void CreateTitleAndPages();
    void CreateViewFilter();
    void CreateItemsScrollBar();
    void CreateSumLine();
    // The parts of RefreshData.
    void ShowHelperButton();
    void ShowBreadcrumb();
    void ShowProductFilter();
    // The parts of GenerateItems: the view's entries in list order (those that
    // SetVisibleItemsForScrollbar counts), a row's price range, and row k's elements.
    std::vector<tRowEntry> ViewEntries() const;
    tPriceRange PriceRange(const TStorageItem& lot, std::int32_t itemIndex) const;
    float RowY(std::int32_t k, std::int32_t offset) const;
    void AddRow(std::int32_t k, const tRowEntry& entry);
    void TagBar(TGUIObject& bar, const tRowEntry& entry, std::int32_t k) const;
    void AddLotFigures(TGUIpMarketPanel& panel, const TStorageItem& lot, float yk);
    void AddQuantityBar(TGUIpMarketPanel& panel, const TStorageItem& lot, const tRowEntry& entry, std::int32_t k);
    void AddPriceBar(TGUIpMarketPanel& panel, const TStorageItem& lot, const tRowEntry& entry, std::int32_t k);
    void AddRowButtons(const TStorageItem& lot, std::int32_t itemIndex, float yk);
    void ShowActionButton();

    // The action button's deals on the shown lots.
    void SellBookedLots();
    void ConcludeBookedLots();
};

// Makes the market window on the player's storage and adds it to the GUI root.
TGUIObject* MakeGUIMarket(const tWindowArguments& arguments);

} // namespace quorvane
