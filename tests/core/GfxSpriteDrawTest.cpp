/*
 * Draws sprites through a SpriteScene and compares the recorded quads with the expected points,
 * texture mapping, colours and effect. The SpriteDraw fixture supplies a 64 x 32 image and one
 * sprite at (100, 50); its tests change a sprite or the view, call DrawFrame and read the quads it
 * returns. The last tests call the quad and pattern helpers directly, without a sprite. Corner
 * lists run top left, top right, bottom right, bottom left.
 */
#include "support/SpriteFixtures.h"

#include "core/GfxSprite.h"
#include "core/GfxSpriteUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace quorvane;
using platform::TColor4;
using platform::TPoint2;
using platform::TPoint4;
using quorvane::fixtures::SpriteScene;

namespace {

// Pattern 0 of a 64 x 32 pattern in a 256 x 256 texture, corner by corner.
const TPoint4 Pattern0 = {TPoint2{0, 0}, TPoint2{0.25f, 0}, TPoint2{0.25f, 0.125f}, TPoint2{0, 0.125f}};
// Mirroring swaps the left and right corners of the mapping only; the quad on screen keeps its
// points.
const TPoint4 Pattern0Mirrored = {Pattern0[1], Pattern0[0], Pattern0[3], Pattern0[2]};
const TPoint4 Pattern0Flipped = {Pattern0[3], Pattern0[2], Pattern0[1], Pattern0[0]};
constexpr uint32_t White = 0xFFFFFFFF;

// The tolerance takes up rounding from the sine and cosine of turned quads, and is small enough
// for texture coordinates too.
void ExpectPoints(const TPoint4& Actual, const TPoint4& Expected)
{
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(Actual[i].x, Expected[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(Actual[i].y, Expected[i].y, 1e-3) << "corner " << i;
    }
}

class SpriteDraw : public ::testing::Test {
protected:
    SpriteDraw()
    {
        // The image has to be in the list before SetImageName, which looks it up at once.
        scene.AddImage("tile.image", 64, 32, 64, 32);
        sprite = TSprite::AddNew<TSpriteEx>(&scene.Engine);
        sprite->SetImageName("tile.image");
        sprite->SetPos(100, 50);
    }

    SpriteScene scene;
    TSpriteEx* sprite;
};

} // namespace

TEST_F(SpriteDraw, DefaultsDrawThePatternUnscaledAndOpaqueAtThePosition)
{
    const auto& quads = scene.DrawFrame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0].Texture, nullptr);
    ExpectPoints(quads[0].Points, platform::QuadBounds(100, 50, 64, 32));
    ExpectPoints(quads[0].Mapping, Pattern0);
    EXPECT_EQ(quads[0].Colors, platform::Colors4(White));
    EXPECT_EQ(quads[0].Effect, platform::beNormal);
}

