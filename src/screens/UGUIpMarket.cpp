/*
 * Runs the market window on one storage list: it filters the lots, shows a scrolled slice of them
 * as rows, and lets the bars book quantities and prices. Clicks on pages and filters change the
 * view state and call RefreshData, which resizes the row scroll bar; that bar's position change
 * then rebuilds the rows. The bars write their bookings straight into the lots, so rows can be
 * thrown away and rebuilt from them. Row controls live in holderForItems while FMarketPanelList
 * holds one panel per row pointing at them, so both are emptied in the same rebuild.
 */
#include "screens/UGUIpMarket.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpTutorial.h"
#include "screens/VerticalScrollBar.h"
#include "screens/WindowText.h"
#include "simulation/MarketDeals.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UStorage.h"

#include <algorithm>
#include <vector>

namespace quorvane {

namespace {

// Ten rows of 35 pixels fill the 350 pixels given to the row scroll bar in CreateItemsScrollBar,
// so the row count, the row height and that bar height belong together.
constexpr std::int32_t kRowsShown = 10;
constexpr std::int32_t kRowHeight = 35;
// Bar counts and price offsets stay far inside Int32, also added up, whatever a saved lot holds.
constexpr long double kBarLimit = 1 << 29;
// A limit a hair below a whole step (10.34 t read as 10339.9999 kg) still reaches that step.
constexpr long double kStepTolerance = 1e-6L;
// The figures are the dark text of the window's other labels: the panel's parchment shows
// through behind them.
constexpr std::uint8_t kFigureSkin = 8;
// The breadcrumb's marks in dark brown: the red of skin 3 does not read on parchment.
constexpr std::uint8_t kCrumbMarkSkin = 11;

std::string N(long double value, int precision, int decimals)
{
    return FormatNumberPrecision(static_cast<double>(value), precision, decimals);
}

// The negated comparison sends NaN to 0 along with negative values. The cast drops any fraction,
// so callers round or floor first. Values above the limit become 536870912.
std::int32_t ClampBar(long double value)
{
    if (!(value > 0))
        return 0;
    return static_cast<std::int32_t>(std::min(value, kBarLimit));
}

// Unlike ClampBar this keeps negative values and does its own rounding; NaN ends at the lower
// limit. A bar position plus such an offset still fits in 32 bits.
std::int32_t ClampOffset(long double value)
{
    if (!(value > -kBarLimit))
        return static_cast<std::int32_t>(-kBarLimit);
    return static_cast<std::int32_t>(Round(static_cast<double>(std::min(value, kBarLimit))));
}

std::string WeightUnit()
{
    return GetUnitName(GameSettings.weightUnit, true);
}

// Null covers a lot without an assigned building (-1) and a missing building list. Callers then
// treat the lot as ordinary goods: no pen name, and steps of 100 kg.
TBuilding* PenOf(const TStorageItem& lot)
{
    if (lot.properties.assignedToBuilding == -1 || !BuildingList)
        return nullptr;
    return BuildingList->GetItemByID(lot.properties.assignedToBuilding);
}

// The bar reaches the limit in whole steps: one animal of a pen (ID6Ext, its tonnes) or 100 kg.
void SetQuantityLimit(TGUIeScrollBar& bar, long double limit)
{
    // ID6Ext has to be set before this function is called, as it decides whether the bar counts
    // animals or kilograms.
    const long double animal = bar.ID6Ext;
    // The added 1 makes the limit itself reachable, since positions start at 0. With 2.6 t and
    // animals of 0.65 t there are 4 steps and a maximum of 5; with 10.34 t of loose goods the bar
    // counts kilograms and gets a maximum of 10341.
    if (animal > 0)
        bar.SetMaxValue(ClampBar(Floor(static_cast<double>(limit / animal + kStepTolerance))) + 1);
    else
        bar.SetMaxValue(ClampBar(Floor(static_cast<double>(limit * 1000 + kStepTolerance))) + 1);
}

TGUIeLabel* AddLabel(TGUIObjectList& owner, float x, float y, std::uint8_t skin, const std::string& text,
                     tTextAlign align = aLeft)
{
    auto* label = owner.AddNew<TGUIeLabel>({.x = x, .y = y, .skin = skin, .text = text});
    label->SetTextAlign(align);
    return label;
}

TGUIeButton* AddStickyButton(TGUIObjectList& owner, float x, float y, const char* image, std::int32_t pattern,
                             const std::string& hint)
{
    return owner.AddNew<TGUIeButton>(
        {.x = x, .y = y, .image = GuiImage(image), .patternNormal = pattern, .sticky = true, .hint = hint});
}

using tMarketClick = void (TGUIpMarket::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);

// The button's press runs the shared press handler (the click sound unless another is given),
// its release the window's handler.
void OnClick(TGUIeButton& button, TGUIpMarket& window, tMarketClick handler,
             TMouseEventsClick press = &TGUIMouseEvents::ButtonClickWithSound)
{
    button.FMouseDownEvent = MouseEventsHandler(press);
    button.FMouseUpEvent = MemberClick(window, handler);
}

} // namespace

// The panel draws nothing and serves as the record of one row. AddRow stores the lot's FID in ID
// and the contract index in ID2, and the control pointers filled in later refer to objects owned
// by holderForItems.
TGUIpMarketPanel::TGUIpMarketPanel()
    : TGUIeWindow({.width = 880, .height = 25, .skin = GUINoSkin, .frameless = true, .noBackground = true})
{
}

TGUIeScrollBar* CreateHorizontalScrollBar(TGUIObjectList& owner)
{
    TGfxImage* plusMinus = GuiImage("btn_plus_minus_16x16");
    // The plus button stands 82 pixels from the bar's start; the track runs between the two.
    constexpr std::int32_t kPlusAt = 82;
    // Falls back to 16 pixels when the image is missing, which gives a bar 98 pixels wide.
    const std::int32_t buttonWidth = plusMinus ? plusMinus->PatternSize().x : 16;
    auto* bar = owner.AddNew<TGUIeScrollBar>({.x = 100,
                                              .y = 100,
                                              .width = kPlusAt + buttonWidth,
                                              .height = 14,
                                              .background = {GuiImage("scrollbar_bg_horizontal_26x200"), 0},
                                              .up = {plusMinus, 0},
                                              .down = {plusMinus, 4, kPlusAt},
                                              .positioner = {GuiImage("scrollbar_pos_10x26"), 0},
                                              .orientation = oHorizontal,
                                              .offsetFromButtons = 4,
                                              .backgroundHandlesPosition = true});
    // The range starts empty, and the position of 100, 100 is only provisional: the caller must
    // place the bar, set its maximum and then its position. With one item shown, a maximum of n
    // allows positions 0 to n - 1.
    bar->SetMaxValue(0);
    bar->SetShowedItemsCount(1);
    bar->SetPosition(0);
    return bar;
}

TGUIpMarket::TGUIpMarket(TStorageList& srcStorageList) : TGUIpGameWindow(mwMarket), activeStorageList(srcStorageList)
{
    // Bookings left in the lots are cleared before CreateGUI, because building the rows reads them
    // for the bar positions and the sums.
    if (Market)
        Market->ClearBookedQuantityInItems();
    CreateGUI();
}

TStorageItem* TGUIpMarket::LotOf(std::int32_t fid) const
{
    // Starts as null and is filled by reference; both bar handlers test the result before writing
    // a booking.
    TStorageItem* lot = nullptr;
    activeStorageList.GetStorageItemByID(fid, lot);
    return lot;
}

// A filter of -1 lets every item type through. The row count and ViewEntries both rely on this
// test, so a separate condition in one of them would make the scroll bar disagree with the rows.
bool TGUIpMarket::Shown(const TStorageItem& lot) const
{
    return !lot.properties.isHidden && (activeCropFilter == -1 || lot.properties.itemType == activeCropFilter);
}

// Both conditions are needed: activeContractualFilter keeps its value while the sell page is open.
// When true, the table has one row per contract instead of one per lot.
bool TGUIpMarket::ContractedView() const
{
    return activePage == mpValueConcludedSale && activeContractualFilter == cfContracted;
}

// ID3 is the row number from TagBar. It works as an index here because GenerateItems empties the
// panel list and then adds one panel per row in order. Callers must accept null, in which case
// they still book but update no row label.
TGUIpMarketPanel* TGUIpMarket::PanelOf(const TGUIObject* bar) const
{
    if (bar->ID3 < 0 || bar->ID3 >= FMarketPanelList->container->Count())
        return nullptr;
    return static_cast<TGUIpMarketPanel*>(FMarketPanelList->container->GetItem(bar->ID3));
}

void TGUIpMarket::CreateGUI()
{
    doGUIRefresh = false;
    CreatePanel("Market");
    CreateTitleAndPages();
    FMarketPanelList = container->AddNew<TGUIeWindow>({.x = X(), .y = Y(), .skin = GUINoSkin});
    label_Filter = container->AddNew<TGUIeWindow>({.x = X() + 22, .y = Y() + 68});
    CreateViewFilter();
    label_Category = container->AddNew<TGUIeWindow>({.x = X() + 22, .y = Y() + 129});
    CreateItemsScrollBar();
    holderForItems = container->AddNew<TGUIeWindow>({.x = X(), .y = Y() + 10});
    CreateSumLine();
    // Comes last because it touches controls from all the steps above, including the sum labels
    // and the action button.
    RefreshData();
}

void TGUIpMarket::CreateTitleAndPages()
{
    const float x = X();
    const float y = Y();
    TGUIObjectList& own = *container;
    AddLabel(own, x + static_cast<float>(Round(Width() / 2.0)), y + 9, 8, Tr("[GUI MENU MARKET]"), aCenter);
    auto* close = own.AddNew<TGUIeButton>(
        {.x = x + 896, .y = y + 11, .image = GuiImage("button_close_16x16"), .hint = Tr("[GUI CLOSE]")});
    OnClick(*close, *this, &TGUIpMarket::CloseButtonClickEvent);

    // The buttons are placed from the measured width of the translated label. The first stands 4
    // pixels after the text and the second 35 further on, leaving 5 pixels between 30 pixel
    // buttons.
    const std::int32_t w = AddLabel(own, x + 20, y + 36, 8, Tr("[GUI MARKET AREA]"))->Width();
    const auto pageButton = [&](tMarketPage page, std::int32_t pattern, const char* hint, float bx) {
        TGUIeButton* button =
            AddStickyButton(own, bx, y + 32, "button_gui_MarketMainCategory_30x30", pattern, Tr(hint));
        // The ID carries the page, which PageButtonClickEvent reads back from its sender.
        button->ID = page;
        OnClick(*button, *this, &TGUIpMarket::PageButtonClickEvent);
        return button;
    };
    button_CategorySell = pageButton(mpSell, 0, "[GUI MARKET BUTTON SELL]", x + w + 24);
    button_CategoryValueConcludedSale =
        pageButton(mpValueConcludedSale, 4, "[GUI MARKET BUTTON SELL VALUE CONCLUDED]", x + w + 59);
}

void TGUIpMarket::CreateViewFilter()
{
    const float x = X();
    const float y = Y();
    // Groups the helper button, the helper picture and the two view buttons, so that RefreshData
    // can hide them all with one call on the sell page.
    label_Filter2 = container->AddNew<TGUIeWindow>({.x = x + 22, .y = y + 100});
    TGUIObjectList& filter2 = *label_Filter2->container;
    const std::int32_t w2 = AddLabel(filter2, x + 22, y + 100, 8, Tr("[GUI MARKET CONTRACTUAL FILTER]"))->Width();
    button_HireMarketHelper = AddStickyButton(filter2, x + 780, y + 64, "button_gui_MarketHireHelper_30x30", 0, "");
    OnClick(*button_HireMarketHelper, *this, &TGUIpMarket::MarketHelperButtonClickEvent);
    filter2.AddNew<TGUIeImage>({.x = x + 820,
                                .y = y + 38,
                                .image = GuiImage("helperPersons_84x84"),
                                .pattern = 1,
                                .hint = Tr("[GUI MARKET HELPER INTRODUCE]")});
    const auto viewButton = [&](tContractualFilter view, std::int32_t pattern, const char* hint, float bx) {
        TGUIeButton* button =
            AddStickyButton(filter2, bx, y + 96, "button_gui_MarketContractualFilter_30x30", pattern, Tr(hint));
        button->ID = view;
        OnClick(*button, *this, &TGUIpMarket::ContractualFilterButtonClickEvent);
        return button;
    };
    const float viewX = x + 22 + static_cast<float>(w2) + 4;
    button_ContractualFilterOpportunities =
        viewButton(cfOpportunities, 0, "[GUI MARKET CONTRACTUAL OPPORTUNITIES]", viewX);
    button_ContractualFilterContracted = viewButton(cfContracted, 4, "[GUI MARKET CONTRACTUAL CONTRACTED]", viewX + 34);
}

void TGUIpMarket::CreateItemsScrollBar()
{
    scrollBarForItems = AddVerticalScrollBar(*container, {.x = X() + 884, .y = Y() + 192, .height = 350});
    scrollBarForItems->SetMaxValue(0);
    scrollBarForItems->SetShowedItemsCount(kRowsShown);
    scrollBarForItems->SetPosition(0);
    // Attached after the starting values on purpose: the handler fills holderForItems, which
    // CreateGUI creates only after this method has returned.
    scrollBarForItems->SetOnPositionChange(
        [this](TGUIObject* s, std::int32_t p, tValueDirection d) { ItemsScrollPositionChange(s, p, d); });
}

void TGUIpMarket::CreateSumLine()
{
    const float x = X();
    const float y = Y();
    TGUIObjectList& own = *container;
    labelSum = AddLabel(own, x + 22, y + 548, 8, "");
    labelSumValue = AddLabel(own, x + 680, y + 548, kFigureSkin, "0" + GetCurrencyName(), aRight);
    // Hidden from the start because it has a meaning only in the contracted view; ShowSums
    // switches it on and off.
    labelSumValue->SetObjectVisible(false);
    labelSumMarketValue = AddLabel(own, x + 786, y + 548, kFigureSkin, "0" + GetCurrencyName(), aRight);
    button_Buy_Sell_Contracting =
        own.AddNew<TGUIeButton>({.x = x + 801, .y = y + 550, .image = GuiImage("button_gui_Market_buttons_30x20")});
    OnClick(*button_Buy_Sell_Contracting, *this, &TGUIpMarket::BuySellButtonClickEvent);
}

void TGUIpMarket::RefreshData()
{
    TutorialUpdateArrowPos(tdwtMarket, X(), Y(), true);
    button_CategorySell->SetDown(activePage == mpSell);
    button_CategoryValueConcludedSale->SetDown(activePage == mpValueConcludedSale);
    ShowHelperButton();
    ShowBreadcrumb();

    const bool concluded = activePage == mpValueConcludedSale;
    if (!concluded)
        labelSum->setText(Tr("[GUI MARKET LABEL SUM]"));
    else if (activeContractualFilter == cfContracted)
        labelSum->setText(Tr("[GUI MARKET LABEL SUM OF CONTRACTS]"));
    else
        labelSum->setText(Tr("[GUI MARKET LABEL SUM OF CONTRACTS ONLY]"));

    ShowProductFilter();
    label_Filter2->SetObjectVisible(concluded);
    button_ContractualFilterOpportunities->SetDown(activeContractualFilter == cfOpportunities);
    button_ContractualFilterContracted->SetDown(activeContractualFilter == cfContracted);
    // Must stay last. Giving the bar its new extent is what leads to ItemsScrollPositionChange and
    // so to new rows, which are built from the page and filters in force at that moment.
    SetVisibleItemsForScrollbar();
}

void TGUIpMarket::ShowHelperButton()
{
    const bool hired = GameState.marketHelper;
    // The button image has four patterns for each state: 0 to 3 while no helper is hired and 4 to
    // 7 afterwards, in the order normal, hover, clicked, disabled.
    const std::int32_t h = hired ? 4 : 0;
    button_HireMarketHelper->FPatternNormal = h;
    button_HireMarketHelper->FPatternHoover = h + 1;
    button_HireMarketHelper->FPatternClicked = h + 2;
    button_HireMarketHelper->FPatternDisabled = h + 3;
    button_HireMarketHelper->SetDown(hired);
    button_HireMarketHelper->HintText =
        Tr(hired ? "[GUI MARKET BUTTON DISMISS HELPER]" : "[GUI MARKET BUTTON HIRE HELPER]");
}

void TGUIpMarket::ShowBreadcrumb()
{
    label_Category->container->Clear();
    float crumbX = label_Category->X();
    // Each piece starts where the last one ended plus 6 pixels: text 30 wide at 100 puts the next
    // piece at 136. The pieces must therefore be added in reading order.
    const auto crumb = [&](std::uint8_t skin, const std::string& text) {
        crumbX +=
            static_cast<float>(AddLabel(*label_Category->container, crumbX, label_Category->Y(), skin, text)->Width()) +
            6;
    };
    const bool concluded = activePage == mpValueConcludedSale;
    crumb(kCrumbMarkSkin, ">>");
    crumb(8, Tr("[GUI MENU MARKET]"));
    crumb(kCrumbMarkSkin, ">");
    crumb(8, Tr(concluded ? "[GUI MARKET BUTTON SELL VALUE CONCLUDED]" : "[GUI MARKET BUTTON SELL]"));
    if (concluded) {
        crumb(kCrumbMarkSkin, ">");
        crumb(8, Tr(activeContractualFilter == cfContracted ? "[GUI MARKET CONTRACTUAL CONTRACTED]"
                                                            : "[GUI MARKET CONTRACTUAL OPPORTUNITIES]"));
    }
    crumb(kCrumbMarkSkin, ">");
    // The filter runs from -1 to 6 and the text keys from 1 to 8, hence the 2; this matches the k
    // + 1 used for the button hints in ShowProductFilter.
    crumb(8, Tr("[GUI MARKET CATEGORY " + std::to_string(activeCropFilter + 2) + "]"));
}

void TGUIpMarket::ShowProductFilter()
{
    label_Filter->container->Clear();
    TGUIObjectList& filter = *label_Filter->container;
    const float fx = label_Filter->X();
    const float fy = label_Filter->Y();
    const std::int32_t w3 = AddLabel(filter, fx, fy, 8, Tr("[GUI MARKET PRODUCT FILTER]"))->Width();
    for (std::int32_t k = 0; k < 8; ++k) {
        // Button k filters by k - 1, so the first one stands for all products. For k = 3 the image
        // pattern is 12, the hint is category 4, the filter value is 2 and the button sits 102
        // pixels right of the first.
        TGUIeButton* button = AddStickyButton(filter, fx + static_cast<float>(w3 + 4 + 34 * k), fy - 4,
                                              "button_gui_MarketCategoryFilter_30x30", 4 * k,
                                              Tr("[GUI MARKET CATEGORY " + std::to_string(k + 1) + "]"));
        button->ID = k - 1;
        button->SetDown(button->ID == activeCropFilter);
        OnClick(*button, *this, &TGUIpMarket::CropFilterButtonClickEvent);
    }
}

void TGUIpMarket::SetVisibleItemsForScrollbar()
{
    const bool contracted = ContractedView();
    // Counts exactly the entries ViewEntries will list. Three shown lots with 2, 0 and 5 contracts
    // make 7 rows in the contracted view and 3 rows in the others.
    std::int32_t rows = 0;
    for (std::int32_t i = 0; i < activeStorageList.Count(); ++i) {
        const TStorageItem& lot = *activeStorageList.GetItem(i);
        if (Shown(lot))
            rows += contracted ? lot.contractedItems.Count() : 1;
    }
    // GenerateItems loops over this count, so capping it at kRowsShown also caps the number of
    // rows that are built.
    scrollBarForItems->SetShowedItemsCount(std::min(rows, kRowsShown));
    scrollBarForItems->SetMaxValue(rows);
    // Without rows the bar raises no position change, so the rows are emptied here.
    if (rows == 0)
        RefreshDataOnItems();
}

void TGUIpMarket::RefreshDataOnItems()
{
    // The panels of the previous rows still point at the controls cleared here until GenerateItems
    // empties FMarketPanelList. Nothing between the two may reach a control through a panel.
    holderForItems->container->Clear();
    TGUIObjectList& holder = *holderForItems->container;
    const float x = X();
    const float y = Y() + 153;
    const bool sell = activePage == mpSell;
    const bool contracted = ContractedView();
    const std::string unit = " (" + WeightUnit() + ")";
    const std::string perTonne = " / " + GetUnitName(3, true);
    struct tColumn {
        float dx;
        std::int32_t pattern;
        std::string hint;
    };
    // Only the last three columns depend on the view. On the sell page the last two are the market
    // price and the sale value; on the other page they are the contract price and the market
    // price. Each dx has to fit the positions used when the rows are filled.
    const tColumn columns[] = {
        {110, 0, Tr("[GUI MARKET IMAGE HINT PRODUCT]")},
        {235, 1, Tr("[GUI MARKET IMAGE HINT QUANTITY IN STORAGE]") + unit},
        {287, 2, Tr("[GUI MARKET IMAGE HINT QUANTITY CONTRACTED]") + unit},
        {372, 3, Tr("[GUI MARKET IMAGE HINT QUALITY]")},
        {424, 4, Tr("[GUI MARKET IMAGE HINT BIO]")},
        {460, 5, Tr("[GUI MARKET IMAGE HINT STORAGE]")},
        {542, 6,
         Tr(contracted ? "[GUI MARKET IMAGE HINT CONTRACTED QUANTITY]" : "[GUI MARKET IMAGE HINT QUANTITY]") + unit},
        {650, sell ? 7 : 8,
         sell ? Tr("[GUI MARKET IMAGE HINT MARKET PRICE]") + perTonne : Tr("[GUI MARKET IMAGE HINT CONTRACTED PRICE]")},
        {755, 7,
         sell ? Tr("[GUI MARKET IMAGE HINT SELL PRICE]") : Tr("[GUI MARKET IMAGE HINT MARKET PRICE]") + perTonne},
    };
    TGfxImage* icons = GuiImage("icon_gui_Market_26x26");
    for (const tColumn& c : columns)
        holder.AddNew<TGUIeImage>({.x = x + c.dx, .y = y, .image = icons, .pattern = c.pattern, .hint = c.hint});
    GenerateItems();
}

// Without a Market the price is 0, and the price bar of the sell page then has position 0 as its
// only choice.
long double TGUIpMarket::PriceOf(const TStorageItem& lot) const
{
    return Market ? Market->GetMarketPriceForItem(itStorageItem, lot.properties.FID, activePage) : 0;
}

void TGUIpMarket::ShowRowSum(TGUIpMarketPanel& panel, const TStorageItem& lot, std::int32_t itemIndex) const
{
    // The figure differs by view: the sell page multiplies the day's price by the booked quantity
    // (120 at 2.5 t shows 300), an opportunity multiplies its own booked price and quantity, and a
    // contract row shows the market price alone.
    const long double price = PriceOf(lot);
    long double s = 0;
    if (activePage == mpSell)
        s = price * lot.properties.bookedQuantity;
    else if (itemIndex == -1)
        s = static_cast<long double>(lot.properties.bookedContractedPrice) * lot.properties.bookedContractedQuantity;
    else
        s = price;
    panel.LabelSumItemPrice->setText(N(s, 10, 0) + GetCurrencyName());
}

// Gives what this one row takes out of the lot, so that AddQuantityBar and FollowLot can add it
// back to the free quantity. The choice of field must match the one QuantityScrollPositionChange
// writes to. A contract index past the end counts as 0.
long double TGUIpMarket::RowBooking(const TStorageItem& lot, std::int32_t itemIndex) const
{
    if (activePage == mpSell)
        return lot.properties.bookedQuantity;
    if (itemIndex < 0)
        return lot.properties.bookedContractedQuantity;
    return itemIndex < lot.contractedItems.Count() ? lot.contractedItems.GetItem(itemIndex)->contractedQuantity : 0;
}

void TGUIpMarket::FollowLot(const TStorageItem& lot, const TGUIObject* movedBar)
{
    // A lot with several contracts has several rows drawing on the same free quantity, so moving
    // one bar changes what the others may reach. Lowering a limit can move another bar, whose
    // handler would call FollowLot again; followingLot_ stops that recursion.
    TGUIObjectList& panels = *FMarketPanelList->container;
    const auto ofLot = [&](std::int32_t i) -> TGUIpMarketPanel* {
        auto* panel = static_cast<TGUIpMarketPanel*>(panels.GetItem(i));
        return panel->ID == lot.properties.FID ? panel : nullptr;
    };
    // A bar's own limit stays as it moves: what it books leaves the free quantity.
    followingLot_ = true;
    // With 4 t free and 1 t booked by a row, that row's bar may go up to 5 t.
    for (std::int32_t i = 0; i < panels.Count(); ++i)
        if (TGUIpMarketPanel* panel = ofLot(i); panel && panel->SBarQuantity && panel->SBarQuantity != movedBar)
            SetQuantityLimit(*panel->SBarQuantity, lot.GetFreeQuantity() + RowBooking(lot, panel->ID2));
    followingLot_ = false;
    // A second pass, because changing the limits above can alter bookings and with them the free
    // quantity. It includes the row of the moved bar.
    for (std::int32_t i = 0; i < panels.Count(); ++i)
        if (TGUIpMarketPanel* panel = ofLot(i))
            panel->LabelQuantity->setText(N(lot.GetFreeQuantity(), 6, 1));
}

std::vector<TGUIpMarket::tRowEntry> TGUIpMarket::ViewEntries() const
{
    // The scroll bar position is an index into the list built here, so its order must stay stable
    // between rebuilds. An item index of -1 marks a row for the whole lot, other values a contract
    // within it.
    const bool contracted = ContractedView();
    std::vector<tRowEntry> entries;
    for (std::int32_t i = 0; i < activeStorageList.Count(); ++i) {
        const TStorageItem& lot = *activeStorageList.GetItem(i);
        if (!Shown(lot))
            continue;
        if (!contracted) {
            entries.push_back({i, -1});
            continue;
        }
        for (std::int32_t c = 0; c < lot.contractedItems.Count(); ++c)
            entries.push_back({i, c});
    }
    return entries;
}

TGUIpMarket::tPriceRange TGUIpMarket::PriceRange(const TStorageItem& lot, std::int32_t itemIndex) const
{
    // With a market price of 100 an opportunity ranges from 100 to 150. An existing contract
    // stretches that range to include its own price: one at 80 gives 80 to 150, one at 160 gives
    // 100 to 160.
    const long double price = PriceOf(lot);
    if (activePage == mpSell)
        return {price, price, price};
    if (itemIndex < 0)
        return {price, 1.5L * price, static_cast<long double>(lot.properties.bookedContractedPrice)};
    // The index is not checked here, so it must belong to an existing contract; AddRow passes
    // entries freshly made by ViewEntries.
    const TContractedItem& item = *lot.contractedItems.GetItem(itemIndex);
    return {std::min(item.contractedPrice, price), std::max(1.5L * price, item.contractedPrice), item.contractedPrice};
}

void TGUIpMarket::GenerateItems()
{
    CalculateSums();
    FMarketPanelList->container->Clear();
    const std::vector<tRowEntry> entries = ViewEntries();
    // Position 2 with ten rows shown builds entries 2 to 11. The size check in the loop ends it
    // early if the bar's position or count reaches past the current list.
    const std::size_t first = static_cast<std::size_t>(std::max(scrollBarForItems->Position(), 0));
    for (std::int32_t k = 0; k < scrollBarForItems->ShowedItemsCount(); ++k) {
        const std::size_t e = first + static_cast<std::size_t>(k);
        if (e >= entries.size())
            break;
        AddRow(k, entries[e]);
    }
    ShowSums();
    ShowActionButton();
}

// The offset is where the item stands in row 0. An offset of 195 in row 2 gives 265 below the
// window's top.
float TGUIpMarket::RowY(std::int32_t k, std::int32_t offset) const
{
    return Y() + static_cast<float>(offset) + static_cast<float>(kRowHeight * k);
}

void TGUIpMarket::AddRow(std::int32_t k, const tRowEntry& entry)
{
    TStorageItem& lot = *activeStorageList.GetItem(entry.lotIndex);
    auto* panel = FMarketPanelList->container->AddNew<TGUIpMarketPanel>();
    panel->ID = lot.properties.FID;
    panel->ID2 = entry.itemIndex;
    panel->SetX(X());
    panel->SetY(RowY(k, 195));
    AddLotFigures(*panel, lot, RowY(k, 196));
    AddQuantityBar(*panel, lot, entry, k);
    AddPriceBar(*panel, lot, entry, k);
    // Has to exist before the next call, since ShowRowSum writes its text through this pointer.
    panel->LabelSumItemPrice = AddLabel(*holderForItems->container, X() + 786, RowY(k, 196), kFigureSkin, "", aRight);
    ShowRowSum(*panel, lot, entry.itemIndex);
    if (ContractedView())
        AddRowButtons(lot, entry.itemIndex, RowY(k, 196));
}

// These tags are all a bar handler has to find its lot (ID), its contract or -1 (ID2) and its row
// panel (ID3). They must be set before a handler is attached.
void TGUIpMarket::TagBar(TGUIObject& bar, const tRowEntry& entry, std::int32_t k) const
{
    bar.ID = activeStorageList.GetItem(entry.lotIndex)->properties.FID;
    bar.ID2 = entry.itemIndex;
    bar.ID3 = k;
    bar.ID4 = entry.lotIndex;
}

void TGUIpMarket::AddLotFigures(TGUIpMarketPanel& panel, const TStorageItem& lot, float yk)
{
    TGUIObjectList& holder = *holderForItems->container;
    const float x = X();
    const tStorageItemProperties& p = lot.properties;
    tProductData product;
    // A negative result means the product is unknown, and the row gets the empty picture instead.
    if (FindProductData(p.itemName.Str(), product) >= 0)
        panel.ImageProduct =
            holder.AddNew<TGUIeImage>({.x = x + 20,
                                       .y = yk - 5,
                                       .image = GuiImage(ArchiveName(product.mediaFileID) + product.iconFile),
                                       .pattern = product.iconPattern});
    else
        panel.ImageProduct =
            holder.AddNew<TGUIeImage>({.x = x + 20, .y = yk - 5, .image = GuiImage("Products.asvf_empty_40x40")});

    std::string name = Tr(p.itemName.Str());
    if (const TBuilding* pen = PenOf(lot))
        name += " (" + pen->buildingProperties.name.Str() + ")";
    auto* nameLabel = holder.AddNew<TGUIeFragmentedLabel>(
        {.x = x + 56, .y = yk, .width = 170, .height = 50, .skin = 8, .text = name});
    // A wrapped name is moved up 8 pixels for each extra line to stay centred on its row: three
    // lines move it by 16.
    if (nameLabel->printedLines > 1)
        nameLabel->SetY(yk - static_cast<float>(8 * (nameLabel->printedLines - 1)));

    // Stored in the panel because FollowLot rewrites it while bars move. The contracted figure
    // beside it is not stored and changes only when the rows are rebuilt.
    panel.LabelQuantity = AddLabel(holder, x + 250, yk, kFigureSkin, N(lot.GetFreeQuantity(), 6, 1), aCenter);
    const long double contractedQuantity = lot.contractedItems.ContractedQuantity();
    AddLabel(holder, x + 300, yk, kFigureSkin,
             ContractedView() || contractedQuantity == 0 ? "" : "(" + N(contractedQuantity, 6, 1) + ")", aCenter);
    const auto quality = static_cast<std::uint8_t>(p.quality);
    holder.AddNew<TGUIeImage>(
        {.x = x + 350,
         .y = yk + 4,
         .image = GuiImage("icon_soilQualityStars_70x14"),
         .pattern = quality,
         .hint = Tr("[GUI MARKET IMAGE HINT QUALITY]") + ": " + Tr(GetSoilQualityTextKey(quality))});
    holder.AddNew<TGUIeImage>({.x = x + 430,
                               .y = yk + 4,
                               .image = GuiImage("icon_bioStar_14x14"),
                               .pattern = p.isOrganic ? 1 : 0,
                               .hint = p.isOrganic ? Tr("[GUI MARKET IMAGE HINT PRODUCT BIO]") : ""});
    // Only storage types 0 to 3 get an icon; for others the column stays empty.
    if (p.storageType <= 3)
        holder.AddNew<TGUIeImage>({.x = x + 460,
                                   .y = yk - 2,
                                   .image = GuiImage("icon_gui_Market_Storages_26x26"),
                                   .pattern = p.storageType,
                                   .hint = GetStorageTypeHint(p.storageType)});
}

void TGUIpMarket::AddQuantityBar(TGUIpMarketPanel& panel, const TStorageItem& lot, const tRowEntry& entry,
                                 std::int32_t k)
{
    TGUIObjectList& holder = *holderForItems->container;
    // A bar may take what is free and what it books itself, so no two bars book one tonne.
    const long double booked = RowBooking(lot, entry.itemIndex);
    TGUIeScrollBar* bar = CreateHorizontalScrollBar(holder);
    bar->SetX(X() + 506);
    bar->SetY(RowY(k, 205));
    TagBar(*bar, entry, k);
    // A pen's lot steps one animal; any other lot (and a herd of weightless animals) 100 kg.
    const TBuilding* pen = PenOf(lot);
    // The weight is divided by 1000 to get tonnes, so an animal of 650 makes steps of 0.65 t. The
    // value -1 marks a lot counted in kilograms, and the position handler tests for exactly that
    // number.
    const long double weight = pen ? pen->buildingProperties.animalProperties.Weight() : 0;
    const long double animal = weight > 0 ? weight / 1000 : -1;
    bar->ID6Ext = animal;
    panel.SBarQuantity = bar;
    // Needs ID6Ext from above, and comes before SetPosition because the bar is created with an
    // empty range.
    SetQuantityLimit(*bar, lot.GetFreeQuantity() + booked);
    long double shown;
    if (animal > 0) {
        bar->SetStep(1);
        bar->SetButtonStep(1);
        // A booking of 1.3 t with animals of 0.65 t becomes position 2. The shown figure is worked
        // out from the position, so it agrees with whole animals even when the booking did not.
        bar->SetPosition(ClampBar(Round(static_cast<double>(booked / animal))));
        shown = bar->Position() * animal;
    } else {
        bar->SetStep(100);
        bar->SetButtonStep(100);
        bar->SetPosition(ClampBar(Round(static_cast<double>(booked * 1000))));
        shown = bar->Position() / 1000.0L;
    }
    // Attached only after the position is set, so that building a row neither rewrites the booking
    // nor starts FollowLot.
    bar->SetOnPositionChange(
        [this](TGUIObject* s, std::int32_t pos, tValueDirection d) { QuantityScrollPositionChange(s, pos, d); });
    panel.LabelSBarQuantity = AddLabel(holder, X() + 555, RowY(k, 187), kFigureSkin, N(shown, 8, 1), aCenter);
}

void TGUIpMarket::AddPriceBar(TGUIpMarketPanel& panel, const TStorageItem& lot, const tRowEntry& entry, std::int32_t k)
{
    TGUIObjectList& holder = *holderForItems->container;
    const tPriceRange range = PriceRange(lot, entry.itemIndex);
    // The top of the range is reachable: positions 0 .. round(high - low).
    TGUIeScrollBar* bar = CreateHorizontalScrollBar(holder);
    bar->SetX(X() + 616);
    bar->SetY(RowY(k, 205));
    TagBar(*bar, entry, k);
    // The bar counts whole price units from the low end, and ID5 holds that end. For a range of
    // 100 to 150 and a value of 120 the maximum is 51, the position 20 and the label 100 + 20.
    bar->ID5 = ClampOffset(range.low);
    bar->SetMaxValue(ClampBar(Round(static_cast<double>(range.high - range.low))) + 1);
    bar->SetStep(1);
    bar->SetButtonStep(1);
    bar->SetPosition(ClampBar(Round(static_cast<double>(range.value - range.low))));
    // Attached last, so a price with a fraction stays as it is in the lot until the bar is moved.
    bar->SetOnPositionChange(
        [this](TGUIObject* s, std::int32_t pos, tValueDirection d) { PriceScrollPositionChange(s, pos, d); });
    panel.LabelSBarPrice =
        AddLabel(holder, X() + 695, RowY(k, 187), kFigureSkin,
                 N(static_cast<long double>(bar->Position()) + bar->ID5, 8, 1) + GetCurrencyName(), aRight);
}

void TGUIpMarket::AddRowButtons(const TStorageItem& lot, std::int32_t itemIndex, float yk)
{
    const auto rowButton = [&](const char* image, float bx, const char* hint, tMarketClick handler) {
        auto* button = holderForItems->container->AddNew<TGUIeButton>(
            {.x = bx, .y = yk, .image = GuiImage(image), .hint = Tr(hint)});
        // The two IDs name the contract for the click handlers. The index is valid only as long as
        // the lot's contracts do not change, which is why the rows are rebuilt after a deal.
        button->ID = lot.properties.FID;
        button->ID2 = itemIndex;
        OnClick(*button, *this, handler, &TGUIMouseEvents::VoidMouseEvent);
    };
    rowButton("button_gui_Market_terminateContract_30x20", X() + 804, "[GUI MARKET BUTTON TERMINATE CONTRACT]",
              &TGUIpMarket::TerminateContractButtonClickEvent);
    rowButton("button_gui_Market_sellContracted_30x20", X() + 844,
              "[GUI MARKET BUTTON SELL CONTRACTUAL ITEM AT MARKET]", &TGUIpMarket::SellContractedNowButtonClickEvent);
}

void TGUIpMarket::ShowActionButton()
{
    // Enabled first because an earlier refresh may have disabled it. Only the opportunities view
    // without a helper switches it off again below.
    button_Buy_Sell_Contracting->SetButtonEnabled(true);
    if (activePage == mpSell) {
        button_Buy_Sell_Contracting->HintText = Tr("[GUI MARKET BUTTON SELL]");
    } else if (ContractedView()) {
        button_Buy_Sell_Contracting->HintText = Tr("[GUI MARKET BUTTON TERMINATE CONTRACTS]");
    } else {
        std::string hint = Tr("[GUI MARKET BUTTON CONTRACTING]");
        if (!GameState.marketHelper) {
            hint += " <br> <br> " + Tr("[GUI MARKET HIRE HELPER]");
            button_Buy_Sell_Contracting->SetButtonEnabled(false);
        }
        button_Buy_Sell_Contracting->HintText = hint;
    }
    labelSumMarketValue->skinNum = 8;
}

void TGUIpMarket::CalculateSums()
{
    // Cleared before the Market check, so a missing Market shows zero sums rather than old ones.
    sumValue = 0;
    sumMarketValue = 0;
    if (!Market)
        return;
    // The sell page's sum is what the sale pays.
    if (activePage == mpSell) {
        sumMarketValue = BookedSaleValue(activeStorageList);
        return;
    }
    const bool contracted = activeContractualFilter == cfContracted;
    // The loop does not ask Shown, so lots outside the product filter count too. This matches the
    // action button, which hands over the whole storage list.
    for (std::int32_t i = 0; i < activeStorageList.Count(); ++i) {
        const TStorageItem& lot = *activeStorageList.GetItem(i);
        const TMarketItem* entry = Market->GetMarketItemFromStorageItem(&lot);
        if (!entry)
            continue;
        const tStorageItemProperties& p = lot.properties;
        const auto price = static_cast<long double>(entry->properties.sellPrice);
        if (!contracted) {
            sumMarketValue +=
                static_cast<double>(static_cast<long double>(p.bookedContractedPrice) * p.bookedContractedQuantity);
            continue;
        }
        // A contract for 2 t at 150 with a market price of 120 adds 300 to sumValue and 240 to
        // sumMarketValue, letting the player compare both totals.
        for (std::int32_t c = 0; c < lot.contractedItems.Count(); ++c) {
            const TContractedItem& item = *lot.contractedItems.GetItem(c);
            sumValue += static_cast<double>(item.contractedPrice * item.contractedQuantity);
            sumMarketValue += static_cast<double>(item.contractedQuantity * price);
        }
    }
}

void TGUIpMarket::ShowSums()
{
    const bool contracted = ContractedView();
    labelSumValue->SetObjectVisible(contracted);
    if (contracted)
        labelSumValue->setText(FormatThousands(Round(sumValue)) + GetCurrencyName());
    labelSumMarketValue->setText(FormatThousands(Round(sumMarketValue)) + GetCurrencyName());
}

void TGUIpMarket::PageButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Any ID other than the concluded sales page leads to the sell page.
    activePage = Sender->ID == mpValueConcludedSale ? mpValueConcludedSale : mpSell;
    RefreshData();
    if (activePage == mpValueConcludedSale)
        TutorialEvent(teBtnMarketConcSellCategory);
}

