/*
 * Paints farm pictures with cairo: crops and trees at each growth stage, produce and goods at icon
 * size, and animals. LookOfPlant turns a plant name into a form and colours, and DrawCrop,
 * DrawTree and DrawProduceOf choose their shapes from that form. DrawGood sorts a good's name to
 * an animal, to one of the container or meat helpers, or else to DrawProduceOf. The small shape
 * helpers add to cairo's current path or paint at once, so whatever is drawn later covers what
 * came before, and the order of calls is part of each picture. Variation between plants comes from
 * Noise, called with the seed that the caller passes in.
 */
#include "FarmArt.h"

#include <cmath>
#include <map>

namespace quorvane::content {

namespace {

const Rgb kTrunk = Rgb::Hex(0x6B4A2B);
const Rgb kStraw = Rgb::Hex(0xC9A45A);
// The blossom colour StageFruit gives at stage 1; peas, root crops and most tree blossom name it
// directly too.
const Rgb kBloomWhite = Rgb::Hex(0xFFF6F2);

// Adds a circle to the path without painting it. The new sub-path keeps cairo from joining the
// circle to the current point with a straight line, which lets callers gather several circles
// before one fill, as the soy pods do.
void Circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Draws a unit circle through a moved, turned and stretched matrix. The matrix is restored before
// the caller paints, so an outline keeps an even width instead of being stretched with the shape.
// Both radii must be non-zero: a zero scale puts the cairo context into an error state, and later
// drawing on it does nothing.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Strokes everything gathered in the path and then clears it, as cairo_stroke does. Lines that
// share a colour and width can therefore be collected first and stroked once. Colour, width and
// round caps stay set on the context afterwards.
void Stroke(cairo_t* cr, const Rgb& c, double width)
{
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A small round fruit lit from the upper left.
void Fruit(cairo_t* cr, double x, double y, double r, const Rgb& c)
{
    Circle(cr, x, y, r);
    FillOutlined(cr, c, 0.35);
    // The highlight has 0.35 of the fruit's radius, so at r = 1.5 it is already down to about half
    // a unit; smaller fruit goes without.
    if (r >= 1.5) {
        Circle(cr, x - r * 0.35, y - r * 0.35, r * 0.35);
        SetColour(cr, c.Lighter(0.5).WithAlpha(0.8));
        cairo_fill(cr);
    }
}

// Stages run from 0 to 6, and the drawing code gives them their meaning: 0 young, 1 in blossom, 2
// unripe, 3 ripe, 4 withering, 5 harvested, 6 winter. Stages 1 to 3 share the plain leaf colour
// through the default.
Rgb StageLeaf(const CropLook& look, int stage)
{
    switch (stage) {
    case 0: return look.leaf.Lighter(0.15);
    case 4: return look.leaf.Mix(Palette::CropBrown, 0.55);
    case 5: return look.leaf.Darker(0.1);
    case 6: return Palette::CropBrown.Darker(0.1);
    default: return look.leaf;
    }
}

// Stage 1 gives blossom and not fruit, so callers that want another flower colour must choose it
// themselves, as the tomato vine does with yellow. Stages without a rule of their own fall through
// to the ripe colour.
Rgb StageFruit(const CropLook& look, int stage)
{
    if (stage == 1)
        return kBloomWhite;
    if (stage == 2)
        return look.fruit.Mix(Palette::CropGreen, 0.6);
    if (stage == 4)
        return look.fruit.Mix(Palette::CropBrown, 0.45);
    return look.fruit;
}

// How tall a crop stands at each stage, as a share of its full height.
double StageGrowth(int stage)
{
    // The stage indexes this table unchecked, so it must lie between 0 and 6. DrawCrop looks the
    // value up before it tests for stages 5 and 6, which is why those need entries as well.
    static const double growth[CropStages] = {0.45, 0.75, 0.9, 1.0, 0.95, 0.3, 0.35};
    return growth[stage];
}

// Grows a leaf from its stem at (x, y) to a tip at the given length and angle. With y pointing
// down, -M_PI / 2 is straight up, M_PI is left and 0 is right. The two curves mirror each other
// and bulge to about 0.225 of the length on either side, so a leaf of length 10 is about 4.5 wide.
void Leaf(cairo_t* cr, double x, double y, double length, double angle, const Rgb& c)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.35, length * 0.8, -length * 0.25, length, 0);
    cairo_curve_to(cr, length * 0.8, length * 0.25, length * 0.3, length * 0.35, 0, 0);
    cairo_restore(cr);
    FillOutlined(cr, c, 0.3);
}

// Five straws that fan out slightly: the outer ones stand 5 * s from the middle at the foot and
// 5.6 * s at the top.
void Stubble(cairo_t* cr, double cx, double baseY, double s, const Rgb& c)
{
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, cx + i * 2.5 * s, baseY);
        cairo_line_to(cr, cx + i * 2.8 * s, baseY - 4 * s);
    }
    Stroke(cr, c, 1.2 * s);
}

// Shifted right by a quarter of its width, to match light from the upper left. Call it before the
// plant's own shapes, which have to cover it.
void Shadow(cairo_t* cr, double cx, double baseY, double rx, double ry)
{
    Ellipse(cr, cx + rx * 0.25, baseY + 0.5, rx, ry);
    SetColour(cr, Rgb{0, 0, 0, 0.22});
    cairo_fill(cr);
}

} // namespace

// The name must match a key exactly, in capitals. An unknown name gives a default CropLook and no
// error, so callers can still draw something.
CropLook LookOfPlant(const std::string& name)
{
    // Built on the first call and kept. The two trailing numbers that some trees carry shape the
    // crown in DrawTree; rows without them keep the defaults of CropLook.
    static const std::map<std::string, CropLook> looks = {
        {"CHERRY", {CropForm::Tree, Rgb::Hex(0x4E9A3A), Rgb::Hex(0xA8182A), 1.15, 0.9}},
        {"PLUM", {CropForm::Tree, Rgb::Hex(0x4A8F3E), Palette::FruitPurple, 0.95, 0.95}},
        {"PEACH", {CropForm::Tree, Rgb::Hex(0x5DA13F), Rgb::Hex(0xF2A062), 1.25, 0.78}},
        {"APPLE", {CropForm::Tree, Rgb::Hex(0x4F9E3C), Palette::FruitRed}},
        {"PEAR", {CropForm::Tree, Rgb::Hex(0x55A43E), Rgb::Hex(0xC8C84A), 0.78, 1.3}},
        {"ORANGE", {CropForm::Tree, Rgb::Hex(0x2F7F35), Palette::FruitOrange, 0.9, 0.88}},
        {"LEMON", {CropForm::Tree, Rgb::Hex(0x3A8A3A), Rgb::Hex(0xF2DC3C), 0.85, 1.05}},
        {"WALNUT", {CropForm::Tree, Rgb::Hex(0x4C8A3A), Rgb::Hex(0x9A7A4A), 1.3, 1.1}},
        {"HAZELNUT", {CropForm::Bush, Rgb::Hex(0x5A9A40), Rgb::Hex(0xA67A44)}},
        {"WHEAT", {CropForm::Grain, Palette::CropGreen, Palette::CropGold}},
        {"BARLEY", {CropForm::Grain, Rgb::Hex(0x74C04A), Rgb::Hex(0xD8C06A)}},
        {"CORN", {CropForm::Maize, Rgb::Hex(0x3F9E36), Rgb::Hex(0xF0C838)}},
        {"PEA", {CropForm::Climber, Rgb::Hex(0x62C048), Rgb::Hex(0x8ED858)}},
        {"BEAN", {CropForm::Pod, Rgb::Hex(0x3E8E3A), Rgb::Hex(0x7FB842)}},
        {"SOYBEAN", {CropForm::Soy, Rgb::Hex(0x7AAF44), Rgb::Hex(0xC8B46A)}},
        {"STRAWBERRY", {CropForm::Berry, Rgb::Hex(0x48A53C), Rgb::Hex(0xE02A34)}},
        {"RASPBERRY", {CropForm::Berry, Rgb::Hex(0x4E9C3E), Rgb::Hex(0xC8244E)}},
        {"CABBAGE", {CropForm::Head, Rgb::Hex(0x5E9E86), Rgb::Hex(0xA6CFB4)}},
        {"LETTUCE", {CropForm::Rosette, Rgb::Hex(0x8AD04E), Rgb::Hex(0xC6EC7A)}},
        {"TOMATO", {CropForm::Vine, Rgb::Hex(0x4A9E3A), Rgb::Hex(0xE23A2A)}},
        {"RADISH", {CropForm::Root, Rgb::Hex(0x5DB844), Rgb::Hex(0xE0447A)}},
        {"CARROT", {CropForm::Root, Rgb::Hex(0x6CC04C), Rgb::Hex(0xF08A2A)}},
        {"POTATO", {CropForm::Root, Rgb::Hex(0x4E9A3E), Rgb::Hex(0xC8A060)}},
        {"MINT", {CropForm::Herb, Rgb::Hex(0x3FB060), Rgb::Hex(0xD8C8F0)}},
        {"LAVENDER", {CropForm::Herb, Rgb::Hex(0x7FA878), Rgb::Hex(0x8C64C8)}},
        {"CHAMOMILE", {CropForm::Herb, Rgb::Hex(0x6CB050), Rgb::Hex(0xFFFFFF)}},
    };
    const auto it = looks.find(name);
    return it == looks.end() ? CropLook{} : it->second;
}

