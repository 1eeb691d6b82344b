/*
 * Checks what map objects have in common: ids, depth, placing on a cell, colour, list membership,
 * visibility with volume, and reading from a stream. An object carries two records, its sprite
 * part and baseProperties; tests fill baseProperties and then call the method that carries the
 * values over to the sprite. The Visibility fixture keeps one object in a fixed view and evaluates
 * it by drawing.
 */
#include "simulation/UMapElementClass.h"

#include "simulation/MapFixture.h"
#include "simulation/UEnvironmentMapObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace quorvane {
namespace {

using MapElement = fixtures::MapWorld;
using fixtures::AddPatternImage;

TSpriteEngine& Objects()
{
    return *MissionData->SpriteEngineOfLevel[1];
}

TEST_F(MapElement, NewElementHasTheDefaultsAndTheNextID)
{
    // Ids are compared with the counter's present value, since elements made earlier have already
    // advanced it.
    const int32_t next = MapElementIDCounter;
    TEnvironmentMapObject first(&Objects(), true);
    TEnvironmentMapObject second(&Objects(), true);
    const tMapElementProperties& p = first.baseProperties;
    EXPECT_EQ(p.id, next);
    EXPECT_EQ(second.baseProperties.id, next + 1);
    EXPECT_EQ(MapElementIDCounter, next + 2);
    EXPECT_EQ(p.Parent, &first);
    EXPECT_EQ(p.mapPos, kNoCell);
    EXPECT_EQ(p.mapPos.D, -1);
    EXPECT_EQ(p.pattIdx, -1);
    EXPECT_EQ(p.baseR + p.baseG + p.baseB + p.baseA, 4 * 255);
    EXPECT_EQ(p.blendingEffect, platform::beNormal);
    EXPECT_FALSE(p.HideIt());
    EXPECT_TRUE(first.Visible());
    EXPECT_EQ(first.inList(), nullptr) << "its creator owns it, whatever putToList says";
    EXPECT_FALSE(first.CalculateVisibilityAndStereoPanAndVolume());
    EXPECT_EQ(first.VolumeRange(), 1.0);
}

TEST_F(MapElement, DepthByEngineIsNeverBelowOne)
{
    MissionData->SetMapSize(5, 5);
    // Ground depth is (x + y) x 20: 7 x 20 = 140 for (3, 4), while (0, 0) would give 0 and is
    // raised to 1.
    EXPECT_EQ(PlaceCell(0, 0)->Z(), 1);
    EXPECT_EQ(PlaceCell(3, 4)->Z(), 140);

    TEnvironmentMapObject object(&Objects(), false);
    object.SetImageName("Map.asvfground_mature_64x32");
    object.baseProperties.mapPos = {3, 4, 0};
    object.AddObjectToMap(true, true);
    // Round(Y - Width) + (x + y) x 200: Y is (3 + 4) x 16.
    EXPECT_EQ(object.Z(), 112 - 64 + 1400);
}

TEST_F(MapElement, PlacingCentresTheImageOnTheCellOnce)
{
    AddPatternImage(Images(), "w63", 63, 40, 63, 40, 1);
    AddPatternImage(Images(), "w61", 61, 30, 61, 30, 1);
    struct Case {
        const char* image;
        int32_t offsetX, offsetY;
    };
    // A cell is 64 x 32 and the image stands on its bottom: the x offset is (64 - width) / 2, the
    // y offset 32 - height. Halves go to the even number, so 0.5 for w63 becomes 0 and 1.5 for w61
    // becomes 2. X and Y stay those of the cell, with the offset kept apart from them.
    for (const Case& c : {Case{"w63", 0, -8}, Case{"w61", 2, 2}}) {
        TEnvironmentMapObject object(&Objects(), false);
        object.SetImageName(c.image);
        object.baseProperties.mapPos = {1, 0, 0};
        object.baseProperties.pattIdx = 0;
        object.AddObjectToMap(true, true);
        EXPECT_EQ(object.baseProperties.offsetX, c.offsetX) << c.image;
        EXPECT_EQ(object.baseProperties.offsetY, c.offsetY) << c.image;
        EXPECT_EQ(object.X(), 32.0f);
        EXPECT_EQ(object.Y(), 16.0f);
        EXPECT_EQ(object.OffsetX(), static_cast<float>(c.offsetX));
    }
}

TEST_F(MapElement, ColourNeverMakesAnInvisibleSpriteVisible)
{
    TEnvironmentMapObject object(&Objects(), false);
    // Channels out of range are held to 0 and 255 on their way to the sprite. A sprite hidden
    // beforehand stays hidden although its colour and blend are still updated.
    object.baseProperties.baseR = -20;
    object.baseProperties.baseA = 300;
    object.baseProperties.blendingEffect = platform::beAdd;
    object.SetVisible(false);
    object.SetVisibility_RGBMod_Alpha();
    EXPECT_FALSE(object.Visible());
    EXPECT_EQ(object.Red(), 0);
    EXPECT_EQ(object.Alpha(), 255);
    EXPECT_EQ(object.Effect(), platform::beAdd);

    object.SetVisible(true);
    object.baseProperties.SetHideIt(true);
    EXPECT_FALSE(object.Visible());
}

TEST_F(MapElement, CentringTheScreenNeedsAPlacedObject)
{
    TEnvironmentMapObject object(&Objects(), false);
    object.SetPos(5000, 5000);
    object.SetScreenCenteredThisObject();
    EXPECT_EQ(MapScrollX, 0);
    // Having a cell merely permits the scrolling; the target is the sprite's own position. X
    // becomes 5000 - 518 = 4482 and Y 5000 - 368 = 4632, which puts a 64 x 32 cell in the middle
    // of the view.
    object.baseProperties.mapPos = {2, 2, -1};
    object.SetScreenCenteredThisObject();
    EXPECT_EQ(MapScrollX, 5000 - (1100 - 64) / 2);
    EXPECT_EQ(MapScrollY, 5000 - (768 - 32) / 2);
}

TEST_F(MapElement, AnObjectIsInOneListAndLeavesItWhenFreed)
{
    TMapElementItems a, b;
    auto* object = TSprite::AddNew<TEnvironmentMapObject>(&Objects(), false);
    object->SetinList(&a);
    // Joining b has to leave a, and freeing has to leave b; otherwise a list would hold a pointer
    // to a freed object.
    object->SetinList(&b);
    EXPECT_TRUE(a.empty());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(object->inList(), &b);
    delete object;
    EXPECT_TRUE(b.empty());
}

// A 1100 x 768 view, its world offset at (1000, 2000).
class Visibility : public MapElement {
protected:
    void SetUp() override
    {
        MapElement::SetUp();
        Objects().SetWorldX(1000);
        Objects().SetWorldY(2000);
        Objects().SetVisibleWidth(1100);
        Objects().SetVisibleHeight(768);
        object = std::make_unique<TEnvironmentMapObject>(&Objects(), false);
        object->SetImageName("Map.asvfground_mature_64x32");
        object->SetCalculateVisibilityAndStereoPanAndVolume(true);
    }
    void TearDown() override
    {
        // The object refers to the level's engine, so it goes before the base fixture cleans up.
        object.reset();
        MapElement::TearDown();
    }
    // Draws the object at the position relative to the view's top-left corner.
    int32_t PercentAt(float dx, float dy)
    {
        object->SetPos(1000 + dx, 2000 + dy);
        // The percentage is worked out while drawing, so a new position or volume setting shows
        // after the next DoDraw.
        object->DoDraw();
        return object->VisibilityPercent;
    }
    std::unique_ptr<TEnvironmentMapObject> object;
};

TEST_F(Visibility, PercentFallsInTheOuterSixteenthAndFollowsTheZoom)
{
    // A sixteenth of 1100 is 68.75 pixels (Round 69), of 768 is 48.
    EXPECT_EQ(PercentAt(550, 384), 100);
    EXPECT_EQ(PercentAt(0, 384), 100 - 50);                 // left edge: Round(68.75) = 69 of 69
    EXPECT_EQ(PercentAt(34, 384), 100 - 25);                // Round(34.75) = 35 -> Round(35 / 69 x 50)
    EXPECT_EQ(PercentAt(1100 - 68.75f + 10, 384), 100 - 7); // right: Round(-10) -> Round(10/69 x 50)
    EXPECT_EQ(PercentAt(0, 0), 0);                          // two edges add up
    // The view now spans 2200 x 1536, so this point is far from its edges; the 50 is the full 100
    // times the zoom.
    MapZoom = 0.5;
    EXPECT_EQ(PercentAt(1100, 768), 50); // the centre of a view twice as big
}

TEST_F(Visibility, TinyOrEmptyViewsHaveNoEdgeToDivideBy)
{
    // 8 / 16 = 0.5 rounds to 0, and so does the empty height. Neither axis has a margin then, and
    // nothing is taken off the 100.
    Objects().SetVisibleWidth(8);
    Objects().SetVisibleHeight(0);
    EXPECT_EQ(PercentAt(4, 0), 100);
}

TEST_F(Visibility, VolumeFollowsThePercentUnlessSilent)
{
    object->MasterVolume = 0.5f;
    PercentAt(0, 384);
    EXPECT_FLOAT_EQ(object->Volume, 0.25f);
    object->Silent = true;
    PercentAt(0, 384);
    EXPECT_EQ(object->Volume, 0.0f);
    object->DoNotDraw();
    EXPECT_FALSE(object->isOnScreen());
    EXPECT_EQ(object->VisibilityPercent, 0);
}

TEST_F(Visibility, ANewHandlerIsCalledAtItsFirstEvaluation)
{
    PercentAt(550, 384); // evaluated without a handler
    std::vector<bool> calls;
    object->SetVisibility([&calls](TBaseSpriteAnimated*, bool visible) { calls.push_back(visible); });
    // Visibility has not changed since the draw without a handler, yet the new handler gets its
    // first call. The draw after it brings none, as nothing changed, and DoNotDraw reports false.
    PercentAt(550, 384);
    PercentAt(560, 384);
    object->DoNotDraw();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(MapElement, ADamagedSavedObjectLeavesTheObjectAsItWas)
{
    TEnvironmentMapObject saved(&Objects(), false);
    saved.SetX(40.0f);
    saved.baseProperties.mapPos = {3, 4, 0};
    struct Case {
        const char* what;
        void (*damage)(tSpritePart&, tMapElementProperties&);
    };
    const Case cases[] = {
        {"blend effect",
         [](tSpritePart&, tMapElementProperties& e) { e.blendingEffect = platform::TBlendingEffect(200); }},
        {"cell far off", [](tSpritePart&, tMapElementProperties& e) { e.mapPos.X = 0x7fffffff; }},
        {"cell far off below", [](tSpritePart&, tMapElementProperties& e) { e.mapPos.Y = -0x7fffffff - 1; }},
        {"sprite speed",
         [](tSpritePart& p, tMapElementProperties&) { p.AnimSpeed = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        tSpritePart part = saved.SpritePart();
        // 99 marks the saved sprite part. Where the damage is in the element record, the sprite
        // part before it reads well, so finding 7 afterwards shows that nothing is taken over
        // until both records pass.
        part.X = 99.0f;
        tMapElementProperties element = saved.baseProperties;
        c.damage(part, element);
        TMemoryStream stream;
        WriteRecord(stream, part);
        WriteRecord(stream, element);
        stream.SetPosition(0);
        TEnvironmentMapObject loaded(&Objects(), false);
        loaded.SetX(7.0f);
        EXPECT_THROW(loaded.FromStream(stream), EStreamError) << c.what;
        EXPECT_EQ(loaded.X(), 7.0f) << c.what;
        EXPECT_EQ(loaded.baseProperties.mapPos, kNoCell) << c.what;
    }
}

TEST(MapObjectRecords, LayoutsArePinned)
{
    tSpritePart part;
    part.X = 1.5f;
    part.reserved.resReal = 2.0;
    part.reserved.resStr = "r";
    tMapElementProperties element;
    element.mapPos = {7, 8, 9};
    element.pattIdx = 11;
    TMemoryStream stream;
    WriteRecord(stream, part);
    ASSERT_EQ(stream.Size(), kSpritePartSize);
    WriteRecord(stream, element);
    ASSERT_EQ(stream.Size(), kSpritePartSize + kMapElementPropertiesSize);
    const uint8_t* bytes = stream.Memory();
    float x = 0;
    double real = 0;
    int32_t mapY = 0, pattIdx = 0;
    // memcpy serves for offsets that are not aligned to the size of the value. mapPos starts at 49
    // of the second record, which puts Y at 53 and, after three 4-byte numbers, pattIdx at 61. The
    // damage table of the ground section uses the same offsets.
    std::memcpy(&x, bytes + 264, 4);
    std::memcpy(&real, bytes + 343, 8);
    std::memcpy(&mapY, bytes + kSpritePartSize + 53, 4);
    std::memcpy(&pattIdx, bytes + kSpritePartSize + 61, 4);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(real, 2.0);
    // resStr follows the 8-byte real, 343 + 8 = 351, and begins with its length.
    EXPECT_EQ(bytes[351], 1);
    EXPECT_EQ(mapY, 8);
    EXPECT_EQ(pattIdx, 11);
}

} // namespace
} // namespace quorvane