void TGUIpMarket::CropFilterButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Limits the ID to the filter's range before narrowing it to 8 bits. The sender is read before
    // RefreshData, which clears the container holding this very button.
    activeCropFilter = static_cast<std::int8_t>(std::clamp(Sender->ID, -1, 6));
    RefreshData();
}

void TGUIpMarket::ContractualFilterButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                    TShiftState)
{
    activeContractualFilter = Sender->ID == cfContracted ? cfContracted : cfOpportunities;
    RefreshData();
    if (activeContractualFilter == cfContracted)
        TutorialEvent(teBtnMarketContracted);
}

void TGUIpMarket::MarketHelperButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (GameState.marketHelper)
        DismissMarketHelper();
    else
        HireMarketHelper();
    // The refresh reads GameState.marketHelper again, so the helper button and the contracting
    // button show the actual state whether or not hiring succeeded.
    RefreshData();
}

void TGUIpMarket::SellBookedLots()
{
    SellBookedGoods(activeStorageList);
}

void TGUIpMarket::ConcludeBookedLots()
{
    ConcludeBookedSales(activeStorageList);
}

void TGUIpMarket::BuySellButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The order of the tests matters: the contractual filter keeps its value on the sell page, so
    // the page has to be checked first.
    if (activePage == mpSell)
        SellBookedLots();
    else if (activeContractualFilter == cfOpportunities)
        ConcludeBookedLots();
    else
        TerminateContractedItems(activeStorageList);
    RefreshData();
}