// Draws one crop standing on baseY and centred on cx, with s scaling its size. Stages 5 and 6 are
// finished before the switch on the form, so the cases below deal with stages 0 to 4 alone. Within
// each case the shapes run from back to front, starting with the shadow where there is one.
void DrawCrop(cairo_t* cr, double cx, double baseY, double s, const CropLook& look, int stage, uint32_t seed)
{
    const Rgb leaf = StageLeaf(look, stage), fruit = StageFruit(look, stage);
    const double g = StageGrowth(stage);
    // A Noise value of 0.5 means no shift, and the distance from it is doubled. The loops also
    // pass negative indexes, so Noise has to accept them. Other uses pass a different third
    // argument, which keeps their values apart from these offsets.
    auto jitter = [&](int i) { return (Noise(seed, i, 3) - 0.5) * 2.0; };
    if (stage == 5) {
        // What the harvest leaves: straw stubble of grain, thick stumps of maize, cut greens else.
        if (look.form == CropForm::Maize) {
            // The feet stand at even distances and only the tops are jittered, so the stumps lean
            // without crowding each other.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx + i * 3.5 * s, baseY);
                cairo_line_to(cr, cx + i * 3.5 * s + jitter(i), baseY - 6 * s);
            }
            Stroke(cr, kStraw.Darker(0.2), 2.2 * s);
        } else
            Stubble(cr, cx, baseY, s, look.form == CropForm::Grain ? kStraw.Darker(0.1) : look.leaf.Mix(kStraw, 0.6));
        return;
    }
    // Winter looks the same for each form: four low leaves fanned around the vertical at about
    // -0.9, -0.3, 0.3 and 0.9 radians, before the jitter.
    if (stage == 6) {
        for (int i = 0; i < 4; ++i)
            Leaf(cr, cx, baseY - 1, 5 * s, -M_PI / 2 + (i - 1.5) * 0.6 + jitter(i) * 0.15, leaf.Mix(look.leaf, 0.25));
        return;
    }
    switch (look.form) {
    case CropForm::Head: {
        const double r = 7.5 * s * g;
        Shadow(cr, cx, baseY, r * 1.1, r * 0.45);
        // The angles sweep from M_PI over the top to 2 * M_PI, so the outer leaves fan from left
        // through up to right and never point below the ground line.
        for (int i = 0; i < 6; ++i)
            Leaf(cr, cx, baseY - r * 0.5, r * 1.25, M_PI + i * M_PI / 5 + jitter(i) * 0.1, leaf.Darker(0.08));
        Ellipse(cr, cx, baseY - r * 0.8, r * 0.85, r * 0.75);
        // Until stage 2 the heart is just a paler leaf colour; from then on it takes on the colour
        // of the grown head.
        FillOutlined(cr, stage >= 2 ? fruit.Mix(leaf, 0.3) : leaf.Lighter(0.1), 0.3);
        cairo_move_to(cr, cx - r * 0.5, baseY - r * 1.1);
        cairo_curve_to(cr, cx - r * 0.1, baseY - r * 0.6, cx + r * 0.2, baseY - r * 0.6, cx + r * 0.5, baseY - r * 1.2);
        Stroke(cr, leaf.Darker(0.25).WithAlpha(0.7), 0.8);
        // The head ends 0.8 + 0.75 = 1.55 r above the ground, so a flower centred at 1.7 r sits
        // right on top of it.
        if (stage == 1) {
            Fruit(cr, cx, baseY - r * 1.7, 1.6 * s, Palette::FarmYellow);
        }
        break;
    }
    case CropForm::Grain: {
        const double h = 20 * s * g;
        // The stalks turn with the ears: leaf colour up to stage 2, darkened ripe colour at 3,
        // brown at 4.
        const Rgb stalk = stage >= 3 ? (stage == 4 ? Palette::CropBrown : look.fruit.Darker(0.1)) : leaf;
        for (int i = -2; i <= 2; ++i) {
            const double x = cx + i * 2.6 * s + jitter(i);
            // Each stalk reaches at least 0.85 of the height and Noise adds the rest, so the ears
            // don't line up in a row.
            const double top = baseY - h * (0.85 + 0.15 * Noise(seed, i, 9));
            cairo_move_to(cr, x, baseY);
            cairo_curve_to(cr, x, baseY - h * 0.4, x + i * 0.6, top + 4, x + i * 0.8, top);
            Stroke(cr, stalk.Darker(0.1), 1.1 * s);
            if (stage >= 1) {
                // The ear is centred 2.5 * s above the stalk's end but reaches 3.5 * s down, so it
                // overlaps the stalk by about 1 * s and leaves no gap.
                Ellipse(cr, x + i * 0.8, top - 2.5 * s, 1.5 * s, 3.5 * s, i * 0.08);
                FillOutlined(cr, stage == 1 ? leaf.Lighter(0.3) : fruit, 0.3);
            }
        }
        Leaf(cr, cx - 1, baseY - h * 0.35, 7 * s * g, M_PI + 0.5, leaf);
        Leaf(cr, cx + 1, baseY - h * 0.45, 7 * s * g, -0.5, leaf);
        break;
    }
    case CropForm::Maize: {
        const double h = 27 * s * g;
        const Rgb stalk = stage == 3 ? leaf.Mix(kStraw, 0.45) : (stage == 4 ? Palette::CropBrown : leaf);
        // Two plants, with i as -1 and 1. The sign mirrors the lean, the cob and the tassel's
        // foot, so a change to one plant carries over to the other.
        for (int i = -1; i <= 1; i += 2) {
            const double x = cx + i * 2.5 * s + jitter(i) * 0.5;
            cairo_move_to(cr, x, baseY);
            cairo_line_to(cr, x + i * 0.5, baseY - h);
            Stroke(cr, stalk.Darker(0.15), 1.8 * s);
            // Leaves sit at 0.3, 0.52 and 0.74 of the height and alternate left, right, left. Both
            // base angles point slightly upwards.
            for (int l = 0; l < 3; ++l)
                Leaf(cr, x, baseY - h * (0.3 + l * 0.22), 9 * s * g, (l % 2 ? -0.35 : M_PI + 0.35) + i * 0.1,
                     stalk.Darker(l == 1 ? 0.08 : 0));
            if (stage >= 1) {
                // The tassel on top.
                for (int t = -1; t <= 1; ++t) {
                    cairo_move_to(cr, x + i * 0.5, baseY - h);
                    cairo_line_to(cr, x + i * 0.5 + t * 2 * s, baseY - h - 3.5 * s);
                }
                Stroke(cr, kStraw, 0.9 * s);
            }
            if (stage >= 2) {
                // A cob in its husk, its gold tip showing when ripe.
                Ellipse(cr, x - i * 2 * s, baseY - h * 0.5, 1.8 * s, 4.2 * s, -i * 0.35);
                FillOutlined(cr, stalk.Lighter(0.1), 0.35);
                if (stage >= 3) {
                    // Painted after the husk and reaching 3 + 1.8 = 4.8 * s above the cob's
                    // middle, against 4.2 * s for the husk, so the tip peeks out at the top.
                    Ellipse(cr, x - i * 2.3 * s, baseY - h * 0.5 - 3 * s, 1.2 * s, 1.8 * s, -i * 0.35);
                    FillOutlined(cr, fruit, 0.3);
                }
            }
        }
        break;
    }
    case CropForm::Rosette: {
        // Loose frilly leaves spread low around a pale heart, no closed head.
        const double r = 8 * s * g;
        Shadow(cr, cx, baseY, r * 1.2, r * 0.45);
        // Ring 0 is the outer one and has to be painted first, so that the smaller, raised leaves
        // of ring 1 lie over it as the heart.
        for (int ring = 0; ring < 2; ++ring)
            for (int i = 0; i < 7; ++i) {
                // Seven leaves stand 2 * M_PI / 7, about 0.9 radians, apart. Turning the inner
                // ring by 0.45 puts its leaves over the gaps of the outer one.
                const double a = i * 2 * M_PI / 7 + ring * 0.45 + jitter(i) * 0.1;
                // The sideways spread is larger than the vertical one, which flattens the rings
                // into ellipses as if seen from above at a slant.
                const double lx = cx + std::cos(a) * r * (ring ? 0.35 : 0.7),
                             ly = baseY - r * 0.6 + std::sin(a) * r * 0.3;
                Circle(cr, lx, ly - (ring ? r * 0.25 : 0), r * (ring ? 0.42 : 0.5));
                FillOutlined(cr, ring ? (stage >= 2 ? fruit : leaf.Lighter(0.12)) : leaf, 0.28);
            }
        if (stage == 1)
            Fruit(cr, cx, baseY - r * 1.2, 1.3 * s, Palette::FarmYellow);
        break;
    }
    case CropForm::Climber: {
        // Pea vines climbing a leaning stake, with tendrils, white blossom and slim pods.
        const double h = 20 * s * g;
        cairo_move_to(cr, cx - 1 * s, baseY);
        cairo_line_to(cr, cx + 1.5 * s, baseY - h - 3 * s);
        Stroke(cr, Palette::Wood.Lighter(0.1), 1.2 * s);
        for (int i = 0; i < 6; ++i) {
            // Since y lies above baseY, the negative factor moves x to the right with height,
            // following the stake. At full growth the stake leans 2.5 in 23, about 0.11, close to
            // the 0.12 used here.
            const double y = baseY - h * (0.12 + i * 0.15), x = cx + (y - baseY) * -0.12;
            Circle(cr, x + (i % 2 ? 2.2 : -2.2) * s, y, 1.9 * s);
            FillOutlined(cr, leaf.Darker(i % 2 ? 0.1 : 0), 0.3);
            // The tendril curls out on the side opposite to this step's leaf.
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + (i % 2 ? -3 : 3) * s, y - 1 * s, x + (i % 2 ? -3 : 3) * s, y - 3 * s,
                           x + (i % 2 ? -1.5 : 1.5) * s, y - 3 * s);
            Stroke(cr, leaf.Lighter(0.2), 0.6 * s);
        }
        // Stage 0 matches neither branch, so a young plant shows leaves and tendrils only.
        if (stage == 1)
            for (int i = 0; i < 3; ++i)
                Fruit(cr, cx + (i - 1) * 2.5 * s, baseY - h * (0.4 + 0.2 * i), 1.2 * s, kBloomWhite);
        else if (stage >= 2)
            for (int i = 0; i < 3; ++i) {
                Ellipse(cr, cx + (i - 1) * 3 * s, baseY - h * (0.3 + 0.2 * i), 0.9 * s, 2.6 * s, 0.2 * (i - 1));
                FillOutlined(cr, fruit, 0.35);
            }
        break;
    }
    case CropForm::Soy: {
        // A low round mound of three-part leaves; ripe soy turns golden and shows its hairy pods.
        const double r = 7 * s * g;
        // Starts from look.leaf because StageLeaf has already browned leaf at stage 4. The
        // browning then comes in once, through fruit.
        const Rgb bush = stage >= 3 ? look.leaf.Mix(fruit, stage == 4 ? 0.85 : 0.65) : leaf;
        Shadow(cr, cx, baseY, r * 1.1, r * 0.4);
        for (int i = 0; i < 5; ++i) {
            // Odd groups sit at 0.9 r and even ones at 0.55 r, which gives the mound its uneven
            // top.
            const double lx = cx + (i - 2) * r * 0.42, ly = baseY - r * (0.55 + 0.35 * (i % 2));
            for (int k = 0; k < 3; ++k) {
                Ellipse(cr, lx + (k - 1) * 1.6 * s, ly - (k == 1 ? 1.5 : 0) * s, 1.5 * s, 2.2 * s, (k - 1) * 0.6);
                FillOutlined(cr, bush.Darker(k == 1 ? 0 : 0.08), 0.3);
            }
        }
        if (stage >= 2)
            for (int i = 0; i < 4; ++i) {
                const double px = cx + (i - 1.5) * r * 0.4, py = baseY - r * 0.3;
                // Both circles go into one path and are filled together, so the pair reads as a
                // single pod.
                for (int k = 0; k < 2; ++k)
                    Circle(cr, px, py - k * 1.4 * s, 1.0 * s);
                FillOutlined(cr, stage >= 3 ? fruit.Darker(0.15) : leaf.Lighter(0.2), 0.35);
            }
        break;
    }
    case CropForm::Pod:
    case CropForm::Berry: {
        // Both forms share the bush and the placing of the fruit; this flag switches size, leaf
        // height and the shape of what hangs on it.
        const bool berry = look.form == CropForm::Berry;
        const double r = (berry ? 7 : 8) * s * g;
        Shadow(cr, cx, baseY, r, r * 0.4);
        for (int i = 0; i < 7; ++i) {
            // The half step keeps the seven leaves symmetrical: the fourth, i = 3, points straight
            // up, and none lies flat on the ground.
            const double a = M_PI + (i + 0.5) * M_PI / 7;
            Leaf(cr, cx, baseY - (berry ? 1 : r * 0.4), r * (0.9 + 0.2 * Noise(seed, i, 1)), a,
                 leaf.Darker(i % 2 ? 0.1 : 0));
        }
        if (!berry) {
            // Bean leaves are broad hearts on a taller bush.
            for (int i = 0; i < 3; ++i) {
                Ellipse(cr, cx + (i - 1) * r * 0.45, baseY - r * (1.0 + 0.2 * (i % 2)), r * 0.38, r * 0.3,
                        (i - 1) * 0.4);
                FillOutlined(cr, leaf.Lighter(i == 1 ? 0.08 : 0), 0.3);
            }
        }
        if (stage >= 1) {
            for (int i = 0; i < 4; ++i) {
                const double x = cx + (i - 1.5) * r * 0.45, y = baseY - r * (berry ? 0.35 : 0.6) - (i % 2) * r * 0.3;
                // Beans blossom with the same small round dots as berries, for which fruit is
                // already white at stage 1. Pods replace them from stage 2.
                if (berry || stage == 1)
                    Fruit(cr, x, y, (stage == 1 ? 1.2 : 1.7) * s, fruit);
                else {
                    // Long bean pods hanging below the leaves.
                    Ellipse(cr, x, y + 1.5 * s, 0.9 * s, 4.0 * s, 0.15 * (i - 1.5));
                    FillOutlined(cr, fruit, 0.35);
                }
            }
        }
        break;
    }
    case CropForm::Vine: {
        const double h = 18 * s * g;
        // The stake goes first, so leaves and fruit hang in front of it.
        cairo_move_to(cr, cx + 3 * s, baseY);
        cairo_line_to(cr, cx + 3 * s, baseY - h - 2);
        Stroke(cr, Palette::Wood, 1.3 * s);
        for (int i = 0; i < 5; ++i) {
            const double y = baseY - h * (0.2 + i * 0.17);
            Leaf(cr, cx + 2 * s, y, 6 * s * g, (i % 2 ? -0.3 : M_PI + 0.3), leaf.Darker(i % 2 ? 0.1 : 0));
        }
        // The fruit climbs from lower left to upper right. Blossom is set to yellow here, since
        // StageFruit would give white.
        if (stage >= 1)
            for (int i = 0; i < 3; ++i)
                Fruit(cr, cx + (i - 1) * 3.5 * s, baseY - h * (0.35 + 0.2 * i), (stage == 1 ? 1.1 : 2.2) * s,
                      stage == 1 ? Palette::FarmYellow : fruit);
        break;
    }
    case CropForm::Root: {
        const double h = 12 * s * g;
        Shadow(cr, cx, baseY, 6 * s, 2.2 * s);
        // The shoulder of the root rises 3.9 * s above the ground line and dips 0.9 * s below it,
        // so it looks half buried. It comes before the leaves, which must grow out over it.
        if (stage >= 2) {
            Ellipse(cr, cx, baseY - 1.5 * s, 3.2 * s, 2.4 * s);
            FillOutlined(cr, fruit, 0.35);
        }
        for (int i = 0; i < 6; ++i)
            Leaf(cr, cx, baseY - 2 * s, h * (0.8 + 0.3 * Noise(seed, i, 5)), -M_PI / 2 + (i - 2.5) * 0.35, leaf);
        if (stage == 1)
            Fruit(cr, cx, baseY - h - 1, 1.4 * s, kBloomWhite);
        break;
    }
    case CropForm::Herb: {
        const double h = 14 * s * g;
        Shadow(cr, cx, baseY, 6 * s, 2.2 * s);
        for (int i = 0; i < 7; ++i) {
            // The stems fan 0.66 radians to either side of the vertical, and the flower below uses
            // the same angle to land on its stem's end.
            const double a = -M_PI / 2 + (i - 3) * 0.22;
            cairo_move_to(cr, cx, baseY);
            cairo_line_to(cr, cx + std::cos(a) * h, baseY + std::sin(a) * h);
            Stroke(cr, leaf, 1.4 * s);
            // Even stems only, so four of the seven carry a flower. Herbs blossom in their own
            // colour, taken from look.fruit, and not in the white of StageFruit.
            if (stage >= 1 && stage <= 4 && i % 2 == 0)
                Fruit(cr, cx + std::cos(a) * h, baseY + std::sin(a) * h - 1, (stage == 1 ? 1.2 : 1.7) * s,
                      stage == 4 ? fruit.Mix(Palette::CropBrown, 0.5) : look.fruit);
        }
        break;
    }
    case CropForm::Tree:
    // DrawTree counts in larger units than the crops: at s * 0.3 its trunk of 30 becomes 9 * s,
    // and its crown radius of 21 becomes 6.3 * s.
    case CropForm::Bush: DrawTree(cr, cx, baseY, s * 0.3, look, stage, seed); break;
    }
}

