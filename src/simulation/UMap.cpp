/*
 * Converts between map cells and screen points, moves and zooms the camera, answers placement and
 * soil questions, recolours the ground and generates a new map. The camera lives in the globals
 * MapScrollX, MapScrollY and MapZoom; SetCameraPosition and SetZoom write them and pass them on to
 * the sprite engines, so other code should go through these two. Cell access goes through
 * GroundAt, whose null result is treated as off the map. Generation loops over the sizes held in
 * MissionData, so those must be set before GenerateGroundMap and ScatterTrees run.
 */
#include "simulation/UMap.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameProcedures.h"
#include "core/USoundMusic.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "gui/UGUI.h"
#include "simulation/UAlerts.h"
#include "simulation/UBuildings.h"
#include "simulation/GameView.h"
#include "simulation/UClimate.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "simulation/UTerritory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvane {

namespace {

constexpr double kZoomStep = 0.05;

// Zoom steps are held to the hundredth, so that a run of them lands on 0.5 and 1.0 exactly.
double SnapZoom(double z)
{
    return static_cast<double>(Round(z * 100.0)) / 100.0;
}

// Without a GUI root the display's own size stands in.
int32_t GuiScreenWidth()
{
    return GUIRoot ? GUIRoot->ScreenWidth : DisplaySize.x;
}

int32_t GuiScreenHeight()
{
    return GUIRoot ? GUIRoot->ScreenHeight : DisplaySize.y;
}

// The scroll is in world units and sx in screen pixels, so the scroll is scaled up, added and the
// sum scaled back: scroll 100, zoom 0.5 and sx 50 give (50 + 50) / 0.5 = 200.
double WorldX(float sx)
{
    return (MapScrollX * MapZoom + sx) / MapZoom;
}

double WorldY(float sy)
{
    return (MapScrollY * MapZoom + sy) / MapZoom;
}

tOwnerType NobodysCell(const TGround&)
{
    return otNobody;
}

// False leaves the cell untouched, so callers can return before changing its pattern or offsets.
// With no image store loaded the name is set unchecked.
bool SetImageIfKnown(TGround& cell, const std::string& imageName)
{
    if (GameImages && !GameImages->GetImage(imageName))
        return false;
    cell.SetImageName(imageName);
    return true;
}

template <class Fn>
void ForEachCell(Fn&& fn)
{
    if (!GroundList)
        return;
    for (TMapElementClass* item : GroundList->Items())
        fn(*static_cast<TGround*>(item));
}

// Averages one soil property over the cells that exist. An area hanging over the map's edge is
// divided by the cells found, not by width times height: one cell of 60 beside a missing one gives
// 60, not 30. An area with no cells gives 0 instead of dividing by zero.
long double AverageSoilValue(const tMapCoordinate& pos, int32_t width, int32_t height, size_t index)
{
    long double sum = 0;
    int64_t count = 0;
    for (int32_t x = pos.X; x < pos.X + width; ++x) {
        for (int32_t y = pos.Y; y < pos.Y + height; ++y) {
            if (const TGround* cell = GroundAt(x, y)) {
                sum += cell->properties.groundProperties[index];
                ++count;
            }
        }
    }
    return count == 0 ? 0.0L : sum / static_cast<long double>(count);
}

} // namespace

// Until this is pointed elsewhere every cell counts as nobody's, so mode 2 of UpdateGroundTint
// brightens all the land toward white.
tOwnerType (*TerritoryOwnerOfCell)(const TGround& cell) = NobodysCell;

// One step in x goes 32 right and 16 down, one in y goes 32 left and 16 down. Cell (3, 1) lies at
// (64, 64), before scroll and zoom.
int32_t MapToScreenX(int32_t x, int32_t y)
{
    return (x - y) * 32;
}

int32_t MapToScreenY(int32_t x, int32_t y)
{
    return (x + y) * 16;
}

