/*
 * Shows the player which fields and pens off screen need attention. RefreshAlerts walks the
 * territories and then the buildings of the player's side, turns each unread problem whose anchor
 * lies outside the view into a tAlertIcon, and compares that list with what ScreenWindow holds
 * before it clears and refills the window. An icon carries its kind in ID and its object in ID2,
 * from which AlertImageClick finds the object again and centres the view on it.
 */
#include "simulation/UAlerts.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeWindow.h"
#include "simulation/MapPanels.h"
#include "simulation/UBuildings.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UTerritory.h"

#include <array>
#include <vector>

namespace quorvane {

TGUIeWindow* ScreenWindow = nullptr;

namespace {

constexpr std::int32_t kEdge = 5;
constexpr std::int32_t kIconRoom = 28;
constexpr const char* kAlertImage = "icon_gui_Alerts_26x26";

// An icon wanted but not yet made: the clamped screen position, the alert kind, which is also the
// pattern, and the ID of the territory or building.
struct tAlertIcon {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t kind = 0;
    std::int32_t objectID = 0;
};

bool IsPlayerSide(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought;
}

// A world pixel on the screen at the view's scroll and zoom.
std::int32_t ToScreen(std::int64_t value, std::int32_t scroll)
{
    // The scroll is taken off before the zoom is applied: world 1200 at scroll 1000 and zoom 0.5
    // lands at screen 100.
    return static_cast<std::int32_t>(Round(static_cast<double>(value - scroll) * MapZoom));
}

// Yields a translation key, not the text shown; AddAlertIcon and HoldsIcons both pass it through
// TranslatedName.
const char* AlertHint(std::uint8_t pattern)
{
    switch (pattern) {
    case altTerrIll: return "[ALERT TERRITORY ILL]";
    case altTerrWaterSh: return "[ALERT TERRITORY WATER SHORTAGE]";
    case altTerrFrost: return "[ALERT TERRITORY FROST]";
    case altTerrBurnt: return "[ALERT TERRITORY BURNT]";
    case altBuildFoodSh: return "[ALERT ANIMALS FOOD SHORTAGE]";
    case altFenceDamaged: return "[ALERT ANIMAL PEN DAMAGED FENCE]";
    case altFenceLeaky: return "[ALERT ANIMAL PEN LEAKY FENCE]";
    case altTerrHarvestable: return "[ALERT TERRITORY HARVESTABLE]";
    default: return "";
    }
}

bool IsTerritoryAlert(std::int32_t kind)
{
    // The kinds from altTerrIll to altTerrBurnt are tested as a range, so this leans on the order
    // of tAlertListType; altTerrHarvestable is named by itself.
    return (kind >= altTerrIll && kind <= altTerrBurnt) || kind == altTerrHarvestable;
}

bool IsBuildingAlert(std::int32_t kind)
{
    return kind >= altBuildFoodSh && kind <= altFenceLeaky;
}

void AddTerritoryAlerts(const TTerritory& territory, std::vector<tAlertIcon>& icons)
{
    const tTerritoryProperties& p = territory.properties;
    const tPanelPlace anchor = PanelAnchor(static_cast<float>(MapToScreenX(p.territoryPos.X, p.territoryPos.Y)),
                                           static_cast<float>(MapToScreenY(p.territoryPos.X, p.territoryPos.Y)),
                                           p.territoryWidth, p.territoryHeight);
    std::int32_t x = ToScreen(anchor.x, MapScrollX);
    std::int32_t y = ToScreen(anchor.y, MapScrollY);
    // False means the anchor is in view and no icon is wanted; otherwise x and y now hold the
    // position at the edge.
    if (!ClampAlertPosition(x, y))
        return;
    const std::array<std::tuple<bool, bool, tAlertListType>, 5> problems{{
        {p.isIll, p.isIllRead, altTerrIll},
        {p.isWaterShortage, p.isWaterShortageRead, altTerrWaterSh},
        {p.isFrost, p.isFrostRead, altTerrFrost},
        {p.isBurnt, p.isBurntRead, altTerrBurnt},
        {p.isHarvestable, p.isHarvestableRead, altTerrHarvestable},
    }};
    // Each unread problem gets its own icon at the same x and y. The table's order becomes the
    // icons' order, which HoldsIcons compares.
    for (const auto& [problem, read, kind] : problems)
        if (problem && !read)
            icons.push_back({x, y, kind, p.ID});
}

void AddBuildingAlerts(const TBuilding& building, std::vector<tAlertIcon>& icons)
{
    const tAnimalProperties& pen = building.buildingProperties.animalProperties;
    // The anchor lies an eighth of the picture's width right of X and a quarter of its height
    // above Y: a 320 by 200 picture at (1000, 600) gives (1040, 550).
    const auto ax = Round(Round(building.PatternWidth() / 8.0) + static_cast<double>(building.X()));
    const auto ay =
        Round(static_cast<double>(building.Y()) - static_cast<double>(Round(building.PatternHeight() / 4.0)));
    std::int32_t x = ToScreen(ax, MapScrollX);
    std::int32_t y = ToScreen(ay, MapScrollY);
    if (!ClampAlertPosition(x, y))
        return;
    const std::int32_t id = building.buildingProperties.ID;
    if (!pen.isFoodShortageRead && pen.isFoodShortage)
        icons.push_back({x, y, altBuildFoodSh, id});
    // The two fence states exclude each other and share one read flag, so a pen adds at most one
    // fence icon beside the food icon.
    if (pen.FFenceState == 1 && !pen.fenceStateRead)
        icons.push_back({x, y, altFenceDamaged, id});
    if (pen.FFenceState == 2 && !pen.fenceStateRead)
        icons.push_back({x, y, altFenceLeaky, id});
}

// Whether the window holds exactly these icons, in this order, as AddAlertIcon makes them.
bool HoldsIcons(const TGUIObjectList& shown, const std::vector<tAlertIcon>& icons)
{
    if (shown.Count() != static_cast<std::int32_t>(icons.size()))
        return false;
    TGfxImage* image = PanelImage(kAlertImage);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto* icon = dynamic_cast<const TGUIeImage*>(shown.GetItem(static_cast<std::int32_t>(i)));
        const tAlertIcon& want = icons[i];
        // Both sides of the float comparison come from the same cast of a whole number, so exact
        // equality works. A property newly set in AddAlertIcon must be compared here too, or a
        // change in it would leave the old icon standing.
        if (!icon || icon->X() != static_cast<float>(want.x) || icon->Y() != static_cast<float>(want.y) ||
            icon->ID != want.kind || icon->ID2 != want.objectID || icon->Pattern() != want.kind ||
            icon->Image() != image || icon->HintText != TranslatedName(AlertHint(want.kind)))
            return false;
    }
    return true;
}

} // namespace

