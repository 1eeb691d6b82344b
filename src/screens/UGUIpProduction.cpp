/*
 * Lets the player choose what one plant makes and from which stored lot. The constructor collects
 * the plant's products and the raw materials for them once; the two filters then narrow these full
 * lists to what fits the current choice, and the row builders draw the three entries at the scroll
 * position. A click hands the choice to the game procedures and sets doGUIRefresh, and the next
 * RefreshData reads the result back from the plant's properties. The building is kept by ID and
 * looked up on each use, because it can disappear while the window is open.
 */
#include "screens/UGUIpProduction.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UBuildings.h"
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
#include "screens/WindowLabel.h"
#include "screens/WindowText.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"

#include <algorithm>

namespace quorvane {

namespace {

// Three rows of 40 starting 5 below the top put the last icon at 85 to 117, inside the 140 of the
// list.
constexpr std::int32_t kRowsShown = 3;
constexpr float kRowHeight = 40;
constexpr std::int32_t kIconSize = 32;

TGfxImage* ProductIcon(const tProductData& product)
{
    return GuiImage(ArchiveName(product.mediaFileID) + product.iconFile);
}

// The recipe is stored with the raw material: its record names the products made from it. Both
// filters and BuildLists ask the question in this direction, by exact name.
bool Makes(const tProductData& raw, const std::string& productName)
{
    return std::any_of(raw.produces.begin(), raw.produces.end(),
                       [&](const FixedString& made) { return made.Str() == productName; });
}

// Gives the number alone; RefreshData adds the unit for the chosen lot, while the list rows show
// none.
std::string Tonnes(long double quantity)
{
    return FormatNumber(static_cast<double>(quantity), 2);
}

// The bar goes into the frame, not into the window of the rows, so clearing the rows leaves it in
// place.
TGUIeScrollBar* AddScrollBar(TGUIeWindow& owner)
{
    auto* bar = AddVerticalScrollBar(*owner.container,
                                     {.x = owner.X() + 5, .y = owner.Y() + 5, .height = 130, .trackOffsetY = -1});
    bar->SetMaxValue(0);
    bar->SetShowedItemsCount(kRowsShown);
    bar->SetPosition(0);
    return bar;
}

using tProductionClick = void (TGUIpProduction::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);

// A button of the window: pressed with the shared press, released into the window's handler.
TGUIeButton* AddButton(TGUIpProduction& window, float x, float y, TGfxImage* image, std::int32_t pattern,
                       const std::string& hint, tProductionClick handler)
{
    auto* button =
        window.container->AddNew<TGUIeButton>({.x = x, .y = y, .image = image, .patternNormal = pattern, .hint = hint});
    button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
    button->FMouseUpEvent = MemberClick(window, handler);
    return button;
}

} // namespace

// Gives nil when the game's lists are not there or the building is missing or dead, so no window
// is made without a plant. The reference serves only for the construction; the window keeps the
// ID.
TGUIObject* MakeGUIProduction(const tWindowArguments& arguments)
{
    if (!GUIRoot || !BuildingList || !MissionData)
        return nullptr;
    TBuilding* building = BuildingList->GetItemByID(arguments.buildingID);
    if (!building || building->Deaded())
        return nullptr;
    return GUIRoot->AddNew<TGUIpProduction>(*building);
}

TGUIpProduction* OpenProduction()
{
    return dynamic_cast<TGUIpProduction*>(GUIProduction);
}

TGUIpProduction::TGUIpProduction(TBuilding& selBuilding)
    : TGUIpGameWindow(mwProduction), selectedBuildingID(selBuilding.buildingProperties.ID)
{
    // The lists come first, because CreateGUI ends in RefreshData, which already filters them.
    BuildLists(selBuilding);
    CreateGUI();
    // The refresh inside CreateGUI has narrowed both lists to the plant's present choice. These
    // calls widen them again, so the window opens with everything on offer; the next refresh that
    // is due narrows them.
    FilterProducts(-1);
    FilterRawMaterials("");
}

// A dead building counts as none, so callers have one nil test for both cases.
TBuilding* TGUIpProduction::SelectedBuilding() const
{
    TBuilding* building = BuildingList ? BuildingList->GetItemByID(selectedBuildingID) : nullptr;
    return building && !building->Deaded() ? building : nullptr;
}

// Starts from nil, so a plant that is gone or has no storage gives no lot. Rows and buttons hold
// the lot's ID and come here again rather than keep the pointer, since a lot may be used up
// between two refreshes.
TStorageItem* TGUIpProduction::Lot(std::int32_t storageID) const
{
    const TBuilding* building = SelectedBuilding();
    TStorageItem* lot = nullptr;
    if (building && building->storageListBuf)
        building->storageListBuf->GetStorageItemByID(storageID, lot);
    return lot;
}

std::string TGUIpProduction::LotName(const TStorageItem& lot) const
{
    // In a butchery the same animal can stand in several pens, so the pen's name is added to tell
    // the lots apart, as in "Pig (North pen)". If the pen is not found the plain name remains.
    std::string name = Tr(lot.properties.itemName.Str());
    if (butchery_ && BuildingList)
        if (const TBuilding* pen = BuildingList->GetItemByID(lot.properties.assignedToBuilding))
            name += " (" + pen->buildingProperties.animalProperties.penName.Str() + ")";
    return name;
}

// Works in two passes: first the products whose factory type is the plant's, then the raw
// materials that make at least one of them. The second pass depends on the first, as it tests
// against productNameList. A building without a definition leaves both lists empty.
void TGUIpProduction::BuildLists(const TBuilding& building)
{
    tBuildingData definition;
    if (FindBuildingData(building.buildingProperties.buildingDataItemName.Str(), definition) < 0)
        return;
    // A match anywhere in the name is enough, so each building with this word in its name is
    // treated as a butchery.
    butchery_ = definition.buildingName.find("BUTCHERY") != std::string::npos;
    for (const auto& product : ProductDataList)
        if (product->factoryType.Str() == definition.factoryType.Str())
            productNameList.push_back(product->productName);

    const TStorageList* storage = building.storageListBuf;
    for (const auto& raw : ProductDataList) {
        if (std::none_of(productNameList.begin(), productNameList.end(),
                         [&](const std::string& made) { return Makes(*raw, made); }))
            continue;
        bool taken = false;
        // The storage is walked once for each quality and organic mark, which sorts the lots
        // without a sort: lots of quality 3 plain, 1 organic and 1 plain are listed as 1 plain, 1
        // organic, 3 plain. Lots equal in both keep their storage order. A quality outside 0 to 4
        // matches no round.
        for (std::int32_t quality = 0; quality <= 4; ++quality)
            for (const bool organic : {false, true})
                for (std::int32_t i = 0; storage && i < storage->Count(); ++i) {
                    const tStorageItemProperties& lot = storage->GetItem(i)->properties;
                    if (lot.itemName.Str() != raw->productName || lot.quality != quality || lot.isOrganic != organic)
                        continue;
                    // A butchery takes animals that stand in pens.
                    if (butchery_ && lot.assignedToBuilding == -1)
                        continue;
                    rawMaterialFullList.push_back({lot.FID, FixedString(raw->productName), quality, organic});
                    taken = true;
                }
        // A material with no usable lot still gets one entry, so the player sees what the plant
        // could use. The -1 as ID finds no lot and the -1 as quality draws no stars, which makes
        // RawMaterialRows show it as out of stock.
        if (!taken)
            rawMaterialFullList.push_back({-1, FixedString(raw->productName), -1, false});
    }
}

void TGUIpProduction::CreateGUI()
{
    CreatePanel("Production");
    const float x = X(), y = Y();
    closeButton = AddButton(*this, x + 820, y + 11, GuiImage("button_close_16x16"), 0, Tr("[GUI CLOSE]"),
                            &TGUIpProduction::CloseButtonClickEvent);
    CreateTitle(x, y);
    CreateGoods(x, y);
    TGfxImage* okNo = GuiImage("button_gui_ok_no_60x40");
    // Both buttons share one image: pattern 0 is the tick of Set and pattern 4 the cross of Clear.
    setButton = AddButton(*this, x + 150, y + 250, okNo, 0, Tr("[PRODUCT GUI BUTTON SET PRODUCTION]"),
                          &TGUIpProduction::SetProductionButtonClickEvent);
    clearButton = AddButton(*this, x + 600, y + 250, okNo, 4, Tr("[PRODUCT GUI BUTTON CLEAR FACTORY SET]"),
                            &TGUIpProduction::ClearProductionButtonClickEvent);
    CreateLists(x, y);
    // RefreshData returns early unless the flag is set, and it writes to the labels, images and
    // scroll bars made above, so it has to come last.
    doGUIRefresh = true;
    RefreshData();
}

// The title, led by the building's name where its definition is known.
void TGUIpProduction::CreateTitle(float x, float y)
{
    std::string title = Tr("[GUI SET PRODUCTION]");
    if (const TBuilding* building = SelectedBuilding()) {
        tBuildingData definition;
        // A negative index means that no definition was found; the title then stays without a
        // name.
        if (FindBuildingData(building->buildingProperties.buildingDataItemName.Str(), definition) >= 0)
            title = Tr(definition.buildingName) + " - " + title;
    }
    AddLabel(*container, x + static_cast<float>(Round(Width() / 2.0)), y + 8, title, aCenter);
}

// The raw material and the product either side of the arrow with the production's percentage:
// each with its icon, name, quality, organic mark and quantity.
void TGUIpProduction::CreateGoods(float x, float y)
{
    TGUIObjectList& own = *container;
    own.AddNew<TGUIeImage>({.x = x + 430, .y = y + 50, .image = GuiImage("icon_gui_ProductArrow_128x32")});
    labelProductionPercent = AddLabel(own, x + 490, y + 35, "", aCenter);
    labelProductionPercent->HintText = Tr("[PRODUCT GUI HINT PRODUCED QUANTITY MULTIPLIER]");

    TGfxImage* sign = GuiImage("icon_cropOnSign");
    TGfxImage* stars = GuiImage("icon_soilQualityStars_70x14");
    TGfxImage* organic = GuiImage("icon_gui_Organic_16x16");
    // The reference parameters let one layout fill the fields of both sides, the raw material at
    // 250 and the product at 610. The texts given here are only fillers, which the refresh at the
    // end of CreateGUI replaces.
    const auto side = [&](float sx, TGUIeImage*& icon, TGUIeFragmentedLabel*& name, TGUIeImage*& quality,
                          TGUIeImage*& mark, TGUIeLabel*& quantity, const std::string& noQuantity) {
        icon = own.AddNew<TGUIeImage>(
            {.x = sx, .y = y + 50, .image = sign, .fixWidth = kIconSize, .fixHeight = kIconSize});
        name = own.AddNew<TGUIeFragmentedLabel>(
            {.x = sx + 40, .y = y + 35, .width = 150, .height = 20, .skin = 8, .text = "Name"});
        quality = own.AddNew<TGUIeImage>(
            {.x = sx + 40, .y = y + 57, .image = stars, .pattern = 4, .hint = Tr("[PRODUCT GUI HINT QUALITY]")});
        mark = own.AddNew<TGUIeImage>(
            {.x = sx + 125, .y = y + 55, .image = organic, .hint = Tr("[PRODUCT GUI HINT ORGANIC]")});
        quantity = AddLabel(own, sx + 40, y + 72, noQuantity);
    };
    side(x + 250, imageRawMaterial, labelRawMaterialName, imageRawMaterialQuality, imageRawMaterialOrganic,
         labelRawMaterialQuantity, "0,0 t");
    side(x + 610, imageProduct, labelProductName, imageProductQuality, imageProductOrganic, labelProductQuantity,
         "0,0");
}

// The raw materials' and the products' lists, each in a frame with its scroll bar.
void TGUIpProduction::CreateLists(float x, float y)
{
    // Frame and rows cover the same area. The split lets the row builders clear the inner window
    // while the frame keeps its scroll bar.
    const auto list = [&](float lx, std::int32_t width, TGUIeWindow*& frame, TGUIeWindow*& rows) {
        frame = container->AddNew<TGUIeWindow>({.x = x + lx, .y = y + 90, .width = width, .height = 140, .skin = 7});
        rows = frame->container->AddNew<TGUIeWindow>({.x = x + lx, .y = y + 90, .width = width, .height = 140});
    };
    list(40, 450, rawMaterialGUI, rawMaterialItemGUI);
    list(500, 230, productionGUI, productionItemGUI);
    scrollBarForRawMaterial = AddScrollBar(*rawMaterialGUI);
    scrollBarForProduct = AddScrollBar(*productionGUI);
    // The handlers ignore their arguments: the row builders read the position from the bar
    // themselves, so the filters can call them too.
    scrollBarForRawMaterial->SetOnPositionChange(
        [this](TGUIObject*, std::int32_t, tValueDirection) { RawMaterialRows(); });
    scrollBarForProduct->SetOnPositionChange([this](TGUIObject*, std::int32_t, tValueDirection) { ProductRows(); });
}

// Keeps the products that the given lot can become. With -1, a lot no longer there or a lot of
// unknown goods, no filter applies and the full list is shown. For a lot whose material makes A
// and B, a plant that makes A, B and C is left with A and B.
void TGUIpProduction::FilterProducts(std::int32_t storageID)
{
    productNameFilteredList.clear();
    tProductData raw;
    const TStorageItem* lot = Lot(storageID);
    const bool byLot = lot && FindProductData(lot->properties.itemName.Str(), raw) >= 0;
    for (const std::string& name : productNameList)
        if (!byLot || Makes(raw, name))
            productNameFilteredList.push_back(name);
    scrollBarForProduct->SetMaxValue(static_cast<std::int32_t>(productNameFilteredList.size()));
    // An empty list moves no position, so its rows are built here as well.
    ProductRows();
}

// The counterpart of FilterProducts: keeps the materials that make the product, or all when the
// name is empty. The lookup runs first because it fills raw for Makes, so an entry without product
// data is dropped even when no product is given.
void TGUIpProduction::FilterRawMaterials(const std::string& productName)
{
    rawMaterialFilteredList.clear();
    tProductData raw;
    for (const tRowMaterialListData& entry : rawMaterialFullList)
        if (FindProductData(entry.name.Str(), raw) >= 0 && (productName.empty() || Makes(raw, productName)))
            rawMaterialFilteredList.push_back(entry);
    scrollBarForRawMaterial->SetMaxValue(static_cast<std::int32_t>(rawMaterialFilteredList.size()));
    // Called directly for the same reason as in FilterProducts: an empty list must clear the old
    // rows too.
    RawMaterialRows();
}

void TGUIpProduction::ProductRows()
{
    TGUIObjectList& rows = *productionItemGUI->container;
    rows.Clear();
    const float x = productionItemGUI->X(), y = productionItemGUI->Y();
    // A negative position is raised to 0 before the cast, which would otherwise turn it into a
    // huge index.
    const auto first = static_cast<std::size_t>(std::max(scrollBarForProduct->Position(), 0));
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRowsShown); ++r) {
        // With five products and position 3, rows 3 and 4 are drawn and the third row stays empty.
        if (first + r >= productNameFilteredList.size())
            break;
        const std::string& name = productNameFilteredList[first + r];
        tProductData product;
        // A product without data leaves its row blank; the ones below keep their places.
        if (FindProductData(name, product) < 0)
            continue;
        const float ry = kRowHeight * static_cast<float>(r);
        rows.AddNew<TGUIeImage>({.x = x + 40,
                                 .y = y + 5 + ry,
                                 .image = ProductIcon(product),
                                 .pattern = product.iconPattern,
                                 .hint = Tr(product.productName),
                                 .fixWidth = kIconSize,
                                 .fixHeight = kIconSize});
        auto* pick = rows.AddNew<TGUIeButton>({.x = x + 40,
                                               .y = y + 5 + ry,
                                               .image = GuiImage("button_gui_Production_hoover_32x32"),
                                               .hint = Tr("[PRODUCTION SELECT PRODUCT]")});
        // The click handler learns from this which product was picked. Products go by name, lots
        // by number.
        pick->IDStr = name;
        pick->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
        pick->FMouseUpEvent = MemberClick(*this, &TGUIpProduction::ProductButtonClickEvent);
        AddLabel(rows, x + 85, y + 8 + ry, Tr(product.productName));
    }
}