// Inverts MapToScreenX and MapToScreenY: world x / 32 is x - y and world y / 16 is x + y, so half
// their sum is x. The 1 taken off makes the point 32 right and 16 below a cell's position resolve
// to that cell: for cell (3, 1) at scroll 0 and zoom 1, (96, 80) gives (3 + 5) / 2 - 1 = 3.
int32_t ScreenToMapX(float sx, float sy)
{
    return static_cast<int32_t>(Round((WorldX(sx) / 32.0 + WorldY(sy) / 16.0) / 2.0)) - 1;
}

// Half the difference, negated, is y: the same point (96, 80) gives -(3 - 5) / 2 = 1.
int32_t ScreenToMapY(float sx, float sy)
{
    return static_cast<int32_t>(-Round((WorldX(sx) / 32.0 - WorldY(sy) / 16.0) / 2.0));
}

// The raw position may lie off the map and lets a caller notice that; the cell position is held to
// the map, and it is the one stored as the cursor.
void ScreenToMapPos(float sx, float sy, int32_t& cellX, int32_t& cellY, int32_t& rawX, int32_t& rawY,
                    bool storeAsCursor)
{
    rawX = ScreenToMapX(sx, sy);
    rawY = ScreenToMapY(sx, sy);
    const int32_t sizeX = MissionData ? MissionData->MapSizeX : 0;
    const int32_t sizeY = MissionData ? MissionData->MapSizeY : 0;
    // The upper bound is applied first, so that with no mission, where size - 1 is -1, the outer
    // max still gives 0.
    cellX = std::max(0, std::min(rawX, sizeX - 1));
    cellY = std::max(0, std::min(rawY, sizeY - 1));
    if (storeAsCursor) {
        CursorCellX = cellX;
        CursorCellY = cellY;
    }
}

void NormalizeMapRect(tMapCoordinate& first, tMapCoordinate& second)
{
    // Copies are needed because first is overwritten before second is worked out. Corners (5, 2)
    // and (3, 7) become (3, 2) and (5, 7).
    const tMapCoordinate a = first;
    const tMapCoordinate b = second;
    first.X = std::min(a.X, b.X);
    first.Y = std::min(a.Y, b.Y);
    second.X = std::max(a.X, b.X);
    second.Y = std::max(a.Y, b.Y);
}

void SetCameraPosition(float x, float y)
{
    // The engines below receive these rounded values, not x and y, so that drawing and the
    // conversion of screen points use the same scroll.
    MapScrollX = static_cast<int32_t>(Round(x));
    MapScrollY = static_cast<int32_t>(Round(y));
    if (!MissionData)
        return;
    for (const auto& engine : MissionData->SpriteEngineOfLevel) {
        if (engine) {
            engine->SetWorldX(static_cast<float>(MapScrollX));
            engine->SetWorldY(static_cast<float>(MapScrollY));
        }
    }
    MissionData->forceRefresh = true;
    // Every territory and building rebuilds its windows on the map for the new view.
    if (TerritoryList)
        TerritoryList->doGUIRefresh = true;
    if (BuildingList)
        BuildingList->doGUIRefresh = true;
    RefreshAlerts();
    GameView().MapViewMoved();
}

void SizeLevelToScreen()
{
    if (!MissionData)
        return;
    const double z = MapZoom;
    if (platform::TGfxRenderTargets* targets = MissionData->GameTargetsOfLevel.get()) {
        // The targets hold the view at world scale, so zooming out enlarges them. Rounding up
        // keeps the whole display covered: a width of 1920 at zoom 0.55 is 3490.9 and becomes
        // 3491.
        const auto width = static_cast<int32_t>(Ceil(DisplaySize.x / z));
        const auto height = static_cast<int32_t>(Ceil(DisplaySize.y / z));
        // Targets of that size already there are kept: the ground is drawn afresh all the same,
        // and the objects every frame. Each load sets the zoom, mostly to the one it had.
        const auto fits = [&](int32_t index, platform::TGfxPixelFormat format) {
            const platform::TGfxRenderTargetTexture* target = targets->GetTexture(index);
            return target && target->Width() == width && target->Height() == height && target->Format() == format;
        };
        // Both targets are replaced together, even when only one does not fit, and are added in
        // the order in which they are tested here: the opaque one first, the one with alpha
        // second.
        if (targets->Count() != 2 || !fits(0, platform::apf_X8R8G8B8) || !fits(1, platform::apf_A8R8G8B8)) {
            targets->RemoveAll();
            targets->Add(1, width, height, platform::apf_X8R8G8B8);
            targets->Add(1, width, height, platform::apf_A8R8G8B8);
        }
    }
    for (const auto& engine : MissionData->SpriteEngineOfLevel) {
        if (engine) {
            engine->SetVisibleWidth(static_cast<int32_t>(Round(GuiScreenWidth() / z)));
            engine->SetVisibleHeight(static_cast<int32_t>(Round(GuiScreenHeight() / z)));
        }
    }
    MissionData->forceRefresh = true;
}