void TGUIpMarket::TerminateContractButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                    TShiftState)
{
    // The rows are rebuilt only when the contract was really ended; any other result leaves the
    // table as it is.
    if (TerminateContractedItem(activeStorageList, Sender->ID, Sender->ID2) == tMarketDeal::done)
        RefreshData();
}

void TGUIpMarket::SellContractedNowButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                    TShiftState)
{
    // Here the result is not looked at, and the rows are rebuilt in any case.
    SellContractedItemNow(activeStorageList, Sender->ID, Sender->ID2);
    RefreshData();
}

void TGUIpMarket::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    CloseGameWindow(mwMarket);
}

void TGUIpMarket::ItemsScrollPositionChange(TGUIObject*, std::int32_t, tValueDirection)
{
    // The position argument is not needed, as GenerateItems asks the scroll bar itself.
    RefreshDataOnItems();
}

void TGUIpMarket::QuantityScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection)
{
    TGUIpMarketPanel* panel = PanelOf(Sender);
    // Turns the position back into tonnes: 3 animals of 0.65 t are 1.95 t, and position 2500 on a
    // kilogram bar is 2.5 t.
    const long double q =
        Sender->ID6Ext != -1 ? static_cast<long double>(Position) * Sender->ID6Ext : Position / 1000.0L;
    if (panel)
        panel->LabelSBarQuantity->setText(N(q, 8, 1));
    TStorageItem* lot = LotOf(Sender->ID);
    if (!lot)
        return;
    // The same choice as in RowBooking, in the same order; a change to one needs the same change
    // in the other.
    if (activePage == mpSell) {
        lot->properties.bookedQuantity = q;
    } else if (Sender->ID2 == -1) {
        lot->properties.bookedContractedQuantity = q;
    } else if (Sender->ID2 < lot->contractedItems.Count()) {
        lot->contractedItems.GetItem(Sender->ID2)->contractedQuantity = q;
    }
    if (panel)
        ShowRowSum(*panel, *lot, Sender->ID2);
    // Skipped when FollowLot itself caused this move. The booking and the row's sum above are
    // still updated, so the moved bar and its lot agree.
    if (!followingLot_)
        FollowLot(*lot, Sender);
    CalculateSums();
    ShowSums();
}