bool ClampAlertPosition(std::int32_t& x, std::int32_t& y)
{
    const std::int32_t width = GUIRoot ? GUIRoot->ScreenWidth : DisplaySize.x;
    const std::int32_t height = GUIRoot ? GUIRoot->ScreenHeight : DisplaySize.y;
    bool outside = false;
    // With a size of 800 the limit is 772: -40 becomes 5 and 790 becomes 772, while 3 stays 3,
    // since only values below 0 move to the near edge.
    const auto hold = [&outside](std::int32_t& v, std::int32_t size) {
        if (v < 0) {
            v = kEdge;
            outside = true;
        } else if (v > size - kIconRoom) {
            v = size - kIconRoom;
            outside = true;
        }
    };
    // Each axis is held by itself, so a point off to the left keeps its height on the screen.
    hold(x, width);
    hold(y, height);
    return outside;
}

void AddAlertIcon(std::int32_t x, std::int32_t y, std::uint8_t pattern, std::int32_t objectID)
{
    if (!ScreenWindow)
        return;
    auto* icon = ScreenWindow->container->AddNew<TGUIeImage>({.x = static_cast<float>(x),
                                                              .y = static_cast<float>(y),
                                                              .image = PanelImage(kAlertImage),
                                                              .pattern = pattern,
                                                              .hint = TranslatedName(AlertHint(pattern))});
    icon->ID = pattern;
    icon->ID2 = objectID;
    icon->FMouseDownEvent = AlertImageClick;
}

void RefreshAlerts()
{
    if (!ScreenWindow)
        return;
    std::vector<tAlertIcon> icons;
    // A list that does not exist counts as empty and adds no icons.
    for (std::int32_t i = 0; TerritoryList && i < TerritoryList->Count(); ++i)
        if (const TTerritory* t = TerritoryList->GetGround(i); IsPlayerSide(t->properties.territoryOwner()))
            AddTerritoryAlerts(*t, icons);
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i)
        if (const TBuilding* b = BuildingList->GetItem(i); IsPlayerSide(b->buildingProperties.BuildingOwner()))
            AddBuildingAlerts(*b, icons);
    // A view that moved without bringing an alert in or out keeps the icons it shows.
    if (HoldsIcons(*ScreenWindow->container, icons))
        return;
    ScreenWindow->container->Clear();
    for (const tAlertIcon& icon : icons)
        AddAlertIcon(icon.x, icon.y, icon.kind, icon.objectID);
}

void AlertImageClick(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    // The kind is the icon's pattern, a byte.
    const auto kind = static_cast<std::uint8_t>(Sender->ID);
    const std::int32_t objectID = Sender->ID2;
    // The centring rebuilds the alert icons, which frees Sender: nothing of it is read after.
    if (IsTerritoryAlert(kind)) {
        // The object is looked up by its ID at the press, so one that has gone since the icon was
        // made is passed over.
        const TTerritory* territory = TerritoryList ? TerritoryList->GetItemByID(objectID) : nullptr;
        if (!territory)
            return;
        const tTerritoryProperties& p = territory->properties;
        // Whole-number halves pick the middle cell: a 5 by 4 field at (10, 20) gives (12, 22).
        if (TGround* cell = GroundAt(p.territoryPos.X + p.territoryWidth / 2, p.territoryPos.Y + p.territoryHeight / 2))
            cell->SetScreenCenteredThisObject();
    } else if (IsBuildingAlert(kind)) {
        if (TBuilding* building = BuildingList ? BuildingList->GetItemByID(objectID) : nullptr)
            building->SetScreenCenteredThisObject();
    }
}

} // namespace quorvane