// Draws a tree or a bush from the ground up: shadow, trunk, then bare branches at stage 6 or a
// crown with its fruit. Stage 5 keeps a full crown without fruit. Sizes don't use StageGrowth;
// only stage 0 is smaller, at 0.7.
void DrawTree(cairo_t* cr, double cx, double baseY, double s, const CropLook& look, int stage, uint32_t seed)
{
    const bool bush = look.form == CropForm::Bush;
    const double young = stage == 0 ? 0.7 : 1.0;
    const double trunkH = (bush ? 8 : 30) * s * young, crownR = (bush ? 22 : 21) * s * young;
    // The crown's centre is set so that its lower lobes overlap the trunk's top. For a grown tree
    // with s = 1 the trunk is 30 high and the crown radius 21, which puts the centre 30 + 14.7 =
    // 44.7 above the ground.
    const double crownY = baseY - trunkH - crownR * (bush ? 0.55 : 0.7);
    Shadow(cr, cx, baseY, crownR * 0.9, crownR * 0.35);
    // Trunk and, in winter, the bare branches.
    cairo_move_to(cr, cx - 3 * s, baseY);
    cairo_line_to(cr, cx - 2 * s, baseY - trunkH);
    cairo_line_to(cr, cx + 2 * s, baseY - trunkH);
    cairo_line_to(cr, cx + 3.5 * s, baseY);
    cairo_close_path(cr);
    FillOutlined(cr, kTrunk, 0.3);
    if (stage == 6) {
        for (int i = 0; i < 7; ++i) {
            const double a = -M_PI / 2 + (i - 3) * 0.38 + (Noise(seed, i, 2) - 0.5) * 0.2;
            const double len = crownR * (0.8 + 0.3 * Noise(seed, i, 4));
            // The branches start 2 * s below the trunk's top, inside the wood, so no gap shows
            // where they leave it.
            const double x0 = cx, y0 = baseY - trunkH + 2 * s;
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x0 + std::cos(a) * len, y0 + std::sin(a) * len);
            // A side twig leaves each branch at 0.6 of its length and ends half a radian further
            // round. All branches and twigs share one path and one stroke.
            cairo_move_to(cr, x0 + std::cos(a) * len * 0.6, y0 + std::sin(a) * len * 0.6);
            cairo_line_to(cr, x0 + std::cos(a + 0.5) * len * 0.9, y0 + std::sin(a + 0.5) * len * 0.9);
        }
        // The constant 0.4 keeps the twigs from vanishing when the tree is drawn very small.
        Stroke(cr, kTrunk.Darker(0.1), 1.6 * s + 0.4);
        return;
    }
    const Rgb leaf = StageLeaf(look, stage);
    // The crown: overlapping lobes, the dark ones behind, the lit ones to the upper left.
    const double lobes[][3] = {{0.45, 0.15, 0.65}, {-0.45, 0.2, 0.62},  {0.0, 0.35, 0.7},
                               {0.25, -0.3, 0.6},  {-0.3, -0.25, 0.62}, {0.0, -0.05, 0.75}};
    // A bush has a fixed wide, low crown and ignores the crown numbers of its look.
    const double wide = bush ? 1.3 : look.crownWidth, tall = bush ? 0.7 : look.crownHeight;
    for (int i = 0; i < 6; ++i) {
        const double* l = lobes[i];
        // Centres stretch by the full factor but radii by its square root, so a wide crown spreads
        // its lobes without flattening them as much. The shift by 0.6 * (tall - 1) keeps the
        // underside near the trunk: the lowest lobe ends about 1.05 crownR below crownY at tall =
        // 1, 1.07 at 1.3 and 1.02 at 0.78.
        Ellipse(cr, cx + l[0] * crownR * wide, crownY - (tall - 1) * crownR * 0.6 + l[1] * crownR * tall,
                l[2] * crownR * std::sqrt(wide), l[2] * crownR * std::sqrt(tall));
        FillOutlined(cr, i < 3 ? leaf.Darker(0.12) : (i == 4 ? leaf.Lighter(0.1) : leaf), 0.3);
    }
    if (stage >= 1 && stage <= 4) {
        const Rgb fruit = StageFruit(look, stage);
        const double r = (stage == 1 ? 1.6 : 2.4) * s * 1.6;
        for (int i = 0; i < 9; ++i) {
            // x and y use different third arguments for Noise; with the same one, both would
            // follow the same value and the fruit would lie along a line.
            const double x = cx + (Noise(seed, i, 11) - 0.5) * crownR * (bush ? 2.2 : 1.6 * wide);
            const double y =
                crownY - (tall - 1) * crownR * 0.6 + (Noise(seed, i, 13) - 0.4) * crownR * (bush ? 0.9 : 1.3 * tall);
            // Blossom turns pink when the fruit has much red and little green. The peach,
            // 0xF2A062, has green at about 0.64 and so blossoms white.
            Fruit(cr, x, y, r,
                  stage == 1 ? (look.fruit.r > 0.8 && look.fruit.g < 0.5 ? Rgb::Hex(0xF8C8D8) : kBloomWhite) : fruit);
        }
        // Windfalls: at stage 4 three more fruits lie on the ground line, spread across the
        // crown's width.
        if (stage == 4)
            for (int i = 0; i < 3; ++i)
                Fruit(cr, cx + (i - 1) * crownR * 0.6, baseY + 1 - i % 2, r, fruit.Darker(0.1));
    }
}

