#pragma once

// One item card of the farmers centre: a frameless holder over the shop window that keeps the
// clicks on it from the window below. The farmers centre places four and shows one per entry.

#include "gui/UGUIeWindow.h"

#include <cstdint>

namespace quorvane {

class TGUIpFarmersCenterItem : public TGUIeWindow {
public:
    TGUIpFarmersCenterItem(float posX, float posY);

    void CreateGUI();

    std::int32_t FpropertyLineIdx = 0;
};

// Over the shop window's depth.
inline constexpr std::int32_t kFarmersCenterItemZ = 20100;

} // namespace quorvane