// Draws three kinds of row: a lot in storage with a button to pick it, a known material without a
// lot, and an unknown material as a bare sign. Only the first can be clicked.
void TGUIpProduction::RawMaterialRows()
{
    TGUIObjectList& rows = *rawMaterialItemGUI->container;
    rows.Clear();
    const float x = rawMaterialItemGUI->X(), y = rawMaterialItemGUI->Y();
    TGfxImage* stars = GuiImage("icon_soilQualityStars_70x14");
    TGfxImage* organic = GuiImage("icon_gui_Organic_16x16");
    const auto first = static_cast<std::size_t>(std::max(scrollBarForRawMaterial->Position(), 0));
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRowsShown); ++r) {
        if (first + r >= rawMaterialFilteredList.size())
            break;
        const tRowMaterialListData& entry = rawMaterialFilteredList[first + r];
        const float ry = kRowHeight * static_cast<float>(r);
        tProductData product;
        const bool known = FindProductData(entry.name.Str(), product) >= 0;
        // Looked up anew at each drawing, so a lot used up since the lists were built turns into
        // an out-of-stock row instead of being offered.
        const TStorageItem* lot = Lot(entry.storageID);
        const auto marks = [&](std::int32_t quality, bool isOrganic) {
            // Quality 0 is a real grade and draws its stars; only the -1 of an entry without a lot
            // is skipped.
            if (quality >= 0)
                rows.AddNew<TGUIeImage>({.x = x + 270, .y = y + 11 + ry, .image = stars, .pattern = quality});
            if (isOrganic)
                rows.AddNew<TGUIeImage>({.x = x + 360, .y = y + 9 + ry, .image = organic});
        };
        if (!lot || !known) {
            rows.AddNew<TGUIeImage>({.x = x + 40,
                                     .y = y + 5 + ry,
                                     .image = known ? ProductIcon(product) : GuiImage("icon_cropOnSign"),
                                     .pattern = known ? product.iconPattern : 0,
                                     .hint = Tr("[PRODUCTION NO MATERIAL IN STORAGE]"),
                                     .fixWidth = kIconSize,
                                     .fixHeight = kIconSize});
            if (!known)
                continue;
            // The marks come from the entry here, as there is no lot to ask: a lot that has gone
            // keeps the grade it was listed with.
            marks(entry.quality, entry.organic);
            AddLabel(rows, x + 85, y + 8 + ry, Tr(product.productName));
            AddLabel(rows, x + 215, y + 8 + ry, " - ");
            continue;
        }
        rows.AddNew<TGUIeImage>({.x = x + 40,
                                 .y = y + 5 + ry,
                                 .image = ProductIcon(product),
                                 .pattern = product.iconPattern,
                                 .hint = Tr(product.productName),
                                 .fixWidth = kIconSize,
                                 .fixHeight = kIconSize});
        auto* pick = rows.AddNew<TGUIeButton>({.x = x + 40,
                                               .y = y + 5 + ry,
                                               .image = GuiImage("button_gui_Production_hoover_32x32"),
                                               .hint = Tr("[PRODUCTION SELECT RAW MATERIAL]")});
        // The lot's own ID, which the click handler passes on as the chosen raw material.
        pick->ID = lot->properties.FID;
        pick->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
        pick->FMouseUpEvent = MemberClick(*this, &TGUIpProduction::RawMaterialButtonClickEvent);
        marks(lot->properties.quality, lot->properties.isOrganic);
        AddLabel(rows, x + 85, y + 8 + ry, LotName(*lot));
        AddLabel(rows, x + 215, y + 8 + ry, Tonnes(lot->properties.quantity));
    }
}