namespace {

// Produce of a plant at icon size.
void DrawProduceOf(cairo_t* cr, double cx, double cy, double size, const std::string& plant)
{
    const CropLook look = LookOfPlant(plant);
    // All icon offsets are on a grid of 40 units, so u is one grid step; at size 40 it equals 1.
    // The goods below use the same grid.
    const double u = size / 40.0;
    switch (look.form) {
    case CropForm::Tree:
    case CropForm::Bush:
    case CropForm::Berry:
    case CropForm::Vine: {
        const bool nut = plant == "WALNUT" || plant == "HAZELNUT";
        const double r = (look.form == CropForm::Berry ? 7 : 9.5) * u;
        // A triangle in units of 1.5 r. The lower two lie 1.65 r apart, less than two radii, so
        // they overlap, and the upper one comes last and covers both.
        const double pos[3][2] = {{-0.55, 0.35}, {0.55, 0.35}, {0.0, -0.3}};
        for (const auto& p : pos) {
            const double x = cx + p[0] * r * 1.5, y = cy + p[1] * r * 1.5;
            if (plant == "PEAR") {
                Ellipse(cr, x, y + r * 0.2, r * 0.8, r);
                FillOutlined(cr, look.fruit, 0.35);
            } else
                Fruit(cr, x, y, r, look.fruit);
            // Nuts get a dark seam across the middle and, further down, no leaf.
            if (nut) {
                cairo_move_to(cr, x - r * 0.6, y);
                cairo_line_to(cr, x + r * 0.6, y);
                Stroke(cr, look.fruit.Darker(0.35), 1.0 * u);
            }
        }
        if (!nut)
            Leaf(cr, cx, cy - r * 1.1, 9 * u, -0.6, look.leaf);
        break;
    }
    case CropForm::Maize:
    case CropForm::Grain:
        for (int i = -1; i <= 1; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx + i * 7 * u, cy);
            cairo_rotate(cr, i * 0.25);
            // The name decides here, not the form: anything but corn is drawn as a wheat glyph in
            // its own colour, which is how barley gets its icon.
            if (plant == "CORN") {
                Ellipse(cr, 0, -2 * u, 4.5 * u, 12 * u);
                FillOutlined(cr, look.fruit, 0.35);
                Leaf(cr, 0, 10 * u, 12 * u, -M_PI / 2 - 0.3, look.leaf);
            } else
                DrawGlyph(cr, Glyph::Wheat, 0, 0, 30 * u, look.fruit);
            cairo_restore(cr);
        }
        break;
    case CropForm::Climber:
        // An opened pea pod with its row of round peas.
        Ellipse(cr, cx, cy, 16 * u, 6 * u, -0.35);
        FillOutlined(cr, look.leaf, 0.35);
        // The peas move up 2 for each 5.5 to the right, a slope of about 0.35 radians, which is
        // the tilt of the pod behind them.
        for (int k = -2; k <= 2; ++k)
            Fruit(cr, cx + k * 5.5 * u, cy - 1 * u - k * 2 * u, 3.2 * u, look.fruit);
        break;
    case CropForm::Soy:
        // A heap of round pale beans.
        for (int k = 0; k < 7; ++k) {
            // Bean 0 sits in the middle and ignores the angle; beans 1 to 6 stand 60 degrees apart
            // around it and partly cover it.
            const double a = k * 2 * M_PI / 6;
            Fruit(cr, cx + (k ? std::cos(a) * 8 * u : 0), cy + 3 * u + (k ? std::sin(a) * 5 * u : -3 * u), 5 * u,
                  look.fruit);
        }
        break;
    case CropForm::Pod:
        for (int i = -1; i <= 1; ++i) {
            Ellipse(cr, cx + i * 8 * u, cy + std::abs(i) * 3 * u, 4 * u, 12 * u, 0.5 + i * 0.3);
            FillOutlined(cr, look.fruit, 0.35);
            for (int k = -1; k <= 1; ++k)
                Fruit(cr, cx + i * 8 * u + k * 1.8 * u, cy + std::abs(i) * 3 * u + k * 3.5 * u, 2 * u,
                      look.fruit.Lighter(0.2));
        }
        break;
    case CropForm::Rosette:
        for (int ring = 0; ring < 2; ++ring)
            for (int i = 0; i < 8; ++i) {
                // The eight leaves are 0.785 radians apart, so turning the inner ring by 0.4 sets
                // its leaves between the outer ones.
                const double a = i * M_PI / 4 + ring * 0.4;
                Circle(cr, cx + std::cos(a) * (ring ? 5 : 10) * u, cy + std::sin(a) * (ring ? 4 : 8) * u,
                       (ring ? 6 : 7.5) * u);
                FillOutlined(cr, ring ? look.fruit : look.leaf, 0.3);
            }
        break;
    case CropForm::Head:
        for (int i = 0; i < 6; ++i)
            Leaf(cr, cx, cy + 4 * u, 13 * u, M_PI + i * M_PI / 5, look.leaf.Darker(0.1));
        Circle(cr, cx, cy - 1 * u, 10 * u);
        FillOutlined(cr, look.fruit, 0.3);
        cairo_move_to(cr, cx - 6 * u, cy - 4 * u);
        cairo_curve_to(cr, cx - 2 * u, cy + 2 * u, cx + 3 * u, cy + 2 * u, cx + 6 * u, cy - 5 * u);
        Stroke(cr, look.leaf.Darker(0.3), 1.0 * u);
        break;
    case CropForm::Root:
        for (int i = -1; i <= 1; i += 2) {
            // Each root is drawn upright around its own origin and the matrix tilts it, leaves
            // included. The restore at the end of the loop keeps the tilts from adding up.
            cairo_save(cr);
            cairo_translate(cr, cx + i * 6 * u, cy);
            cairo_rotate(cr, i * 0.35);
            if (plant == "CARROT") {
                cairo_move_to(cr, -5 * u, -9 * u);
                cairo_line_to(cr, 5 * u, -9 * u);
                cairo_line_to(cr, 0, 14 * u);
                cairo_close_path(cr);
            } else
                Ellipse(cr, 0, 2 * u, (plant == "POTATO" ? 9 : 7) * u, (plant == "POTATO" ? 7 : 7) * u);
            FillOutlined(cr, look.fruit, 0.35);
            // Potatoes come without greens; other roots get three leaves painted over their upper
            // end.
            if (plant != "POTATO")
                for (int k = -1; k <= 1; ++k)
                    Leaf(cr, 0, -8 * u, 10 * u, -M_PI / 2 + k * 0.4, look.leaf);
            cairo_restore(cr);
        }
        break;
    case CropForm::Herb:
        for (int i = -2; i <= 2; ++i) {
            const double a = -M_PI / 2 + i * 0.25;
            cairo_move_to(cr, cx, cy + 14 * u);
            cairo_line_to(cr, cx + std::cos(a) * 26 * u, cy + 14 * u + std::sin(a) * 26 * u);
            Stroke(cr, look.leaf, 1.8 * u);
            // Mint shows a leaf part of the way up each stem, at 18 of 26 units, where other herbs
            // carry a flower at the end.
            if (plant == "MINT")
                Leaf(cr, cx + std::cos(a) * 18 * u, cy + 14 * u + std::sin(a) * 18 * u, 8 * u, a + 0.6, look.leaf);
            else
                Fruit(cr, cx + std::cos(a) * 26 * u, cy + 14 * u + std::sin(a) * 26 * u, 3 * u, look.fruit);
        }
        // The tie is painted last, so it crosses over the stems just above the point where they
        // meet.
        cairo_move_to(cr, cx - 5 * u, cy + 10 * u);
        cairo_line_to(cr, cx + 5 * u, cy + 10 * u);
        Stroke(cr, Palette::Wood, 2.5 * u);
        break;
    }
}