// The zoom is stored first because SizeLevelToScreen reads it. The scroll stays as it is; ZoomIn
// and ZoomOut shift it themselves.
void SetZoom(double z)
{
    MapZoom = z;
    SizeLevelToScreen();
    UpdateAmbienceVolume();
}

void ZoomOut()
{
    double z = MapZoom;
    // Limits are compared in whole hundredths, so a tiny floating-point remainder does not allow a
    // step past 0.5.
    if (Round(z * 100.0) == 50)
        return;
    // A zoom less than one step above the limit is moved so that the step ends on it: 0.52 would
    // give 0.47, so it becomes 0.55 and then 0.5.
    if (Round((z - kZoomStep) * 100.0) < 50)
        z = 0.55;
    SetZoom(SnapZoom(z - kZoomStep));
    const double zn = MapZoom;
    const double w = GuiScreenWidth();
    const double h = GuiScreenHeight();
    // Moves the scroll so that the view shrinks or grows about its middle instead of its corner.
    // The smaller zoom of the two goes into the formula here and in ZoomIn, so one step out and
    // one in shift by the same amount. For a width of 1920 between 1.0 and 0.95 that is (960 - 64
    // / 0.9) * 0.05 / 0.9025, about 49 world units.
    SetCameraPosition(static_cast<float>(MapScrollX - (w / 2.0 - 64.0 / (zn - kZoomStep)) * kZoomStep / (zn * zn)),
                      static_cast<float>(MapScrollY - (h / 2.0 - 32.0 / (zn - kZoomStep)) * kZoomStep / (zn * zn)));
}

void ZoomIn()
{
    double z = MapZoom;
    if (Round(z * 100.0) == 100)
        return;
    if (Round((z + kZoomStep) * 100.0) > 100)
        z = 0.95;
    const double w = GuiScreenWidth();
    const double h = GuiScreenHeight();
    // The camera moves before SetZoom here, the reverse of ZoomOut, and z is still the old,
    // smaller zoom that the shared formula needs.
    SetCameraPosition(static_cast<float>(MapScrollX + (w / 2.0 - 64.0 / (z - kZoomStep)) * kZoomStep / (z * z)),
                      static_cast<float>(MapScrollY + (h / 2.0 - 32.0 / (z - kZoomStep)) * kZoomStep / (z * z)));
    SetZoom(SnapZoom(z + kZoomStep));
}

void SetMapSizeByDifficulty()
{
    if (!MissionData)
        return;
    // A difficulty beyond the presets takes the last row.
    const size_t row = std::min<size_t>(GameState.difficulty, DifficultyPresets.size() - 1);
    MissionData->MapSizeX = DifficultyPresets[row].mapSizeX;
    MissionData->MapSizeY = DifficultyPresets[row].mapSizeY;
    MissionData->SetMapSize(MissionData->MapSizeX, MissionData->MapSizeY);
}

// Prices an area by kind; a kind without a case costs 0. The difficulty factor raises kinds 0 and
// 1 but lowers kind 3. Quality 50 on 4 by 3 cells gives v = 1200, so a factor of 2 yields 3 for
// kind 0 (2400 / 730 = 3.29), 2400 for kind 1 and 300 for kind 3.
int32_t CalculateLandPrice(uint8_t kind, int32_t soilQuality, int32_t width, int32_t height)
{
    // The cast comes first so that the whole product is worked out in floating point and cannot
    // overflow an int32.
    const long double v = static_cast<long double>(soilQuality) * width * height * 2;
    const long double f = GetDifficultyFactor();
    switch (kind) {
    case 0: return static_cast<int32_t>(Round(static_cast<double>(v * f / 730)));
    case 1: return static_cast<int32_t>(Round(static_cast<double>(v * f)));
    case 3: return static_cast<int32_t>(Round(static_cast<double>(v / f * 0.5L)));
    default: return 0;
    }
}