void TGUIpMarket::PriceScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection)
{
    TGUIpMarketPanel* panel = PanelOf(Sender);
    // Adds back the low end stored by AddPriceBar, so position 20 with an offset of 100 books 120.
    const std::int32_t p = Position + Sender->ID5;
    if (panel)
        panel->LabelSBarPrice->setText(N(p, 8, 1) + GetCurrencyName());
    TStorageItem* lot = LotOf(Sender->ID);
    // The sell page has the one price of the day; it books no price.
    if (!lot || activePage == mpSell)
        return;
    // The new price is a whole number, and an index past the last contract changes nothing.
    if (Sender->ID2 == -1)
        lot->properties.bookedContractedPrice = p;
    else if (Sender->ID2 < lot->contractedItems.Count())
        lot->contractedItems.GetItem(Sender->ID2)->contractedPrice = p;
    if (panel)
        ShowRowSum(*panel, *lot, Sender->ID2);
    CalculateSums();
    ShowSums();
}

TGUIObject* MakeGUIMarket(const tWindowArguments&)
{
    // Null means no window was made, either because there is no root to own it or no storage list
    // to work on.
    if (!GUIRoot || !StorageList)
        return nullptr;
    return GUIRoot->AddNew<TGUIpMarket>(*StorageList);
}

} // namespace quorvane