// The colour of a good made from a plant or animal product named in its name.
Rgb ColourOfGood(const std::string& name, const Rgb& fallback)
{
    static const char* plants[] = {"CHERRY", "PLUM",     "PEACH",      "APPLE",     "PEAR",   "ORANGE",    "LEMON",
                                   "WALNUT", "HAZELNUT", "STRAWBERRY", "RASPBERRY", "TOMATO", "CARROT",    "CORN",
                                   "PEA",    "BEAN",     "SOYBEAN",    "LAVENDER",  "MINT",   "CHAMOMILE", "CABBAGE"};
    // The first name found anywhere in the good's name wins, so order matters: PEACH and PEAR must
    // stay ahead of PEA, which both contain. TOMATO JUICE, for example, takes the tomato's red.
    for (const char* p : plants)
        if (name.find(p) != std::string::npos)
            return LookOfPlant(p).fruit;
    return fallback;
}

bool Has(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}

// Built in layers: glass, the liquid one unit inside it, neck, stopper, then the label over the
// liquid. Oil gets a narrower neck and a wooden stopper. The stopper ends 16 units above cy and
// the glass 14 below, so the bottle fits the icon grid.
void Bottle(cairo_t* cr, double cx, double cy, double u, const Rgb& liquid, bool oil)
{
    RoundedRectPath(cr, cx - 7 * u, cy - 6 * u, 14 * u, 20 * u, 3 * u);
    FillOutlined(cr, Palette::Glass.WithAlpha(0.9), 0.3);
    RoundedRectPath(cr, cx - 6 * u, cy - 1 * u, 12 * u, 14 * u, 2 * u);
    FillOutlined(cr, liquid, 0.3);
    cairo_move_to(cr, cx - 3 * u, cy - 6 * u);
    cairo_line_to(cr, cx - (oil ? 2 : 3) * u, cy - 13 * u);
    cairo_line_to(cr, cx + (oil ? 2 : 3) * u, cy - 13 * u);
    cairo_line_to(cr, cx + 3 * u, cy - 6 * u);
    cairo_close_path(cr);
    FillOutlined(cr, Palette::Glass.WithAlpha(0.9), 0.3);
    RoundedRectPath(cr, cx - 3.5 * u, cy - 16 * u, 7 * u, 4 * u, 1 * u);
    FillOutlined(cr, oil ? Palette::Wood : Palette::FarmRed, 0.3);
    RoundedRectPath(cr, cx - 5 * u, cy + 2 * u, 10 * u, 6 * u, 1 * u);
    FillOutlined(cr, Palette::Parchment, 0.2);
}

// The content colour fills the whole jar; lid, label and the white gleam come on top of it.
void Jar(cairo_t* cr, double cx, double cy, double u, const Rgb& content)
{
    RoundedRectPath(cr, cx - 10 * u, cy - 8 * u, 20 * u, 22 * u, 5 * u);
    FillOutlined(cr, content, 0.35);
    RoundedRectPath(cr, cx - 11 * u, cy - 14 * u, 22 * u, 7 * u, 2 * u);
    FillOutlined(cr, Palette::FarmRed.Lighter(0.1), 0.3);
    for (int i = 0; i < 3; ++i) {
        Circle(cr, cx - 7 * u + i * 7 * u, cy - 14.5 * u, 1.4 * u);
        SetColour(cr, Palette::Parchment);
        cairo_fill(cr);
    }
    RoundedRectPath(cr, cx - 7 * u, cy, 14 * u, 8 * u, 1.5 * u);
    FillOutlined(cr, Palette::Parchment, 0.2);
    Circle(cr, cx - 5 * u, cy - 4 * u, 2 * u);
    SetColour(cr, Rgb{1, 1, 1, 0.45});
    cairo_fill(cr);
}

void Tin(cairo_t* cr, double cx, double cy, double u, const Rgb& content)
{
    cairo_rectangle(cr, cx - 10 * u, cy - 10 * u, 20 * u, 22 * u);
    FillOutlined(cr, Palette::Metal, 0.35);
    Ellipse(cr, cx, cy - 10 * u, 10 * u, 3.5 * u);
    FillOutlined(cr, Palette::Metal.Lighter(0.25), 0.35);
    // The label covers -4 to 7 of a body that runs from -10 to 12, so metal stays visible above
    // and below it.
    cairo_rectangle(cr, cx - 10 * u, cy - 4 * u, 20 * u, 11 * u);
    FillOutlined(cr, Palette::Parchment, 0.2);
    Fruit(cr, cx, cy + 1.5 * u, 3.6 * u, content);
}

