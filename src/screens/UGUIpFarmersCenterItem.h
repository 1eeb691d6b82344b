#pragma once

// One item card of the farmers centre: a frameless holder over the shop window that keeps the
// clicks on it from the window below. It shows one catalogue entry: name, picture,
// description, up to eight property lines, for plants the advice icon and the growth table,
// for production buildings the inputs they take, and the buttons of the actions. The farmers
// centre places four and fills them (UGUIpFarmersCenterItems.cpp).

#include "gui/UGUIeWindow.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvane {

class TGfxImage;
class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeImage;
class TGUIeLabel;
struct tBuildingData;
struct tPlantData;

// The kinds of property line; the ordinal is the pattern of the line's icon.
enum tItemPropertyType : std::uint8_t {
    ipNone,
    ipCost,
    ipUnlockCost,
    ipType,
    ipSpeed,
    ipMaintenanceCost,
    ipVehicleSlotReq,
    ipEfficiencyPlough,
    ipEfficiencyFertilize,
    ipEfficiencySow,
    ipEfficiencySpray,
    ipEfficiencyHarvest,
    ipAnimalGrowUp,
    ipAnimalLifeTime,
    ipAnimalRoomReq,
    ipAnimalMarketable,
    ipAnimalWillProduce,
    ipAddsNutrition,
    ipProtectionLevel,
    ipSoilQualityDemand,
    ipHibernateForDays,
    ipStartsToGrowInSeason,
    ipPlantMaturesIn,
    ipPlantGain,
    ipGrows,
    ipCanWorkWith,
    ipFeedstockDemand,
    ipFeedingCost,
    ipCanProduce,
    ipAddsCapacity,
    ipProcessingTime,
};
inline constexpr std::int32_t kItemPropertyTypeCount = ipProcessingTime + 1;

// The key of a line's icon hint, "[PROPERTY " + words + "]"; empty for ipNone and ipFeedingCost.
std::string ItemPropertyHintKey(tItemPropertyType itemPropertyType);

// The image when it holds the pattern, else none: a picture past its image stays empty.
TGfxImage* ImageHolding(TGfxImage* image, std::int64_t pattern);

class TGUIpFarmersCenterItem : public TGUIeWindow {
public:
    TGUIpFarmersCenterItem(float posX, float posY);

    void CreateGUI();
    // Every line, value and spec element gone, the picture's hint empty.
    void ClearItemProperties();
    // The next of the eight lines; nothing once all are used.
    void AddProperty(tItemPropertyType itemPropertyType, const std::string& text);
    // The growth table: days, sunshine, temperatures and rain of the four growing phases, with a
    // "!" by every value the advice warns of.
    void AddSpecPropertyForPlant(const tPlantData& plantItem);
    // The products the building can process, shown by their icons.
    void AddSpecPropertyForFactory(const tBuildingData& buildingDataItem);

    static constexpr std::size_t kLines = 8;

    std::int32_t FpropertyLineIdx = 0;
    TGUIeLabel* productName = nullptr;
    TGUIeImage* productImage = nullptr;
    TGUIeImage* productPreferred = nullptr;
    std::array<TGUIeImage*, kLines> productPropertiesImage{};
    std::array<TGUIeImage*, kLines> productPropertiesImage2{};
    std::array<TGUIeFragmentedLabel*, kLines> productPropertiesLabel{};
    TGUIeFragmentedLabel* productDescription = nullptr;
    TGUIeButton* button_Unlock = nullptr;
    TGUIeButton* button_Sell = nullptr;
    TGUIeButton* button_Use = nullptr;
    TGUIeButton* button_Buy = nullptr;
    TGUIeButton* button_Rent = nullptr;
    TGUIeWindow* plantSpecWindow = nullptr;
    TGUIeWindow* buildingSpecWindow = nullptr;

private:
    // The card's five action buttons, at their places on the card at left, top.
    void CreateButtons(float left, float top);
    // The growth table's header at y: an icon with its hint over each column.
    void AddSpecHeaderForPlant(float left, float y);
};

// Over the shop window's depth.
inline constexpr std::int32_t kFarmersCenterItemZ = 20100;
// The picture of an entry is drawn at this size whatever its image.
inline constexpr std::int32_t kItemPictureSize = 128;

} // namespace quorvane
