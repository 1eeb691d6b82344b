/*
 * Builds the frameless windows and buttons that stand over objects on the map, and computes where
 * on the screen they go. NewPanelWindow makes a window, ResetPanelWindow empties it for new
 * content and AddPanelButton fills it. PanelPlace turns an object's place in the world, through
 * PanelAnchor, into the screen coordinates that MovePanelWindow takes. Without images, a GUI root
 * or a game state the functions return null or do nothing.
 */
#include "simulation/MapPanels.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeWindow.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <cstdint>

namespace quorvane {

TGfxImage* PanelImage(std::string_view name)
{
    return GameImages ? GameImages->GetImage(std::string(name)) : nullptr;
}

std::int32_t RoundToInt32(long double value)
{
    // Held to the range while still 64 bits wide, so that narrowing cannot wrap: 3000000000
    // becomes 2147483647.
    const std::int64_t rounded = Round(static_cast<double>(value));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded, INT32_MIN, INT32_MAX));
}

TGfxImage* ProductIconImage(const tProductData& product)
{
    // The image's name is the archive name directly followed by the icon file, with no separator;
    // an empty archive name skips the lookup.
    const std::string archive = ArchiveName(product.mediaFileID);
    return archive.empty() ? nullptr : PanelImage(archive + product.iconFile);
}

std::string PanelText(std::string_view key)
{
    return TranslatedName(key);
}

TGUIeWindow* NewPanelWindow()
{
    if (!GUIRoot)
        return nullptr;
    auto* window = GUIRoot->AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
    // Stays hidden until a caller shows it, so a panel still being filled is not seen.
    window->SetObjectVisible(false);
    window->SetZ(kMapPanelZ);
    return window;
}

void ResetPanelWindow(TGUIeWindow* window)
{
    if (!window)
        return;
    window->container->Clear();
    window->SetX(0);
    window->SetY(0);
}

// The image and hint in options are names to look up: the image may come back null, the hint is
// translated here. The button starts with the sounding click look; a caller can assign
// PanelButtonDown() to the returned button instead.
TGUIeButton* AddPanelButton(TGUIeWindow* window, const tPanelButton& options)
{
    auto* button = window->container->AddNew<TGUIeButton>({.x = options.x,
                                                           .y = options.y,
                                                           .image = PanelImage(options.image),
                                                           .patternNormal = options.pattern,
                                                           .sticky = options.sticky,
                                                           .hint = PanelText(options.hint)});
    button->FMouseDownEvent = PanelButtonClickWithSound();
    return button;
}

TMouseClickEvent PanelButtonClickWithSound()
{
    return [](TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState) { ButtonPressLook(Sender); };
}

TMouseClickEvent PanelButtonDown()
{
    return [](TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState) { ButtonDownLook(Sender); };
}

tPanelPlace PanelAnchor(float sx, float sy, std::int32_t w, std::int32_t h)
{
    // Counted in cells of 64 x 32 pixels. An object of 4 x 2 cells gives x = 1 and y = 1.5, so its
    // anchor lies 64 right of and 48 below the sprite's place; 1 x 1 gives 32 and 16.
    const double x = static_cast<double>(w - h) / 4 + 0.5;
    const double y = static_cast<double>(w + h - 2) / 4 + 0.5;
    return {static_cast<std::int32_t>(Round(sx) + Round(x * 64)), static_cast<std::int32_t>(Round(sy) + Round(y * 32))};
}

tPanelScreenPlace PanelPlace(float sx, float sy, std::int32_t w, std::int32_t h, std::int32_t baseWidth,
                             std::int32_t baseHeight)
{
    const tPanelPlace anchor = PanelAnchor(sx, sy, w, h);
    // A zoom of 0 or less counts as 1, since the next lines divide by it.
    const double zoom = MapZoom > 0 ? MapZoom : 1;
    // The panel's size is in screen pixels and does not grow with the zoom, so it is divided by
    // the zoom here and multiplied back below. With anchor 500, width 100, zoom 2 and scroll 100,
    // px is 475 and the result 750: the panel's middle, 800, is the anchor on the screen. The
    // whole height is taken off, so the panel's bottom edge rests on the anchor.
    const auto px = anchor.x - Round(baseWidth / 2.0 / zoom);
    const auto py = anchor.y - Round(baseHeight / zoom);
    return {static_cast<float>(static_cast<double>(px - MapScrollX) * zoom),
            static_cast<float>(static_cast<double>(py - MapScrollY) * zoom)};
}

void MovePanelWindow(TGUIeWindow* window, float x, float y)
{
    if (!window)
        return;
    // Each coordinate is compared apart, so an unmoved window gets no setter call.
    if (window->X() != x)
        window->SetX(x);
    if (window->Y() != y)
        window->SetY(y);
}

void OpenFarmersCenterFromPanel(const tPanelOpening& opening)
{
    if (!MissionData)
        return;
    MissionData->CreateGUIFarmersCenter(nullptr, opening.territoryID, opening.buildingID, opening.itemID,
                                        {.mainCategory = opening.mainCategory,
                                         .subCategory = opening.subCategory,
                                         .lockCategory = opening.lockCategory,
                                         .lockSubCategory = opening.lockSubCategory,
                                         .quantity = opening.quantity,
                                         .command = opening.command});
}

} // namespace quorvane
