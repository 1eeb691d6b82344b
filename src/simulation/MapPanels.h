#pragma once

// What the on-map panels of territories and buildings share: their windows, the look of their
// buttons under the mouse, where a panel stands over its object and the farmers centre their
// work buttons open.

#include "core/UGameVariables.h"
#include "gui/UGUI.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

class TGfxImage;
class TGUIeButton;
class TGUIeWindow;

// The image of the name, nil when the images hold none.
TGfxImage* PanelImage(std::string_view name);
// The value rounded as the panels show it, held to the range of an Int32.
std::int32_t RoundToInt32(long double value);
// The icon of a product of the catalogue: its archive's file name and its icon's, nil when
// the images hold none.
TGfxImage* ProductIconImage(const tProductData& product);
// The translated text of a key (the key itself without a dictionary).
std::string PanelText(std::string_view key);

// The depth of the map's panels, and of the pressed object's, above the others.
inline constexpr std::int32_t kMapPanelZ = 200;
inline constexpr std::int32_t kSelectedMapPanelZ = 300;

// An invisible, frameless window at (0, 0) at the panels' depth, added to the GUI root; nil
// without a root.
TGUIeWindow* NewPanelWindow();
// Empties the window and moves it to (0, 0), where its new content is laid out.
void ResetPanelWindow(TGUIeWindow* window);

// A button of the image's normal pattern at (x, y) inside its window, whose patterns follow
// the normal one (hover, clicked, disabled).
struct tPanelButton {
    const char* image = "";
    std::int32_t pattern = 0;
    float x = 0;
    float y = 0;
    bool sticky = false;
    const char* hint = "";
};
TGUIeButton* AddPanelButton(TGUIeWindow* window, const tPanelButton& options);

// The mouse-down looks of the panels' buttons: the clicked pattern (and Pressed, with the
// click sound) or the plain clicked pattern of a hover button.
TMouseClickEvent PanelButtonClickWithSound();
TMouseClickEvent PanelButtonDown();

// The screen place of a panel of baseWidth x baseHeight over an object of w x h cells whose
// top-left cell's sprite stands at (sx, sy): its centre above the object's, at the zoom and
// scroll of the map view. Each term rounds apart.
struct tPanelScreenPlace {
    float x = 0;
    float y = 0;
};
tPanelScreenPlace PanelPlace(float sx, float sy, std::int32_t w, std::int32_t h, std::int32_t baseWidth,
                             std::int32_t baseHeight);
// The object's anchor in world pixels, the middle of its diamond's top half, where an alert of
// the object points.
struct tPanelPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
tPanelPlace PanelAnchor(float sx, float sy, std::int32_t w, std::int32_t h);
// Moves the window to (x, y) when it stands elsewhere.
void MovePanelWindow(TGUIeWindow* window, float x, float y);

// The farmers centre opened by a panel's button for the field or the pen.
struct tPanelOpening {
    tFarmersCenterMainCategory mainCategory = mcNone;
    tFarmersCenterSubCategory subCategory = sbAll;
    bool lockCategory = true;
    bool lockSubCategory = false;
    std::int32_t quantity = 1;
    tFarmersCenterCommand command = fccNone;
    std::int32_t territoryID = -1;
    std::int32_t buildingID = -1;
    std::string itemID;
};
void OpenFarmersCenterFromPanel(const tPanelOpening& opening);

} // namespace quorvane
