#pragma once

// What the game hands the view with a request for a window: the arguments of the window's kind.
// The view's maker reads those of its kind; the others keep their defaults.

#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"

#include <cstdint>
#include <string>

namespace quorvane {

// How the farmers centre opens: the categories it shows, which category rows are locked, the
// quantity its purchases are for and the field command it carries. The HUD's by default.
struct tFarmersCenterOpening {
    tFarmersCenterMainCategory mainCategory = mcNone;
    tFarmersCenterSubCategory subCategory = sbAll;
    bool lockCategory = false;
    bool lockSubCategory = false;
    std::int32_t quantity = 1;
    tFarmersCenterCommand command = fccNone;
    // The one plant or animal its cards show, the opener's item (CreateGUIFarmersCenter fills
    // it); empty for all. The purchases' own item names never narrow the cards.
    std::string nameFilter;

    bool operator==(const tFarmersCenterOpening&) const = default;
};

struct tWindowArguments {
    tFarmersCenterOpening farmersCentre;
    // The territory window: the buy window or the sell window, of the territory (-1 none).
    bool territoryBuy = true;
    std::int32_t territoryID = -1;
    // The production window's building (its ID).
    std::int32_t buildingID = -1;
    // The month the monthly summary shows (0 the current one).
    TDateTime summaryDate = 0;
};

} // namespace quorvane