TEST_F(SpriteDraw, DrawModesGiveTheirCornersAndColours)
{
    struct Case {
        std::string Name;
        std::function<void(TSpriteEx&)> Setup;
        TPoint4 Points;
        TPoint4 Mapping;
        TColor4 Colors;
    };
    // Four different colours show up a swapped corner, and the 0x80 in the last one shows that
    // alpha is taken per corner.
    const TColor4 corners = platform::Colors4(0xFF110000, 0xFF002200, 0xFF000033, 0x80444444);
    const auto setCorners = [corners](TSpriteEx& s) {
        s.SetColor1(corners[0]);
        s.SetColor2(corners[1]);
        s.SetColor3(corners[2]);
        s.SetColor4(corners[3]);
    };
    // Worked through: (0, 0) becomes (5.7, -0.5) and is cut towards zero to (5, 0), not down to
    // -1; (40, 4) becomes (45.7, 3.5) and then (45, 3). The sprite's position (100, 50) is not
    // added.
    const auto freeCorners = [](TSpriteEx& s) {
        s.SetCorners(0, 0, 40, 4, 44, 30, 2, 28);
        s.SetOffsetX(5.7f);
        s.SetOffsetY(-0.5f);
    };
    // With the free corners moved by the offset (5.7, -0.5) and cut to whole pixels.
    const TPoint4 placedCorners = {TPoint2{5, 0}, TPoint2{45, 3}, TPoint2{49, 29}, TPoint2{7, 27}};
    // Mode 0 takes the position as the top left corner unless centred, mode 1 as the middle. A
    // quarter turn takes an offset (x, y) to (-y, x), so the corner at (-32, -16) goes to (16,
    // -32) and lands on (116, 18). Colours are packed as alpha, red, green, blue: alpha 128 and
    // red 10 give 0x800AFFFF.
    const Case cases[] = {
        {"tint",
         [](TSpriteEx& s) {
             s.SetAlpha(128);
             s.SetRed(10);
         },
         platform::QuadBounds(100, 50, 64, 32), Pattern0, platform::Colors4(0x800AFFFF)},
        {"tint held to the channel range",
         [](TSpriteEx& s) {
             s.SetRed(300);
             s.SetBlue(-4);
         },
         platform::QuadBounds(100, 50, 64, 32), Pattern0, platform::Colors4(0xFFFFFF00)},
        {"centred", [](TSpriteEx& s) { s.SetDoCenter(true); }, platform::QuadBounds(68, 34, 64, 32), Pattern0,
         platform::Colors4(White)},
        {"scaled",
         [](TSpriteEx& s) {
             s.SetScaleX(2);
             s.SetScaleY(0.5f);
         },
         platform::QuadBounds(100, 50, 128, 16), Pattern0, platform::Colors4(White)},
        {"mirrored", [](TSpriteEx& s) { s.SetMirrorX(true); }, platform::QuadBounds(100, 50, 64, 32), Pattern0Mirrored,
         platform::Colors4(White)},
        {"flipped", [](TSpriteEx& s) { s.SetMirrorY(true); }, platform::QuadBounds(100, 50, 64, 32), Pattern0Flipped,
         platform::Colors4(White)},
        {"mode 1 turned a quarter clockwise about the position",
         [](TSpriteEx& s) {
             s.SetDrawMode(1);
             s.SetAngle360(90);
             s.SetGreen(0);
         },
         {TPoint2{116, 18}, TPoint2{116, 82}, TPoint2{84, 82}, TPoint2{84, 18}},
         Pattern0,
         platform::Colors4(0xFFFF00FF)},
        {"mode 1 mirrored and scaled",
         [](TSpriteEx& s) {
             s.SetDrawMode(1);
             s.SetScaleX(0.5f);
             s.SetMirrorX(true);
         },
         platform::QuadBounds(84, 34, 32, 32), Pattern0Mirrored, platform::Colors4(White)},
        {"mode 2 corner colours",
         [setCorners](TSpriteEx& s) {
             s.SetDrawMode(2);
             setCorners(s);
             // The corner colours replace the tint, so an alpha of 0 has no effect here.
             s.SetAlpha(0);
         },
         platform::QuadBounds(100, 50, 64, 32), Pattern0, corners},
        {"mode 3 free corners with the tint",
         [freeCorners](TSpriteEx& s) {
             s.SetDrawMode(3);
             freeCorners(s);
             s.SetAlpha(64);
         },
         placedCorners, Pattern0, platform::Colors4(0x40FFFFFF)},
        {"mode 4 free corners with corner colours, flipped",
         [freeCorners, setCorners](TSpriteEx& s) {
             s.SetDrawMode(4);
             freeCorners(s);
             setCorners(s);
             s.SetMirrorY(true);
         },
         placedCorners, Pattern0Flipped, corners},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh sprite for each case keeps settings from leaking into the next. It leaves the
        // engine at the end of the round, and with the fixture's sprite hidden the frame holds one
        // quad.
        TSpriteEx probe(&scene.Engine);
        probe.SetImageName("tile.image");
        probe.SetPos(100, 50);
        c.Setup(probe);
        sprite->SetVisible(false);
        const auto& quads = scene.DrawFrame();
        ASSERT_EQ(quads.size(), 1u);
        ExpectPoints(quads[0].Points, c.Points);
        ExpectPoints(quads[0].Mapping, c.Mapping);
        EXPECT_EQ(quads[0].Colors, c.Colors);
    }
}

TEST_F(SpriteDraw, DrawModeOutsideTheFiveDrawsNothing)
{
    // 7 is not kept and the mode reads 0, but -1 is stored, so drawing has to cope with a mode
    // that matches none of the five.
    sprite->SetDrawMode(7);
    EXPECT_EQ(sprite->DrawMode(), 0);
    sprite->SetDrawMode(-1);
    EXPECT_EQ(sprite->DrawMode(), -1);
    EXPECT_TRUE(scene.DrawFrame().empty());
    // It still counts as drawn: the engine found it inside the visible area.
    EXPECT_EQ(scene.Engine.DrawCount(), 1);
}

TEST_F(SpriteDraw, ViewOffsetIsCutToWholePixelsAndZoomScalesPositionAndSize)
{
    sprite->SetEffect(platform::beAdd);
    sprite->SetWorldX(0.5f);
    // The view offset is cut towards zero, 10.7 to 10 and -3.9 to -3, while the sprite's own 0.5
    // survives: x is (100.5 - 10) * 2 = 181 and y is (50 + 3) * 2 = 106.
    scene.Engine.SetWorldX(10.7f);
    scene.Engine.SetWorldY(-3.9f);
    scene.Engine.SetZoom(2);
    const auto& quads = scene.DrawFrame();
    ASSERT_EQ(quads.size(), 1u);
    ExpectPoints(quads[0].Points, platform::QuadBounds((100.5f - 10) * 2, (50 + 3) * 2, 128, 64));
    EXPECT_EQ(quads[0].Effect, platform::beAdd);
}

