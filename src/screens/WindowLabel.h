#pragma once

#include "gui/UGUIeLabel.h"

#include <string>

namespace quorvane {

class TGUIObjectList;

// Adds a label in the windows' dark text (skin 8), aligned on its place.
TGUIeLabel* AddLabel(TGUIObjectList& owner, float x, float y, const std::string& text, tTextAlign align = aLeft);

} // namespace quorvane