// The body and the gathered neck meet at cy - 10 * u, and the wooden cord is stroked last to hide
// that seam. The round patch in front is the one part that tells one sack from another.
void Sack(cairo_t* cr, double cx, double cy, double u, const Rgb& content)
{
    cairo_move_to(cr, cx - 8 * u, cy - 10 * u);
    cairo_curve_to(cr, cx - 14 * u, cy, cx - 14 * u, cy + 14 * u, cx, cy + 14 * u);
    cairo_curve_to(cr, cx + 14 * u, cy + 14 * u, cx + 14 * u, cy, cx + 8 * u, cy - 10 * u);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb::Hex(0xE6D3A8), 0.35);
    cairo_move_to(cr, cx - 8 * u, cy - 10 * u);
    cairo_line_to(cr, cx - 4 * u, cy - 15 * u);
    cairo_line_to(cr, cx + 4 * u, cy - 15 * u);
    cairo_line_to(cr, cx + 8 * u, cy - 10 * u);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb::Hex(0xD9C290), 0.35);
    cairo_move_to(cr, cx - 8 * u, cy - 10 * u);
    cairo_line_to(cr, cx + 8 * u, cy - 10 * u);
    Stroke(cr, Palette::Wood, 1.5 * u);
    Circle(cr, cx, cy + 3 * u, 5 * u);
    FillOutlined(cr, content, 0.3);
}

// Poultry: a roast bird with a drumstick bone.
void Poultry(cairo_t* cr, double cx, double cy, double u)
{
    Ellipse(cr, cx - 2 * u, cy + 2 * u, 12 * u, 9 * u, -0.3);
    FillOutlined(cr, Rgb::Hex(0xE8B070), 0.35);
    cairo_move_to(cr, cx + 7 * u, cy - 2 * u);
    cairo_line_to(cr, cx + 14 * u, cy - 10 * u);
    Stroke(cr, Rgb::Hex(0xF4ECDC), 3 * u);
}

// Shared by the four cuts below. Poultry spells the same colour out because it stands before this
// definition.
const Rgb kBone = Rgb::Hex(0xF4ECDC);

// Beef: a dark red T-bone steak with its marbling.
void Steak(cairo_t* cr, double cx, double cy, double u)
{
    Ellipse(cr, cx, cy, 15 * u, 10 * u, -0.15);
    FillOutlined(cr, Rgb::Hex(0xA8242E), 0.35);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, cx - 9 * u + i * 5 * u, cy - 5 * u);
        cairo_curve_to(cr, cx - 6 * u + i * 5 * u, cy, cx - 10 * u + i * 5 * u, cy + 3 * u, cx - 7 * u + i * 5 * u,
                       cy + 6 * u);
        Stroke(cr, Rgb::Hex(0xE8A0A0).WithAlpha(0.8), 0.9 * u);
    }
    // Both bars of the T go into one path, so a single stroke joins them evenly.
    cairo_move_to(cr, cx + 3 * u, cy - 9 * u);
    cairo_line_to(cr, cx + 3 * u, cy + 9 * u);
    cairo_move_to(cr, cx + 3 * u, cy - 1 * u);
    cairo_line_to(cr, cx + 12 * u, cy - 1 * u);
    Stroke(cr, kBone, 2.6 * u);
}

// Pork: a pink chop with a thick rim of fat and a short rib bone.
void Chop(cairo_t* cr, double cx, double cy, double u)
{
    cairo_move_to(cr, cx - 12 * u, cy - 6 * u);
    cairo_curve_to(cr, cx - 4 * u, cy - 14 * u, cx + 12 * u, cy - 8 * u, cx + 12 * u, cy + 2 * u);
    cairo_curve_to(cr, cx + 12 * u, cy + 12 * u, cx - 12 * u, cy + 12 * u, cx - 12 * u, cy - 6 * u);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb::Hex(0xFBEDE2), 0.3);
    // The meat is smaller than the fat-coloured shape beneath it, and what stays uncovered is the
    // rim.
    Ellipse(cr, cx, cy + 1 * u, 9 * u, 7 * u, 0.2);
    FillOutlined(cr, Rgb::Hex(0xEE9A9A), 0.3);
    cairo_move_to(cr, cx - 11 * u, cy - 6 * u);
    cairo_line_to(cr, cx - 17 * u, cy - 12 * u);
    Stroke(cr, kBone, 3 * u);
}

// Mutton: a leg roast with its knuckle bone.
void Leg(cairo_t* cr, double cx, double cy, double u)
{
    cairo_move_to(cr, cx + 12 * u, cy + 4 * u);
    cairo_curve_to(cr, cx + 12 * u, cy + 14 * u, cx - 6 * u, cy + 12 * u, cx - 6 * u, cy + 2 * u);
    cairo_curve_to(cr, cx - 6 * u, cy - 8 * u, cx + 12 * u, cy - 6 * u, cx + 12 * u, cy + 4 * u);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb::Hex(0xB8503C), 0.35);
    cairo_move_to(cr, cx - 4 * u, cy - 1 * u);
    cairo_line_to(cr, cx - 14 * u, cy - 9 * u);
    Stroke(cr, kBone, 3.2 * u);
    // The knuckle is centred just past the end of the bone's stroke and covers its round cap.
    Circle(cr, cx - 15 * u, cy - 10 * u, 3 * u);
    FillOutlined(cr, kBone, 0.25);
}

// Goat meat: a rack of ribs, the bones standing out above the meat.
void Ribs(cairo_t* cr, double cx, double cy, double u)
{
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, cx - 8 * u + i * 5.5 * u, cy);
        cairo_line_to(cr, cx - 10 * u + i * 5.5 * u, cy - 12 * u);
    }
    Stroke(cr, kBone, 2.4 * u);
    // The meat comes after the bones and hides their lower ends: they run from 0 to -12 and the
    // meat starts at -3, so 9 units stand out.
    RoundedRectPath(cr, cx - 13 * u, cy - 3 * u, 26 * u, 13 * u, 5 * u);
    FillOutlined(cr, Rgb::Hex(0xC4685A), 0.35);
    cairo_move_to(cr, cx - 10 * u, cy + 2 * u);
    cairo_line_to(cr, cx + 10 * u, cy + 2 * u);
    Stroke(cr, Rgb::Hex(0xF0D2C4).WithAlpha(0.8), 1.2 * u);
}

void Eggs(cairo_t* cr, double cx, double cy, double u, bool boxed)
{
    // The box goes first, so the eggs stand in front of it and its bottom edge shows below them.
    if (boxed) {
        cairo_rectangle(cr, cx - 15 * u, cy + 2 * u, 30 * u, 10 * u);
        FillOutlined(cr, Rgb::Hex(0xB8A58A), 0.35);
    }
    const double pos[3][2] = {{-7, 2}, {7, 2}, {0, -6}};
    for (const auto& p : pos) {
        Ellipse(cr, cx + p[0] * u, cy + p[1] * u, 6 * u, 7.5 * u);
        FillOutlined(cr, Rgb::Hex(0xF2E2C8), 0.3);
    }
}

// Draws a metal can or a glass bottle; the cap colour is the caller's way to tell kinds of milk
// apart.
void Milk(cairo_t* cr, double cx, double cy, double u, bool can, const Rgb& cap)
{
    if (can) {
        RoundedRectPath(cr, cx - 10 * u, cy - 6 * u, 20 * u, 20 * u, 3 * u);
        FillOutlined(cr, Palette::Metal, 0.35);
        cairo_move_to(cr, cx - 10 * u, cy - 6 * u);
        cairo_line_to(cr, cx - 5 * u, cy - 13 * u);
        cairo_line_to(cr, cx + 5 * u, cy - 13 * u);
        cairo_line_to(cr, cx + 10 * u, cy - 6 * u);
        cairo_close_path(cr);
        FillOutlined(cr, Palette::Metal.Lighter(0.2), 0.35);
        RoundedRectPath(cr, cx - 6 * u, cy - 17 * u, 12 * u, 5 * u, 1.5 * u);
        FillOutlined(cr, cap, 0.35);
        return;
    }
    Bottle(cr, cx, cy, u, Rgb::Hex(0xFBFBF6), false);
    // Bottle paints a red stopper when it isn't oil, so the same rectangle is painted again in the
    // cap colour. Both must keep the same position and size.
    RoundedRectPath(cr, cx - 3.5 * u, cy - 16 * u, 7 * u, 4 * u, 1 * u);
    FillOutlined(cr, cap, 0.3);
}

// A bale is a block with two straps gathered in one stroke; loose wool is five overlapping puffs,
// the lower row first.
void Wool(cairo_t* cr, double cx, double cy, double u, bool bale)
{
    if (bale) {
        cairo_rectangle(cr, cx - 14 * u, cy - 9 * u, 28 * u, 20 * u);
        FillOutlined(cr, Rgb::Hex(0xEDE6D4), 0.35);
        for (int i = -1; i <= 1; i += 2) {
            cairo_move_to(cr, cx + i * 7 * u, cy - 9 * u);
            cairo_line_to(cr, cx + i * 7 * u, cy + 11 * u);
        }
        Stroke(cr, Palette::Wood, 1.6 * u);
        return;
    }
    const double pos[5][2] = {{-8, 3}, {0, 5}, {8, 3}, {-4, -4}, {4, -4}};
    for (const auto& p : pos) {
        Circle(cr, cx + p[0] * u, cy + p[1] * u, 7 * u);
        FillOutlined(cr, Rgb::Hex(0xF1EBDD), 0.25);
    }
}