// Reads property 0, the same one that AddSoilQualityPatch raises, ShowSoilQualityOnMap draws and
// GenerateGroundMap fills from the country's soil quality range.
long double GetAverageSoilNutrient(const tMapCoordinate& pos, int32_t width, int32_t height)
{
    return AverageSoilValue(pos, width, height, 0);
}

long double GetAverageSoilWater(const tMapCoordinate& pos, int32_t width, int32_t height)
{
    return AverageSoilValue(pos, width, height, 1);
}

bool IsRoadAt(int32_t x, int32_t y)
{
    const TGround* cell = GroundAt(x, y);
    return cell && cell->properties.assignedToRoad != roNone;
}

bool IsFreeToBuildRoadAt(int32_t x, int32_t y)
{
    const TGround* cell = GroundAt(x, y);
    return cell && cell->IsFreeToBuildForRoad(false);
}

// A position off the map is not free, so IsAreaFreeForPlacement refuses a rectangle reaching over
// the edge.
bool IsFreeToBuildAt(int32_t x, int32_t y, bool isAI)
{
    const TGround* cell = GroundAt(x, y);
    return cell && cell->IsFreeToBuild(isAI);
}

// Looks at the cells bordering the area, not at those inside it. w and h are counts of cells: for
// a 2 by 2 area at (10, 10) the rows looked at are 9 and 12. Border cells off the map count as
// having no road.
bool IsRoadAlongArea(int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (int32_t i = 0; i <= w; ++i) {
        if (IsRoadAt(x + i, y - 1) || IsRoadAt(x + i, y + h))
            return true;
    }
    for (int32_t j = 0; j <= h; ++j) {
        if (IsRoadAt(x - 1, y + j) || IsRoadAt(x + w, y + j))
            return true;
    }
    return false;
}

// Both corners belong to the area, hence the + 1 when its width and height are passed on. The
// search stops at the first cell that is not free.
bool IsAreaFreeForPlacement(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool isAI, bool needRoad)
{
    bool cellsFree = true;
    for (int32_t x = x1; x <= x2 && cellsFree; ++x) {
        for (int32_t y = y1; y <= y2 && cellsFree; ++y)
            cellsFree = IsFreeToBuildAt(x, y, isAI);
    }
    // Lets a caller tell two refusals apart when a road is needed: false with AreaFree set means
    // that only the road is missing. Without needRoad it is cleared even if the area is free.
    AreaFree = needRoad && cellsFree;
    return cellsFree && (!needRoad || IsRoadAlongArea(x1, y1, x2 - x1 + 1, y2 - y1 + 1));
}