TEST_F(SpriteDraw, PlainSpriteDrawsWhiteAtItsPositionWithItsEffect)
{
    sprite->SetVisible(false);
    auto* plain = TSprite::AddNew<TSprite>(&scene.Engine);
    plain->SetImageName("tile.image");
    plain->SetPos(30, 40);
    plain->SetWorldY(2);
    plain->SetEffect(platform::beShadow);
    // -4.5 is cut to -4, so x is 30 + 4 = 34; the sprite's own WorldY makes y 40 + 2 = 42.
    scene.Engine.SetWorldX(-4.5f);
    const auto& quads = scene.DrawFrame();
    ASSERT_EQ(quads.size(), 1u);
    ExpectPoints(quads[0].Points, platform::QuadBounds(34, 42, 64, 32));
    ExpectPoints(quads[0].Mapping, Pattern0);
    EXPECT_EQ(quads[0].Colors, platform::Colors4(White));
    EXPECT_EQ(quads[0].Effect, platform::beShadow);
}

TEST(GfxSpriteEx, Angle360SetsTheAngleOnlyWhenItChanges)
{
    TSpriteEx sprite(nullptr);
    sprite.SetAngle360(90);
    EXPECT_NEAR(sprite.Angle(), std::numbers::pi / 2, 1e-6);
    // SetAngle changes the radians but not the remembered degrees, so the second SetAngle360(90)
    // sees no change and leaves the angle at 0.
    sprite.SetAngle(0);
    sprite.SetAngle360(90);
    EXPECT_EQ(sprite.Angle(), 0.0f);
}

TEST(GfxSpriteUtils, CentredQuadRoundsToWholePixelsHalvesToEven)
{
    struct Case {
        float Width;
        float Scale;
        float Left;
        float Size;
    };
    // Left is 10 less the rounded half of the rounded width: for 64 that is 10 - 32 = -22.
    const Case cases[] = {
        {3, 1, 8, 3},    // round(1.5) = 2
        {5, 1, 8, 5},    // round(2.5) = 2
        {3, 1.5f, 8, 4}, // 4.5 rounds to 4, its half 2.25 to 2
        {64, 1, -22, 64},
    };
    for (const Case& c : cases) {
        const TPoint4 quad = MakeScaledQuadCentered(10, 20, c.Width, 10, c.Scale, 1);
        EXPECT_EQ(quad[0].x, c.Left) << c.Width << " x " << c.Scale;
        EXPECT_EQ(quad[1].x - quad[0].x, c.Size) << c.Width << " x " << c.Scale;
        EXPECT_EQ(quad[0].y, 15);
        EXPECT_EQ(quad[3].y, 25);
    }
}

TEST(GfxSpriteUtils, RotatedQuadTurnsAboutItsMiddle)
{
    // About the top-left corner: the quad swings down to the left of it.
    ExpectPoints(MakeRotatedQuad({0, 0}, {4, 2}, {0, 0}, std::numbers::pi_v<float> / 2, 1, 1),
                 {TPoint2{0, 0}, TPoint2{0, 4}, TPoint2{-2, 4}, TPoint2{-2, 0}});
    // Size 4 x 2 scaled by 2 and 3 is 8 x 6 around (10, 10), so the top left corner is (6, 7).
    ExpectPoints(MakeRotatedQuadCentered({10, 10}, {4, 2}, 0, 2, 3), platform::QuadBounds(6, 7, 8, 6));
}

TEST(GfxSpriteUtils, HelpersWithoutCanvasOrImageDrawNothing)
{
    SpriteScene scene;
    TGfxImage* image = scene.AddImage("tile.image", 64, 32, 60, 30);
    // The calls with a null canvas and a null image must return without drawing, so the one quad
    // found afterwards is the third call's.
    ASSERT_TRUE(scene.Device().Render(0, [&] {
        DrawPattern(nullptr, image, 0, 0, 0, platform::Colors4(White), platform::beNormal);
        DrawPatternScaled(scene.Graphics.canvas.get(), nullptr, 0, 0, 0, 1, 1, false, false, false,
                          platform::Colors4(White), platform::beNormal);
        // The quad takes the image's 60 x 30, not the 64 x 32 pattern size, and alpha 300 is held
        // to 255.
        DrawPatternScaledRGBA(scene.Graphics.canvas.get(), image, 1, 5, 6, 1, 1, false, false, false, 1, 2, 3, 300,
                              platform::beNormal);
    }));
    const auto& quads = scene.Device().Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectPoints(quads[0].Points, platform::QuadBounds(5, 6, 60, 30));
    EXPECT_EQ(quads[0].Colors, platform::Colors4(0xFF010203));
}