// The herb's colour marks the lid and the blossom; the leaf on the front is the same green for
// each kind.
void TeaBox(cairo_t* cr, double cx, double cy, double u, const Rgb& herb)
{
    cairo_rectangle(cr, cx - 12 * u, cy - 8 * u, 24 * u, 20 * u);
    FillOutlined(cr, Rgb::Hex(0xE8DDBF), 0.35);
    cairo_rectangle(cr, cx - 12 * u, cy - 12 * u, 24 * u, 5 * u);
    FillOutlined(cr, herb.Darker(0.1), 0.3);
    Leaf(cr, cx - 6 * u, cy + 4 * u, 12 * u, -0.5, Rgb::Hex(0x4FA04A));
    Fruit(cr, cx + 5 * u, cy + 1 * u, 3 * u, herb);
}

} // namespace

// Tests run from top to bottom and the first match wins. Whole animal names come first and must
// match exactly, so GOAT gives the animal while GOAT MILK and GOAT MEAT go on to their own tests.
// A name that no test knows reaches DrawProduceOf, which treats it as a plant.
void DrawGood(cairo_t* cr, double cx, double cy, double size, const std::string& name)
{
    const double u = size / 40.0;
    static const char* animals[] = {"CHICKEN", "TURKEY", "SHEEP", "GOAT", "PIG", "COW", "BULL"};
    for (const char* a : animals)
        if (name == a) {
            // The position given to DrawAnimal is the ground line, so it lies 11 units below the
            // icon's centre. Birds get 26 units of length and other animals 34, since birds stand
            // taller for their length.
            DrawAnimal(cr, cx, cy + 11 * u, (name == "CHICKEN" || name == "TURKEY" ? 26 : 34) * u, name,
                       AnimalPose::Stand);
            return;
        }
    // JUICE, OIL, JAM and CANNED are looked for anywhere in the name, and ColourOfGood then finds
    // the plant in the same name; the colour given here is used when it finds none.
    if (Has(name, "JUICE"))
        Bottle(cr, cx, cy + 2 * u, u, ColourOfGood(name, Palette::FruitOrange), false);
    else if (Has(name, "OIL"))
        Bottle(cr, cx, cy + 2 * u, u, ColourOfGood(name, Palette::CropGold).Mix(Palette::CropGold, 0.5), true);
    else if (Has(name, "JAM") || name == "SAUERKRAUT")
        Jar(cr, cx, cy + 2 * u, u, ColourOfGood(name, Palette::FruitRed));
    else if (Has(name, "CANNED"))
        Tin(cr, cx, cy, u, ColourOfGood(name, Palette::FruitRed));
    else if (name == "FLOUR" || name == "CORNMEAL" || name == "BARLEY GROATS" || name == "SORTED POTATOES")
        Sack(cr, cx, cy, u,
             name == "FLOUR"             ? Rgb::Hex(0xFAF6EC)
             : name == "SORTED POTATOES" ? LookOfPlant("POTATO").fruit
             : name == "CORNMEAL"        ? LookOfPlant("CORN").fruit
                                         : LookOfPlant("BARLEY").fruit.Lighter(0.3));
    else if (name == "EGGS" || name == "SORTED EGGS")
        Eggs(cr, cx, cy, u, name == "SORTED EGGS");
    else if (Has(name, "MILK"))
        Milk(cr, cx, cy + 2 * u, u, !Has(name, "PASTEURISED"),
             Has(name, "GOAT") ? Palette::FarmYellow : Palette::FarmBlue);
    else if (name == "WOOL" || name == "WOOL BALES")
        Wool(cr, cx, cy, u, name == "WOOL BALES");
    else if (name == "DRIED MINT" || name == "CHAMOMILE TEA")
        TeaBox(cr, cx, cy, u, ColourOfGood(name, Palette::CropGreen));
    else if (name == "POULTRY")
        Poultry(cr, cx, cy, u);
    else if (name == "BEEF")
        Steak(cr, cx, cy, u);
    else if (name == "PORK")
        Chop(cr, cx, cy, u);
    else if (name == "MUTTON")
        Leg(cr, cx, cy, u);
    else if (name == "GOAT MEAT")
        Ribs(cr, cx, cy, u);
    else
        DrawProduceOf(cr, cx, cy, size, name);
}

namespace {

// LookOfAnimal fills these by position, so a new or moved field means changing each row there. The
// accent serves several parts: comb and wattle of birds, the cow's patches, the pig's snout and
// tail, and the goat's beard.
struct AnimalLook {
    Rgb body, head, legs, accent;
    // Read for four-legged animals; the bird branch sizes its body by fixed shares of the length.
    double height; // body height per length
    bool bird, woolly, horns, patches, snout;
};

AnimalLook LookOfAnimal(const std::string& name)
{
    static const std::map<std::string, AnimalLook> looks = {
        {"CHICKEN",
         {Rgb::Hex(0xF7F2E8), Rgb::Hex(0xF7F2E8), Rgb::Hex(0xE8B040), Rgb::Hex(0xD8322A), 0.55, true, false, false,
          false, false}},
        {"TURKEY",
         {Rgb::Hex(0x6E4A32), Rgb::Hex(0x9AB8D8), Rgb::Hex(0xC89050), Rgb::Hex(0xD03A3A), 0.6, true, false, false,
          false, false}},
        {"SHEEP",
         {Rgb::Hex(0xF1EBDD), Rgb::Hex(0x4A4040), Rgb::Hex(0x4A4040), Rgb::Hex(0xF1EBDD), 0.45, false, true, false,
          false, false}},
        {"GOAT",
         {Rgb::Hex(0xC8B8A0), Rgb::Hex(0xC8B8A0), Rgb::Hex(0x8A7A66), Rgb::Hex(0x9A8A70), 0.4, false, false, true,
          false, false}},
        {"PIG",
         {Rgb::Hex(0xF2B4B0), Rgb::Hex(0xF2B4B0), Rgb::Hex(0xE09A96), Rgb::Hex(0xE88E8E), 0.42, false, false, false,
          false, true}},
        {"COW",
         {Rgb::Hex(0xF6F2EA), Rgb::Hex(0xF6F2EA), Rgb::Hex(0xEDE6DA), Rgb::Hex(0x2E2A28), 0.45, false, false, true,
          true, false}},
        {"BULL",
         {Rgb::Hex(0x8A5A36), Rgb::Hex(0x7A4E2E), Rgb::Hex(0x6A4428), Rgb::Hex(0xE8DCC8), 0.48, false, false, true,
          false, false}},
    };
    const auto it = looks.find(name);
    // Unknown names are drawn as a cow. The COW row must therefore stay, because at() throws when
    // the key is missing.
    return it == looks.end() ? looks.at("COW") : it->second;
}

} // namespace

namespace {
// Declared ahead so that DrawAnimal can call it. Unnamed namespaces in one source file are the
// same namespace, so this matches the definition further down as long as the parameters agree.
void DrawAnimalSide(cairo_t* cr, double cx, double baseY, double width, const std::string& name, AnimalPose pose);
}

void DrawAnimal(cairo_t* cr, double cx, double baseY, double width, const std::string& name, AnimalPose pose)
{
    // The side view turned into the map's three-quarter view: the body runs along the diagonal
    // towards the lower left (head first), foreshortened, legs upright.
    cairo_save(cr);
    // The head end comes down by a fifth of the length; the animal stands that much higher so
    // the hoofs stay inside the picture.
    cairo_translate(cr, cx, baseY - width * 0.18);
    cairo_matrix_t turn;
    // This gives x' = 0.8 x and y' = 0.92 y - 0.36 x. The head, at x = -0.5 width, comes down by
    // 0.18 width, exactly the lift applied above. Because x' doesn't depend on y, upright lines
    // such as the legs stay upright.
    cairo_matrix_init(&turn, 0.8, -0.36, 0, 0.92, 0, 0);
    cairo_transform(cr, &turn);
    // Drawn around the origin, since the translation has already moved the ground point to its
    // place.
    DrawAnimalSide(cr, 0, 0, width, name, pose);
    cairo_restore(cr);
}

