#pragma once

#include "core/UGameVariables.h"

#include <cstdint>
#include <string>

namespace quorvane {

class TGfxImage;

// Cells are 64 x 32 pixel diamonds: the world pixel position of a cell's top-left corner.
int32_t MapToScreenX(int32_t x, int32_t y);
int32_t MapToScreenY(int32_t x, int32_t y);
// The cell under a screen point, not held to the map (left of or above it is negative).
int32_t ScreenToMapX(float sx, float sy);
int32_t ScreenToMapY(float sx, float sy);
// rawX/rawY the cell under the point, cellX/cellY the same held to the map; with storeAsCursor
// also CursorCellX/CursorCellY.
void ScreenToMapPos(float sx, float sy, int32_t& cellX, int32_t& cellY, int32_t& rawX, int32_t& rawY,
                    bool storeAsCursor);
// Orders two corners into top-left (smaller X, smaller Y) and bottom-right.
void NormalizeMapRect(tMapCoordinate& first, tMapCoordinate& second);

// Moves the camera: the world pixel at the screen's top-left corner at zoom 1.
void SetCameraPosition(float x, float y);
// The zoom moves in steps of 0.05 in 0.5..1.0, held to the hundredth.
void ZoomIn();
void ZoomOut();
// Sizes the level targets and the engines' views to the screen at the zoom.
void SetZoom(double z);
// The level targets, their textures and the engines' views for the screen at MapZoom.
void SizeLevelToScreen();

void SetMapSizeByDifficulty();
// kind 0 rent per day, 1 buy, 3 sell; any other kind 0.
int32_t CalculateLandPrice(uint8_t kind, int32_t soilQuality, int32_t width, int32_t height);
// Means over the cells of the rectangle that exist; 0 for an empty rectangle.
long double GetAverageSoilNutrient(const tMapCoordinate& pos, int32_t width, int32_t height);
long double GetAverageSoilWater(const tMapCoordinate& pos, int32_t width, int32_t height);
bool IsRoadAt(int32_t x, int32_t y);
bool IsFreeToBuildRoadAt(int32_t x, int32_t y);
bool IsFreeToBuildAt(int32_t x, int32_t y, bool isAI);
// Whether a road touches the rectangle's sides or three of its outer corners.
bool IsRoadAlongArea(int32_t x, int32_t y, int32_t w, int32_t h);
// Whether every cell of x1..x2 by y1..y2 is free to build on for that builder and, with
// needRoad, a road borders the rectangle. AreaFree is left as needRoad and all cells free.
bool IsAreaFreeForPlacement(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool isAI, bool needRoad);

// One walking step from (curX, curY) towards (nextX, nextY): a step of speed / 4 pixels, cut to
// the remainder when that is not longer than the step. newRot gets the heading in degrees plus 90
// (90 = moving right); with start equal to target the step is zero and newRot is unchanged.
void CalculateDirectionStep(float curX, float curY, float nextX, float nextY, float& newMX, float& newMY,
                            int32_t& newRot, float speed);

// The file name of the archive that held the game country's climate record; empty without one.
std::string CountryArchiveName();
// The ground image by the country's climate: the country's archive + name, "Map.asvf" + name, or
// name, whichever the images hold first, with a random pattern of it. False when none exists.
bool ResolveClimateImage(const std::string& name, std::string& imageName, int32_t& pattern);
// The same image without the draw of its pattern, for one name given to many cells; null when
// none exists.
TGfxImage* FindClimateImage(const std::string& name, std::string& imageName);
// Gives the cells of the rectangle that belong to no territory and carry no road the image;
// extents count towards smaller coordinates when negative.
void SetGroundImageInArea(int32_t x, int32_t y, const std::string& imageName, int32_t extentY, int32_t extentX);
// The soil-quality view on every cell without a building or road, or the base image back.
void ShowSoilQualityOnMap(bool on);
class TGround;
// The owner of the territory on a cell, for the owned-territory tint. The territory list puts
// in its own look-up; until then every cell counts as nobody's.
extern tOwnerType (*TerritoryOwnerOfCell)(const TGround& cell);

// A new game's ground: a cell per position with the season's ground and soil drawn from the
// country's ranges (x outer, y inner, the image's random pattern before the soil), then the
// richer and the wetter patches, as many as the map's size and the difficulty give.
void GenerateGroundMap();
// The soil nutrient (quality) or water round (x, y): full strength within r/8 cells, falling off
// as 1/distance over the square of the radius; every value stays in 0..100.
void AddSoilQualityPatch(int32_t x, int32_t y, int32_t radius, int32_t strength);
void AddSoilWaterPatch(int32_t x, int32_t y, int32_t radius, int32_t strength);
// The count q of patches of each kind: Round(X * Y / 1000 / (difficulty + 1)), halves to even.
int32_t SoilPatchBase(int32_t mapSizeX, int32_t mapSizeY, int32_t difficulty);
// A wild tree on about one cell in a hundred (where Random(100) is 99, x outer, y inner),
// whatever stands there, in a random picture of the tree image with a small random offset.
inline constexpr const char* kWildTreeImage = "Map.asvftrees_200x200";
void ScatterTrees();
// The starting town round (x, y): three tarmac roads of the player's side, eleven houses, the
// water tower and the city market (CityMarketBuilding). Roads and houses clear the trees on their
// cells; the tower and the market stand over them.
void GenerateStartingCity(int32_t x, int32_t y);

// One step of every cell's tint towards the view mode's colours (see the frame).
void UpdateGroundTint(uint8_t mode, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2, uint8_t b2);

} // namespace quorvane
