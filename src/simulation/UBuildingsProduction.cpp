/*
 * Handles the two choices a production plant needs: a product to make and a stored lot of raw
 * material to make it from. The picks may come in either order; each new pick drops the other one
 * when CanProduce finds that the two do not fit. CloseProductionChoice then copies the lot's
 * quality and organic flag to the plant and decides whether it runs.
 */
#include "simulation/UBuildings.h"

#include "core/UGameVariables.h"
#include "simulation/UStorage.h"

#include <algorithm>
#include <string>

namespace quorvane {

bool CanProduce(const std::string& rawProductName, const std::string& productName)
{
    tProductData raw;
    if (productName.empty() || FindProductData(rawProductName, raw) < 0)
        return false;
    return std::any_of(raw.produces.begin(), raw.produces.end(),
                       [&](const FixedString& made) { return made.Str() == productName; });
}

// The result is null when the plant has no storage list or the stored ID is -1, so callers must
// test it before use.
TStorageItem* ProductionRawLot(const TBuilding& plant)
{
    const tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    TStorageItem* lot = nullptr;
    if (plant.storageListBuf && p.rawMaterialStorageItemID != -1)
        plant.storageListBuf->GetStorageItemByID(p.rawMaterialStorageItemID, lot);
    return lot;
}

void PickProductionProduct(TBuilding& plant, const std::string& productName)
{
    tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    p.productName = productName;
    tProductData product;
    if (FindProductData(productName, product) >= 0) {
        p.changeRate = product.changeRate;
        p.processingTimeLeft = p.processingTime;
    }
    // The lot stays chosen if it can yield the new product; otherwise its ID goes back to -1 and a
    // new lot must be picked.
    if (const TStorageItem* lot = ProductionRawLot(plant);
        lot && !CanProduce(lot->properties.itemName.Str(), productName))
        p.rawMaterialStorageItemID = -1;
}

bool PickProductionRawMaterial(TBuilding& plant, std::int32_t storageItemID)
{
    TStorageItem* lot = nullptr;
    if (!plant.storageListBuf || plant.storageListBuf->GetStorageItemByID(storageItemID, lot) < 0)
        return false;
    tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    p.rawMaterialStorageItemID = lot->properties.FID;
    p.processingTimeLeft = p.processingTime;
    if (!p.productName.Empty() && !CanProduce(lot->properties.itemName.Str(), p.productName.Str()))
        p.productName = std::string();
    return true;
}

void SetProductionChoice(TBuilding& plant, bool picked)
{
    if (picked)
        plant.buildingProperties.productionPlantProperties.producedQuantity = 0;
}

void ClearProductionChoice(TBuilding& plant)
{
    tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    p.rawMaterialStorageItemID = -1;
    p.productName = std::string();
    p.producedQuantity = 0;
}

void CloseProductionChoice(TBuilding& plant)
{
    tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    const TStorageItem* lot = ProductionRawLot(plant);
    if (lot) {
        p.productQuality = lot->properties.quality;
        p.productOrganic = lot->properties.isOrganic;
    }
    plant.doGUIRefresh = true;
    // The lot is tested first, so a plant without one becomes inactive and the null pointer is
    // never read.
    p.FActive = lot && CanProduce(lot->properties.itemName.Str(), p.productName.Str());
}

} // namespace quorvane