namespace {

// Draws the animal from the side, facing left, with its feet on baseY. Parts are painted from far
// to near, and heads come last so that they cover the end of the neck. Birds have a branch of
// their own that returns early.
void DrawAnimalSide(cairo_t* cr, double cx, double baseY, double width, const std::string& name, AnimalPose pose)
{
    const AnimalLook a = LookOfAnimal(name);
    // L sets proportions that follow the body's length, and u sets small details such as line
    // widths and eyes on the 40-unit grid.
    const double L = width, u = width / 40.0;
    Ellipse(cr, cx + 2 * u, baseY, L * 0.45, L * 0.09);
    SetColour(cr, Rgb{0, 0, 0, 0.25});
    cairo_fill(cr);
    if (a.bird) {
        // The belly ends 0.16 L above the ground, and the legs start slightly higher, inside the
        // body, which is painted later and hides the joints.
        const double bodyY = baseY - L * 0.38;
        // A step moves the feet apart and leaves the tops of the legs in place.
        const double step = pose == AnimalPose::Step ? 3 * u : 0;
        for (int i = -1; i <= 1; i += 2) {
            cairo_move_to(cr, cx + i * 3 * u, bodyY + L * 0.15);
            cairo_line_to(cr, cx + i * 3 * u + (i > 0 ? step : -step), baseY);
        }
        Stroke(cr, a.legs.Darker(0.1), 1.6 * u);
        // Tail: a fan for the turkey, a tuft for the hen.
        if (name == "TURKEY") {
            // Five feathers spread evenly from -0.9 to 0.9 radians around one point, in
            // alternating shades so that they stay distinct.
            for (int i = 0; i < 5; ++i) {
                Ellipse(cr, cx + L * 0.3, bodyY - L * 0.15, L * 0.09, L * 0.3, -0.9 + i * 0.45);
                FillOutlined(cr, i % 2 ? a.body : a.body.Lighter(0.2), 0.3);
            }
        } else {
            Leaf(cr, cx + L * 0.25, bodyY - L * 0.05, L * 0.28, -1.0, a.body.Darker(0.05));
        }
        // A darker copy of the body, shifted right and up, goes behind the real one and gives the
        // bird its width.
        Ellipse(cr, cx + 2 * u, bodyY - 1.5 * u, L * 0.3, L * 0.22);
        FillOutlined(cr, a.body.Darker(0.18), 0.3);
        Ellipse(cr, cx, bodyY, L * 0.3, L * 0.22);
        FillOutlined(cr, a.body, 0.3);
        Leaf(cr, cx - L * 0.05, bodyY - L * 0.02, L * 0.3, 0.25, a.body.Darker(0.12));
        // Positive values lower the head, as y points down. Grazing brings its centre from 0.66 L
        // above the ground to 0.34 L, and beak, comb, wattle and eye follow because they are
        // placed from hx and hy.
        const double headDown = pose == AnimalPose::Graze ? L * 0.32 : (pose == AnimalPose::Look ? -L * 0.05 : 0);
        const double hx = cx - L * 0.28, hy = bodyY - L * 0.28 + headDown;
        // The neck is one thick stroke from inside the body to the head's centre, so it joins both
        // in any pose.
        cairo_move_to(cr, cx - L * 0.15, bodyY - L * 0.05);
        cairo_line_to(cr, hx, hy);
        Stroke(cr, a.head, L * 0.14);
        Circle(cr, hx, hy, L * 0.11);
        FillOutlined(cr, a.head, 0.3);
        cairo_move_to(cr, hx - L * 0.1, hy - L * 0.02);
        cairo_line_to(cr, hx - L * 0.2, hy + L * 0.02);
        cairo_line_to(cr, hx - L * 0.09, hy + L * 0.05);
        cairo_close_path(cr);
        FillOutlined(cr, Rgb::Hex(0xF0B030), 0.3);
        Circle(cr, hx + L * 0.01, hy - L * 0.13, L * 0.06);
        FillOutlined(cr, a.accent, 0.3);
        Circle(cr, hx - L * 0.06, hy + L * 0.12, L * 0.045);
        FillOutlined(cr, a.accent, 0.3);
        Circle(cr, hx - L * 0.03, hy - L * 0.02, 0.9 * u);
        SetColour(cr, Rgb::Hex(0x202020));
        cairo_fill(cr);
        return;
    }
    // The belly hangs 0.22 L above the ground. A cow of length 40 has a body 18 high, so its
    // centre lies 8.8 + 9 = 17.8 above baseY.
    const double bodyH = L * a.height, bodyY = baseY - L * 0.22 - bodyH * 0.5;
    // Legs: far pair darker, near pair lit; a step moves them apart.
    const double spread = pose == AnimalPose::Step ? 2.5 * u : 0;
    // The far pair comes first, then the near pair. In a step the far legs close in and the near
    // ones spread out, and the hoofs stay on baseY.
    const double legX[4] = {-L * 0.3 + spread, L * 0.28 - spread, -L * 0.24 - spread, L * 0.34 + spread};
    for (int i = 0; i < 4; ++i) {
        // The legs reach up to the body's centre line, and the body painted over them hides the
        // upper part.
        cairo_rectangle(cr, cx + legX[i] - 1.6 * u, bodyY, 3.2 * u, baseY - bodyY);
        FillOutlined(cr, i < 2 ? a.legs.Darker(0.2) : a.legs, 0.3);
    }
    // Tail.
    cairo_move_to(cr, cx + L * 0.42, bodyY - bodyH * 0.3);
    cairo_curve_to(cr, cx + L * 0.5, bodyY, cx + L * 0.48, bodyY + bodyH * 0.3, cx + L * 0.47, bodyY + bodyH * 0.45);
    // The snout flag marks the pig, whose tail takes the accent pink; other tails are a darkened
    // body colour.
    Stroke(cr, a.snout ? a.accent : a.body.Darker(0.3), 1.4 * u);
    // The far flank shows above and behind the near one, giving the body its width.
    RoundedRectPath(cr, cx - L * 0.42 + 3 * u, bodyY - bodyH * 0.5 - 2.5 * u, L * 0.86, bodyH, bodyH * 0.45);
    FillOutlined(cr, a.body.Darker(0.2), 0.3);
    // Body.
    if (a.woolly) {
        // Fleece is made of two rows of five overlapping puffs in place of the smooth body; the
        // lower row is slightly darker and lies over the upper.
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 2; ++k) {
                Circle(cr, cx - L * 0.32 + i * L * 0.16, bodyY - bodyH * 0.25 + k * bodyH * 0.45, bodyH * 0.38);
                FillOutlined(cr, k ? a.body.Darker(0.06) : a.body, 0.22);
            }
    } else {
        RoundedRectPath(cr, cx - L * 0.42, bodyY - bodyH * 0.5, L * 0.86, bodyH, bodyH * 0.45);
        FillOutlined(cr, a.body, 0.3);
        if (a.patches) {
            // Both patches are filled together and without an outline, so they read as markings on
            // the hide and not as separate shapes.
            Ellipse(cr, cx + L * 0.1, bodyY - bodyH * 0.1, L * 0.13, bodyH * 0.3, 0.4);
            Ellipse(cr, cx - L * 0.22, bodyY + bodyH * 0.1, L * 0.08, bodyH * 0.22, -0.3);
            SetColour(cr, a.accent);
            cairo_fill(cr);
        }
    }
    // Head and neck.
    const double drop = pose == AnimalPose::Graze ? bodyH * 1.0 : (pose == AnimalPose::Look ? -bodyH * 0.25 : 0);
    // Grazing lowers the head by a full body height. For a cow of length 40 its centre ends 17.8 -
    // 9.9 = 7.9 above the ground, and as the head reaches almost 6 below its centre, the mouth
    // comes close to the grass.
    const double hx = cx - L * 0.5, hy = bodyY - bodyH * 0.45 + drop;
    cairo_move_to(cr, cx - L * 0.3, bodyY - bodyH * 0.1);
    cairo_line_to(cr, hx + L * 0.05, hy);
    // A woolly neck takes the fleece colour, which leaves only the head dark on a sheep.
    Stroke(cr, a.woolly ? a.body : a.head, bodyH * 0.55);
    if (a.horns) {
        // The horn starts within the head's outline and is stroked before the head, which then
        // covers its root.
        cairo_move_to(cr, hx + L * 0.02, hy - bodyH * 0.3);
        cairo_curve_to(cr, hx + L * 0.05, hy - bodyH * 0.6, hx + L * 0.12, hy - bodyH * 0.65, hx + L * 0.14,
                       hy - bodyH * 0.55);
        Stroke(cr, Rgb::Hex(0xE6DCC6), 1.4 * u);
    }
    Ellipse(cr, hx, hy, L * 0.12, bodyH * 0.32, 0.35);
    FillOutlined(cr, a.head, 0.3);
    // The pig gets a flat snout and smooth-coated animals a pinkish muzzle; a sheep gets neither,
    // so its face stays plain.
    if (a.snout) {
        Ellipse(cr, hx - L * 0.1, hy + bodyH * 0.08, L * 0.035, bodyH * 0.16);
        FillOutlined(cr, a.accent, 0.3);
    } else if (!a.woolly) {
        Ellipse(cr, hx - L * 0.08, hy + bodyH * 0.12, L * 0.06, bodyH * 0.16, 0.35);
        FillOutlined(cr, a.head.Mix(Rgb::Hex(0xE8A0A0), 0.4), 0.3);
    }
    Ellipse(cr, hx + L * 0.07, hy - bodyH * 0.22, L * 0.05, bodyH * 0.1, -0.5);
    FillOutlined(cr, a.head.Darker(0.1), 0.3);
    Circle(cr, hx - L * 0.02, hy - bodyH * 0.08, 0.9 * u);
    SetColour(cr, Rgb::Hex(0x1E1E1E));
    cairo_fill(cr);
    // The beard starts at 0.28 body heights below the head's centre, just inside the chin at 0.32,
    // so it hangs on without a gap.
    if (name == "GOAT") {
        cairo_move_to(cr, hx - L * 0.06, hy + bodyH * 0.28);
        cairo_line_to(cr, hx - L * 0.05, hy + bodyH * 0.55);
        Stroke(cr, a.accent.Darker(0.2), 1.4 * u);
    }
}

} // namespace

} // namespace quorvane::content
