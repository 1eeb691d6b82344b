#pragma once

// The production window: which lot of the storage a production plant takes as raw material and
// which of its products it makes from it. Both lists show everything at first; after a pick
// they show what goes with the chosen side. A pick takes effect on the plant at once; Set and
// Close finish the choice (quality, organic state, whether the plant runs).

#include "core/rtl/FixedString.h"
#include "screens/GameWindows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

class TBuilding;
class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeImage;
class TGUIeLabel;
class TGUIeScrollBar;
class TStorageItem;

// One raw-material entry: a lot of the storage, or the product alone when none is stored.
struct tRowMaterialListData {
    std::int32_t storageID = -1; // the lot's id, -1 none in storage
    FixedString name;            // the product's name key
    std::int32_t quality = -1;   // -1 none
    bool organic = false;
};

class TGUIpProduction : public TGUIpGameWindow {
public:
    explicit TGUIpProduction(TBuilding& selBuilding);

    void CreateGUI();
    // Runs every frame; acts when a pick asked for it. A plant that is gone (sold, or its game
    // replaced) closes the window without writing anything.
    void RefreshData();
    void RefreshWindow() override { RefreshData(); }

    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    void SetProductionButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                       TShiftState Shift);
    void ClearProductionButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                         TShiftState Shift);
    void ProductButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                 TShiftState Shift);
    void RawMaterialButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                     TShiftState Shift);

    // The plant being set; nil once it is gone.
    TBuilding* SelectedBuilding() const;

    TGUIeImage* imageRawMaterial = nullptr;
    TGUIeImage* imageProduct = nullptr;
    TGUIeFragmentedLabel* labelRawMaterialName = nullptr;
    TGUIeFragmentedLabel* labelProductName = nullptr;
    TGUIeLabel* labelRawMaterialQuantity = nullptr;
    TGUIeLabel* labelProductQuantity = nullptr;
    TGUIeImage* imageRawMaterialQuality = nullptr;
    TGUIeImage* imageProductQuality = nullptr;
    TGUIeImage* imageRawMaterialOrganic = nullptr;
    TGUIeImage* imageProductOrganic = nullptr;
    TGUIeLabel* labelProductionPercent = nullptr;
    std::int32_t selectedBuildingID = -1;
    TGUIeWindow* rawMaterialGUI = nullptr;
    TGUIeWindow* rawMaterialItemGUI = nullptr;
    TGUIeWindow* productionGUI = nullptr;
    TGUIeWindow* productionItemGUI = nullptr;
    std::vector<std::string> productNameList;
    std::vector<std::string> productNameFilteredList;
    std::vector<tRowMaterialListData> rawMaterialFullList;
    std::vector<tRowMaterialListData> rawMaterialFilteredList;
    TGUIeScrollBar* scrollBarForProduct = nullptr;
    TGUIeScrollBar* scrollBarForRawMaterial = nullptr;
    bool FRawMaterialOrProductChanged = false;
    bool doGUIRefresh = false;
    TGUIeButton* closeButton = nullptr;
    TGUIeButton* setButton = nullptr;
    TGUIeButton* clearButton = nullptr;

private:
    void CreateTitle(float x, float y);
    void CreateGoods(float x, float y);
    void CreateLists(float x, float y);
    void BuildLists(const TBuilding& building);
    // The products the lot's goods can be made into; all of them without such a lot.
    void FilterProducts(std::int32_t storageID);
    // The raw materials that make the product; all of them for an empty name.
    void FilterRawMaterials(const std::string& productName);
    void ProductRows();
    void RawMaterialRows();
    // The lot of the plant's storage, or nil.
    TStorageItem* Lot(std::int32_t storageID) const;
    // The lot's goods by name; a butchery's pen lot says which pen it is.
    std::string LotName(const TStorageItem& lot) const;

    bool butchery_ = false;
};

// Makes the production window for the building the game asked for, or nil when it is gone.
TGUIObject* MakeGUIProduction(const tWindowArguments& arguments);
// The open production window; nil when closed.
TGUIpProduction* OpenProduction();

} // namespace quorvane