// Gives the step for one move toward the next point, speed / 4 long, and the rotation to show.
// From (0, 0) to (-3, 4) at speed 4, a is 3, b is 4 and asin(4 / 5) is 53.13 degrees; the first
// case turns this into 126.87, so the step is (-0.6, 0.8) and newRot is 126 + 90 = 216.
void CalculateDirectionStep(float curX, float curY, float nextX, float nextY, float& newMX, float& newMY,
                            int32_t& newRot, float speed)
{
    newMX = 0.0f;
    newMY = 0.0f;
    // Already there: the division by the distance below would be 0 / 0. newRot is left alone, so
    // the caller's earlier rotation stays.
    if (curX == nextX && curY == nextY)
        return;
    const double a = static_cast<double>(curX) - nextX;
    const double b = static_cast<double>(nextY) - curY; // screen Y turned upward
    // asin of the absolute value gives only 0 to 90 degrees; the signs of a and b then choose the
    // quadrant. No case is needed when X grows and Y does not shrink, as the angle is already
    // right.
    double theta = std::asin(std::fabs(b) / std::sqrt(a * a + b * b)) * 180.0 / std::numbers::pi;
    if (a > 0 && b >= 0)
        theta = 180.0 - theta;
    else if (a < 0 && b < 0)
        theta = 360.0 - theta;
    else if (a >= 0 && b < 0)
        theta = 180.0 + theta;
    if (theta >= 360.0)
        theta -= 360.0;
    // Not wrapped at 360: the result runs from 90 to 449.
    newRot = static_cast<int32_t>(std::trunc(theta)) + 90;
    const double rad = theta * std::numbers::pi / 180.0;
    newMX = static_cast<float>(std::cos(rad) * speed / 4.0);
    newMY = static_cast<float>(std::sin(rad) * speed / 4.0);
    // With <= an axis the step does not move along (a walk straight across) is cut too.
    if (std::fabs(nextX - curX) <= std::fabs(newMX) && std::fabs(nextY - curY) <= std::fabs(newMY)) {
        // The remaining distance replaces the step, so that a walker does not overshoot the point
        // and turn back.
        newMX = nextX - curX;
        newMY = nextY - curY;
    }
}

std::string CountryArchiveName()
{
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (!MissionData || MissionData->GameCountryID < 0 ||
        static_cast<size_t>(MissionData->GameCountryID) >= ClimateDataArray.size())
        return {};
    return ArchiveName(ClimateDataArray[static_cast<size_t>(MissionData->GameCountryID)].mediaFileID);
}

// Tries the country's own archive, then the common map archive, then the bare name, so a country's
// image wins over a shared one. With no valid country the prefix is empty and the bare name is
// tried first. imageName is written only when an image is found.
TGfxImage* FindClimateImage(const std::string& name, std::string& imageName)
{
    if (!GameImages)
        return nullptr;
    const std::string cut = FixedString50(name).Str();
    for (const std::string& candidate : {CountryArchiveName() + cut, "Map.asvf" + cut, cut}) {
        if (TGfxImage* image = GameImages->GetImage(candidate)) {
            imageName = candidate;
            return image;
        }
    }
    return nullptr;
}

bool ResolveClimateImage(const std::string& name, std::string& imageName, int32_t& pattern)
{
    const TGfxImage* image = FindClimateImage(name, imageName);
    if (!image)
        return false;
    // Only a found image draws a random number, so the random sequence of a generated map depends
    // on which images are loaded.
    pattern = Random(image->PatternCount());
    return true;
}

// A negative extent runs backwards from the start cell and includes it: x = 10 with extentX 3
// covers 10 to 12, with -3 it covers 8 to 10. An extent of 0 covers nothing. Note that extentY
// comes before extentX in the parameters.
void SetGroundImageInArea(int32_t x, int32_t y, const std::string& imageName, int32_t extentY, int32_t extentX)
{
    const int32_t x1 = extentX < 0 ? x + extentX + 1 : x;
    const int32_t x2 = extentX < 0 ? x : x + extentX - 1;
    const int32_t y1 = extentY < 0 ? y + extentY + 1 : y;
    const int32_t y2 = extentY < 0 ? y : y + extentY - 1;
    for (int32_t cx = x1; cx <= x2; ++cx) {
        for (int32_t cy = y1; cy <= y2; ++cy) {
            TGround* cell = GroundAt(cx, cy);
            if (!cell || cell->properties.assignedToTerritory != -1 || cell->properties.assignedToRoad != roNone)
                continue;
            std::string resolved;
            int32_t pattern = 0;
            // Resolved anew for each cell, so that neighbours get different random patterns.
            if (!ResolveClimateImage(imageName, resolved, pattern))
                continue;
            cell->properties.baseImgName = cell->ImageName();
            cell->SetImageName(resolved);
            cell->SetPatternIndex(pattern);
            // Measured after the new image and pattern are set, since the offsets centre that
            // image on the 64 by 32 cell: one of 100 by 60 gets (-18, -14).
            const int32_t w = cell->PatternWidth();
            const int32_t h = cell->PatternHeight();
            cell->SetWidth(w);
            cell->SetHeight(h);
            cell->baseProperties.offsetX = (64 - w) / 2;
            cell->baseProperties.offsetY = (32 - h) / 2;
            cell->SetOffsetXYandZ(false);
        }
    }
}

