/*
 * Holds small rules on the shared game state, such as money checks, colours and distances, and two
 * steps that work across the catalogues. ResetCatalogueUnlockedFlags puts the unlock flags back to
 * their defined values or opens everything. BuildProductChains writes raw material, loss and step
 * count into the products, so the plant, animal and product lists must be filled before it runs.
 */
#include "core/UGameProcedures.h"

#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"

namespace quorvane {

void GetColourLetter(bool playerSide, std::string& letter)
{
    static constexpr const char* kLetters[4] = {"g", "r", "b", "y"};
    const std::uint8_t colour = playerSide ? GameState.playerColour : GameState.aiColour;
    // The check keeps the index inside the four letters; a caller should set letter beforehand if
    // the colour may be out of range.
    if (colour < 4) {
        letter = kLetters[colour];
    }
}

float PointDistance(float x1, float y1, float x2, float y2)
{
    // hypot avoids the overflow that squaring large differences by hand could cause.
    return std::hypot(x2 - x1, y2 - y1);
}

std::int32_t CellDistance(const tMapCoordinate& a, const tMapCoordinate& b)
{
    // Converting to double before subtracting keeps far-apart coordinates from overflowing 32-bit
    // arithmetic. Differences of 3 and 4 give 5.
    const double dx = static_cast<double>(a.X) - b.X;
    const double dy = static_cast<double>(a.Y) - b.Y;
    // Cells far apart (only from corrupt data) give the largest distance rather than a wrapped one.
    return static_cast<std::int32_t>(std::min<std::int64_t>(Round(std::sqrt(dx * dx + dy * dy)), INT32_MAX));
}

bool HasEnoughMoney(std::int32_t amount)
{
    return GameState.money >= amount;
}
bool AIHasEnoughMoney(std::int32_t amount)
{
    return GameState.aiMoney >= amount;
}
bool HasEnoughStars(std::int32_t amount)
{
    return GameState.stars >= amount;
}

long double GetDifficultyFactor()
{
    switch (GameState.difficulty) {
    // The float literal matters: 0.8f widened to long double is not equal to 0.8L, so compare the
    // result with the float value.
    case 0: return 0.8f;
    case 2: return 1.2f;
    default: return 1.0L;
    }
}

std::uint8_t PickOtherColour(std::uint8_t colour)
{
    // Four slots are needed because a colour outside 0..3 matches nothing and all four values are
    // stored. For colour 1 the array holds 0, 2, 3 and the draw picks one of them.
    std::uint8_t others[4];
    int count = 0;
    for (std::uint8_t c = 0; c < 4; ++c) {
        if (c != colour) {
            others[count++] = c;
        }
    }
    return others[Random(3)];
}

std::int32_t ParseSizeType(std::string_view text)
{
    if (text == "SMALL") {
        return 0;
    }
    if (text == "MEDIUM") {
        return 1;
    }
    if (text == "LARGE") {
        return 2;
    }
    return -1;
}

namespace {

// Works for any record type that has both unlocked and unlockedOriginal as direct members.
template <class T>
void ResetCatalogueFlags(std::vector<std::unique_ptr<T>>& list, bool unlockAll)
{
    for (auto& item : list)
        item->unlocked = unlockAll || item->unlockedOriginal;
}

// The product of the name key, or nullptr (counted as missing).
tProductData* ChainProduct(std::string_view productName, int32_t& missing)
{
    // A linear search that returns the first match. The pointer is borrowed: the list keeps
    // ownership, and the product stays at its address even if the vector grows.
    for (auto& product : ProductDataList)
        if (product->productName == productName)
            return product.get();
    // This counts failed lookups, not distinct names, so a missing made product is counted again
    // on each pass that reaches it.
    ++missing;
    return nullptr;
}

void SetRawMaterial(tProductData* product, const FixedString& rawMaterialName)
{
    // Accepting null lets callers pass the result of ChainProduct straight in; the miss has
    // already been counted there.
    if (!product)
        return;
    product->rawMaterialName = rawMaterialName;
    // A product taken directly from a plant or animal starts with the neutral factor 1 and zero
    // steps, the base that the passes below multiply and count from.
    product->processingLostMultiplierSum = 1.0L;
    product->cntOfProcessing = 0;
}

} // namespace

void ResetCatalogueUnlockedFlags(bool unlockAll)
{
    ResetCatalogueFlags(VehicleDataList, unlockAll);
    ResetCatalogueFlags(BuildingDataList, unlockAll);
    ResetCatalogueFlags(AnimalDataList, unlockAll);
    ResetCatalogueFlags(FertilizerDataList, unlockAll);
    ResetCatalogueFlags(SprayDataList, unlockAll);
    ResetCatalogueFlags(FarmWorkerDataList, unlockAll);
    // Plants keep their flags inside properties, so the template above does not fit them.
    for (auto& plant : PlantDataList)
        plant->properties.unlocked = unlockAll || plant->properties.unlockedOriginal;
}

int32_t BuildProductChains()
{
    int32_t missing = 0;
    // A plant stores the bare product name, which is wrapped into a key here, while an animal's
    // produces text is used as a key unchanged further down.
    for (const auto& plant : PlantDataList)
        SetRawMaterial(ChainProduct("[PRODUCT " + plant->produces.Str() + "]", missing), plant->plantName);
    for (const auto& animal : AnimalDataList) {
        const FixedString rawMaterial(animal->animalName);
        SetRawMaterial(ChainProduct("[PRODUCT " + animal->animalNameShort + "]", missing), rawMaterial);
        if (!animal->produces.Empty())
            SetRawMaterial(ChainProduct(animal->produces.Str(), missing), rawMaterial);
    }
    // Three passes carry the raw material down chains of up to three processing steps,
    // whatever the catalogue order.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& product : ProductDataList) {
            // No raw material has reached this product yet; a later pass may still bring it.
            if (product->rawMaterialName.Empty())
                continue;
            for (const FixedString& madeName : product->produces) {
                tProductData* made = ChainProduct(madeName.Str(), missing);
                if (!made)
                    continue;
                made->rawMaterialName = product->rawMaterialName;
                // The value is computed from the source product instead of being added to, so
                // repeated passes do not compound the loss in a chain without loops. With rates
                // 0.5 and then 0.4, the second product gets 1 x 0.5 x 0.4 = 0.2 and a count of 2.
                // If several products make the same one, the last in list order decides.
                made->processingLostMultiplierSum = product->processingLostMultiplierSum * made->changeRate;
                made->cntOfProcessing = product->cntOfProcessing + 1;
            }
        }
    }
    return missing;
}

} // namespace quorvane
