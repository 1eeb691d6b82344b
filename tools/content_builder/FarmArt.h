#pragma once

// Shapes of the farm's own things, shared by the recipes of the content folders: crops and
// trees at every growth stage, the produce and goods made from them, and the animals. Each is
// drawn from a look chosen by the item's name, so a new record with a known kind of crop or
// good gets a fitting picture without a recipe of its own.

#include "ArtKit.h"

#include <cstdint>
#include <string>

namespace quorvane::content {

// Grain stands in thin stalks with ears, Maize in tall stalks with broad leaves and cobs; Head is
// a closed round head (cabbage), Rosette an open frilly one (lettuce); Pod a bush with hanging
// pods (bean), Climber a plant up a stake (pea), Soy a low bushy mound that ripens golden.
enum class CropForm { Tree, Bush, Grain, Maize, Pod, Climber, Soy, Berry, Head, Rosette, Vine, Root, Herb };

struct CropLook {
    CropForm form = CropForm::Head;
    Rgb leaf = Palette::CropGreen;
    Rgb fruit = Palette::FruitRed;
    double crownWidth = 1.0, crownHeight = 1.0; // a tree's crown against the common one
};

// The look of a plant by its short name (the value of its "[NAME]" line).
CropLook LookOfPlant(const std::string& name);

// Growth stages of a plant picture: 0 young, 1 in bloom, 2 ripening, 3 ripe, 4 overripe,
// 5 picked, 6 winter.
inline constexpr int CropStages = 7;

// One clump of a field crop standing at (cx, baseY), about 16 pixels wide at scale 1.
void DrawCrop(cairo_t* cr, double cx, double baseY, double scale, const CropLook& look, int stage, uint32_t seed);
// A tree whose trunk stands at (cx, baseY), about 60 pixels wide and 80 high at scale 1.
void DrawTree(cairo_t* cr, double cx, double baseY, double scale, const CropLook& look, int stage, uint32_t seed);

// A good as an icon, centred on (cx, cy) within a square of the given size, chosen by the
// product's short name: fruit, grain, roots, sacks, bottles, jars, tins, meat, eggs, milk, wool.
void DrawGood(cairo_t* cr, double cx, double cy, double size, const std::string& productName);

enum class AnimalPose { Stand, Step, Look, Graze };
// An animal by its short name in the map's three-quarter view, facing the lower left (the map
// mirrors it for the other way), its feet on baseY.
// The width is the animal's length in pixels.
void DrawAnimal(cairo_t* cr, double cx, double baseY, double width, const std::string& animalName, AnimalPose pose);

} // namespace quorvane::content