void ShowSoilQualityOnMap(bool on)
{
    ForEachCell([on](TGround& cell) {
        if (cell.properties.assignedToBuilding != -1 || cell.properties.assignedToRoad != roNone)
            return;
        if (on) {
            if (!SetImageIfKnown(cell, "Map.asvfground_mature_64x32"))
                return;
            const int64_t n = Round(static_cast<double>(cell.properties.groundProperties[0]));
            // Turns quality into one of 20 patterns, the richest soil first: 100 gives 19 - 19 =
            // 0, 50 gives 19 - 10 = 9 and 0 gives 19.
            cell.SetPatternIndex(static_cast<int32_t>(std::clamp<int64_t>(19 - std::min<int64_t>(n / 5, 19), 0, 19)));
            cell.baseProperties.offsetX = 0;
            cell.baseProperties.offsetY = 0;
        } else {
            if (!SetImageIfKnown(cell, cell.properties.baseImgName.Str()))
                return;
            // Switching the view on leaves the base fields unchanged, which is why they can put
            // the cell's look back here.
            cell.SetPatternIndex(cell.properties.baseImgPatternIdx);
            cell.baseProperties.offsetX = cell.properties.baseOffsetX;
            cell.baseProperties.offsetY = cell.properties.baseOffsetY;
        }
        cell.SetOffsetXYandZ(false);
    });
    if (MissionData)
        MissionData->forceRefresh = true;
}

// Moves the ground's colour one step per call, so it has to be called until colorTargetReached is
// set. Mode 2 colours by the owner of the land; any other mode takes every cell without a road to
// the first colour.
void UpdateGroundTint(uint8_t mode, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2, uint8_t b2)
{
    if (!MissionData)
        return;
    bool reached = true;
    // A step of at most 10, so that a channel lands on its target whatever the distance.
    const auto toward = [&reached](int32_t value, int32_t target) {
        if (value == target)
            return value;
        // Cleared even by the step that lands on the target: going from 255 to 230 takes 245, 235
        // and 230, and the fourth call reports the target reached.
        reached = false;
        return value + std::clamp(target - value, -10, 10);
    };
    const auto tint = [&toward](TGround& cell, int32_t r, int32_t g, int32_t b) {
        cell.SetRed(toward(cell.Red(), r));
        cell.SetGreen(toward(cell.Green(), g));
        cell.SetBlue(toward(cell.Blue(), b));
    };
    ForEachCell([&](TGround& cell) {
        if (mode != 2) {
            if (cell.properties.assignedToRoad == roNone)
                tint(cell, r1, g1, b1);
            return;
        }
        switch (TerritoryOwnerOfCell(cell)) {
        case otOwnRented: tint(cell, r1, g1, b1); break;
        case otOwnBought: tint(cell, r2, g2, b2); break;
        case otNobody:
            // Nobody's land only brightens; a channel already at or above white stays.
            cell.SetRed(cell.Red() < 255 ? toward(cell.Red(), 255) : cell.Red());
            cell.SetGreen(cell.Green() < 255 ? toward(cell.Green(), 255) : cell.Green());
            cell.SetBlue(cell.Blue() < 255 ? toward(cell.Blue(), 255) : cell.Blue());
            break;
        default: break;
        }
    });
    MissionData->colorTargetReached = reached;
    MissionData->forceRefresh = true;
}