void TGUIpProduction::RefreshData()
{
    TBuilding* building = SelectedBuilding();
    // Tested before the refresh flag, so the loss of the plant closes the window even when nothing
    // is due to be redrawn.
    if (!building) {
        // Its plant is gone: nothing is written back; the window goes with it.
        CloseGameWindow(mwProduction);
        return;
    }
    if (!doGUIRefresh)
        return;
    TutorialUpdateArrowPos(tdwtFactory, X(), Y(), true);
    // Cleared once the work starts, so further calls cost little until a button sets it again.
    doGUIRefresh = false;
    labelProductionPercent->setText("");
    const tProductionPlantProperties& p = building->buildingProperties.productionPlantProperties;
    TGfxImage* sign = GuiImage("icon_cropOnSign");

    tProductData product;
    // A name alone is not enough: without its product data there is no icon or rate to show, and
    // the side is drawn as empty.
    const bool hasProduct = !p.productName.Empty() && FindProductData(p.productName.Str(), product) >= 0;
    imageProduct->SetImage(hasProduct ? ProductIcon(product) : sign);
    imageProduct->SetPattern(hasProduct ? product.iconPattern : 0);
    imageProduct->HintText = hasProduct ? Tr(product.productName) : "";
    labelProductName->setText(hasProduct ? Tr(product.productName) : "");
    // Hidden first and shown again further down only when both a product and a lot are known,
    // because the product's grade is taken from the raw material.
    imageProductQuality->SetObjectVisible(false);
    imageProductOrganic->SetObjectVisible(false);
    labelProductQuantity->setText("");
    if (hasProduct)
        labelProductionPercent->setText("x" + FormatFixed(static_cast<double>(product.changeRate), 1));

    // The two lists filter each other: the chosen product narrows the materials here, and the
    // chosen lot narrows the products at the end.
    FilterRawMaterials(hasProduct ? p.productName.Str() : std::string());

    const TStorageItem* lot = Lot(p.rawMaterialStorageItemID);
    tProductData raw;
    // Without a usable lot the raw material side is emptied and all products are offered. The
    // early return leaves the product's quality and organic mark hidden.
    if (!lot || FindProductData(lot->properties.itemName.Str(), raw) < 0) {
        imageRawMaterial->SetImage(sign);
        imageRawMaterial->SetPattern(0);
        imageRawMaterial->HintText.clear();
        labelRawMaterialName->setText("");
        imageRawMaterialQuality->SetObjectVisible(false);
        imageRawMaterialOrganic->SetObjectVisible(false);
        labelRawMaterialQuantity->setText("");
        FilterProducts(-1);
        return;
    }
    const tStorageItemProperties& goods = lot->properties;
    imageRawMaterial->SetImage(ProductIcon(raw));
    imageRawMaterial->SetPattern(raw.iconPattern);
    imageRawMaterial->HintText = Tr(raw.productName);
    labelRawMaterialName->setText(LotName(*lot));
    imageRawMaterialQuality->SetObjectVisible(true);
    imageRawMaterialQuality->SetPattern(goods.quality);
    imageRawMaterialOrganic->SetObjectVisible(goods.isOrganic);
    labelRawMaterialQuantity->setText(Tonnes(goods.quantity) + " " + GetUnitName(GameSettings.weightUnit, true));
    // The product inherits quality and organic mark from the lot: goods of grade 3 show a product
    // of grade 3.
    if (hasProduct) {
        imageProductQuality->SetObjectVisible(true);
        imageProductQuality->SetPattern(goods.quality);
        imageProductOrganic->SetObjectVisible(goods.isOrganic);
    }
    FilterProducts(goods.FID);
}