namespace {

// Adds a to one soil property around a centre, in full up to r / 8 away and then falling with
// distance. With r = 30 and a = 20, cells within 3.75 gain 20, one at 7.5 gains 10 and one at 30
// gains 2.5 before rounding. The patch is a square, so its corners gain a little too.
void AddSoilPatch(std::size_t index, int32_t x, int32_t y, int32_t r, int32_t a)
{
    const double near = r / 8.0;
    for (int32_t i = x - r; i <= x + r; ++i) {
        for (int32_t j = y - r; j <= y + r; ++j) {
            TGround* cell = GroundAt(i, j);
            if (!cell)
                continue;
            const double dist = std::hypot(double(i - x), double(j - y));
            // A radius below 1 has no near zone to divide by; the centre cell then takes the full
            // strength.
            const double h = near > 0 ? dist / near : 1.0;
            long double& value = cell->properties.groundProperties[index];
            const auto raised = Round(static_cast<double>(value) + a / std::max(h, 1.0));
            // Patches overlap, so the sum is held to 0..100.
            value = static_cast<long double>(std::clamp<int64_t>(raised, 0, 100));
        }
    }
}

// from + Random(to - from); a range the wrong way round gives its lower end.
int32_t DrawInRange(int32_t from, int32_t to)
{
    return from + Random(std::max(to - from, 0));
}

} // namespace

void AddSoilQualityPatch(int32_t x, int32_t y, int32_t radius, int32_t strength)
{
    AddSoilPatch(0, x, y, radius, strength);
}

void AddSoilWaterPatch(int32_t x, int32_t y, int32_t radius, int32_t strength)
{
    AddSoilPatch(1, x, y, radius, strength);
}

// Harder games get fewer patches: a 200 by 200 map gives 40 at difficulty 0 and 20 at 1. The + 1
// keeps difficulty 0 from dividing by zero.
int32_t SoilPatchBase(int32_t mapSizeX, int32_t mapSizeY, int32_t difficulty)
{
    return static_cast<int32_t>(Round(double(mapSizeX) * double(mapSizeY) / 1000.0 / double(difficulty + 1)));
}

void GenerateGroundMap()
{
    if (!MissionData || MissionData->GameCountryID < 0 ||
        static_cast<size_t>(MissionData->GameCountryID) >= ClimateDataArray.size())
        return;
    const tClimateData& country = ClimateDataArray[static_cast<size_t>(MissionData->GameCountryID)];
    const tClimateProperties& c = country.climateProperties;
    // Capped because it indexes the country's ground images below.
    const std::uint8_t season = std::min<std::uint8_t>(MissionData->properties.actualSeason, 3);
    TSpriteEngine* engine = MissionData->SpriteEngineOfLevel[0].get();
    const int32_t sizeX = MissionData->MapSizeX;
    const int32_t sizeY = MissionData->MapSizeY;
    // The whole map enters the ground engine at once: one sort of its draw list, not one
    // ordered insert per cell.
    if (engine)
        engine->BeginDrawListUpdate();
    for (int32_t x = 0; x < sizeX; ++x) {
        for (int32_t y = 0; y < sizeY; ++y) {
            auto* cell = TSprite::AddNew<TGround>(engine, true);
            std::string imageName;
            int32_t pattern = 0;
            // A missing image still leaves a cell on the map, so the grid has no holes for
            // GroundAt to miss.
            if (ResolveClimateImage(country.groundBaseImage[season], imageName, pattern)) {
                cell->SetImageName(imageName);
                cell->SetPatternIndex(pattern);
            }
            cell->baseProperties.mapPos = tMapCoordinate::Create(x, y, 0);
            cell->properties.groundProperties[0] = DrawInRange(c.basicSoilQualityMin, c.basicSoilQualityMax);
            cell->properties.groundProperties[1] = DrawInRange(c.basicSoilWaterMin, c.basicSoilWaterMax);
            cell->properties.groundProperties[2] = c.sunshineBase;
            cell->baseProperties.offsetY = 6;
            cell->AddObjectToMap(true, true);
        }
    }
    if (engine)
        engine->EndDrawListUpdate();
    // Patches come after the cell loops because AddSoilPatch skips cells that do not exist yet.
    const int32_t q = SoilPatchBase(sizeX, sizeY, GameState.difficulty);
    // With q = 40, n is 40 to 79 and the loops below lay n + 1 patches, 41 to 80 of each sort. One
    // strength is drawn for all the patches of a sort.
    const int32_t n = Random(q) + q;
    const int32_t a = DrawInRange(c.basicSoilQualityBombMin, c.basicSoilQualityBombMax);
    for (int32_t i = 0; i <= n; ++i) {
        // Drawn in its own statement because C++ leaves the order of evaluating arguments open; x
        // must take the first random number for a seed to give the same map everywhere.
        const int32_t px = Random(sizeX);
        AddSoilQualityPatch(px, Random(sizeY), 30, a);
    }
    const int32_t w = DrawInRange(c.basicSoilWaterBombMin, c.basicSoilWaterBombMax);
    for (int32_t i = 0; i <= n; ++i) {
        const int32_t px = Random(sizeX);
        AddSoilWaterPatch(px, Random(sizeY), 30, w);
    }
    MissionData->forceRefresh = true;
}

void ScatterTrees()
{
    TSpriteEngine* engine = MissionData ? MissionData->SpriteEngineOfLevel[1].get() : nullptr;
    if (!engine || !WildPlantList)
        return;
    const TGfxImage* image = GameImages ? GameImages->GetImage(kWildTreeImage) : nullptr;
    // Without the image there is one pattern, so the draw below gives 0.
    const int32_t patterns = image ? std::max(image->PatternCount(), 1) : 1;
    engine->BeginDrawListUpdate();
    for (int32_t x = 0; x < MissionData->MapSizeX; ++x) {
        for (int32_t y = 0; y < MissionData->MapSizeY; ++y) {
            // One cell in a hundred gets a tree, about 400 on a 200 by 200 map.
            if (Random(100) != 99)
                continue;
            auto* tree = TSprite::AddNew<TPlant>(engine, false);
            tree->SetImageName(kWildTreeImage);
            tree->baseProperties.pattIdx = Random(patterns);
            tree->baseProperties.offsetX = Random(11) - 5;
            tree->baseProperties.offsetY = Random(11) - 5;
            tree->baseProperties.mapPos = tMapCoordinate::Create(x, y, -1);
            tree->properties.plantType = 0;
            tree->AddObjectToMap(true, true);
            // The tree goes into the plant list as well as onto the map.
            WildPlantList->Add(tree);
        }
    }
    engine->EndDrawListUpdate();
}

// Lays out the town at fixed distances from (x, y), where the market stands. Parts begin as far
// out as x - 7 and y - 4, so an origin closer to the edge than that puts them off the map.
void GenerateStartingCity(int32_t x, int32_t y)
{
    tRoadData tarmac;
    // When the road type is not found the town is built without roads.
    if (GetRoadDataByName("[ROAD TARMAC]", tarmac) >= 0) {
        BuildRoad(x + 1, y - 4, 3, 24, tarmac, false, false);
        BuildRoad(x + 3, y + 3, 2, 24, tarmac, false, false);
        BuildRoad(x - 7, y + 20, 2, 10, tarmac, false, false);
    }
    struct tHouse {
        int32_t dx, dy, pattern;
    };
    static constexpr tHouse kHouses[] = {{5, 2, 1}, {8, 2, 9},   {12, 2, 7},  {16, 2, 13}, {20, 2, 17}, {0, 4, 19},
                                         {0, 7, 6}, {0, 11, 19}, {0, 14, 15}, {5, 8, 16},  {9, 7, 10}};
    for (const tHouse& house : kHouses) {
        // A shift of -4 to 4 each way keeps the houses from standing in exact rows. Both are drawn
        // before the call so that x takes its random number first.
        const int32_t offsetX = Random(9) - 4;
        const int32_t offsetY = Random(9) - 4;
        AddTownBuilding(x + house.dx, y + house.dy, "residentials_200x200", 4, 3, house.pattern, offsetX, offsetY);
    }
    AddTownBuilding(x - 6, y + 18, "water_tower", 2, 2, 0, 0, 47);
    const int32_t offsetX = Random(9) - 4;
    const int32_t offsetY = Random(9) - 4;
    // Kept in a global because other code needs to find the market among the town's buildings.
    CityMarketBuilding = AddTownBuilding(x, y, "cityMarket_288x176", 5, 4, 0, offsetX, offsetY);
}

} // namespace quorvane