void TGUIpProduction::ProductButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Only marks the window for the next refresh. Redrawing at this point would clear the rows,
    // and with them the button that is still handling its own click.
    doGUIRefresh = true;
    // Set by a pick in either list and handed on by the Set button, which thereby tells a new
    // choice from a window confirmed unchanged.
    FRawMaterialOrProductChanged = true;
    if (TBuilding* building = SelectedBuilding())
        PickProductionProduct(*building, Sender->IDStr);
}

void TGUIpProduction::RawMaterialButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                  TShiftState)
{
    doGUIRefresh = true;
    FRawMaterialOrProductChanged = true;
    // Sender->ID is the lot's ID that RawMaterialRows put on the button.
    if (TBuilding* building = SelectedBuilding())
        PickProductionRawMaterial(*building, Sender->ID);
}

void TGUIpProduction::ClearProductionButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                      TShiftState)
{
    // The shown goods and both lists are left alone here; the next refresh reads them back from
    // the plant.
    doGUIRefresh = true;
    if (TBuilding* building = SelectedBuilding())
        ClearProductionChoice(*building);
}

void TGUIpProduction::SetProductionButtonClickEvent(TGUIObject* Sender, std::int32_t MX, std::int32_t MY,
                                                    TMouseButton Button, TShiftState Shift)
{
    // The choice is set before the close handler runs, since that one finishes the plant's choice
    // and then closes the window. No member may be used after it.
    if (TBuilding* building = SelectedBuilding())
        SetProductionChoice(*building, FRawMaterialOrProductChanged);
    TutorialEvent(teBtnFactorySet);
    CloseButtonClickEvent(Sender, MX, MY, Button, Shift);
}

void TGUIpProduction::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The plant is finished before the window, and everything with it, goes.
    if (TBuilding* building = SelectedBuilding())
        CloseProductionChoice(*building);
    // Runs even when the plant is gone, so the window can be closed in any case.
    CloseGameWindow(mwProduction);
}

} // namespace quorvane
