/*
 * Drives the spin edit and the scroll bar, partly by calling handlers and setters directly and
 * partly by sending mouse events and time through the root. The widgets stand at fixed places, so
 * mouse coordinates and pixel positions in the tests follow from the numbers given at creation. A
 * spin edit keeps one numeric value whose meaning depends on its style: a number, minutes since
 * midnight or a list index. The scroll bar's position normally runs from 0 to its maximum less the
 * items shown, and its changes are logged for the tests to inspect.
 */
#include "gui/UGUIeSpinEdit.h"

#include "gui/GuiFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::GuiScene;

class GuiSpinEditTest : public ::testing::Test {
protected:
    TGUIeSpinEdit* Make(uint8_t style)
    {
        return scene.Root->AddNew<TGUIeSpinEdit>(
            {.x = 100, .y = 100, .skin = 4, .buttonImage = image, .secondPattern = 4, .style = style});
    }
    // Calls the handler directly, past the root's hit testing, so the limits have to hold in the
    // handler even when the button is disabled.
    void Up(TGUIeSpinEdit* spin) { spin->UpButtonClick(spin->Button(0), 0, 0, platform::mbLeft, 0); }
    void Down(TGUIeSpinEdit* spin) { spin->DownButtonClick(spin->Button(1), 0, 0, platform::mbLeft, 0); }

    GuiScene scene;
    TGfxImage* image = scene.AddImage("spin", 16, 16, 16, 16, 8);
};

// The step is added first, the sum is snapped to a multiple of the step, and the limits come last:
// 85 + 10 = 95 snaps to 100 and is cut to the maximum of 95. The result may therefore lie off the
// grid. A step of 0 has no grid and must leave the value alone.
TEST_F(GuiSpinEditTest, NumberStepsSnapToTheGridAndStayInsideTheLimits)
{
    TGUIeSpinEdit* spin = Make(TGUIeSpinEdit::StyleNumber);
    const struct {
        long double value, step, min, max;
        bool up;
        long double expected;
    } cases[] = {
        {2.5L, 1, 0, 100, true, 4},  // round(3.5) = 4
        {2.5L, 1, 0, 100, false, 2}, // round(1.5) = 2
        {99.5L, 1, 0, 100, true, 100}, {0.5L, 1, 0, 100, false, 0},
        {85, 10, 0, 95, true, 95},  // the grid would give 100
        {15, 10, 5, 100, false, 5}, // the grid would give 0
        {7, 0, 0, 100, true, 7},    // no step, no change
    };
    for (const auto& c : cases) {
        spin->SetStep(c.step);
        spin->SetValueMin(c.min);
        spin->SetValueMax(c.max);
        spin->SetValue(c.value);
        c.up ? Up(spin) : Down(spin);
        EXPECT_EQ(spin->Value(), c.expected) << double(c.value) << (c.up ? " up" : " down");
    }
    spin->SetValueMax(100);
    spin->SetValue(100);
    EXPECT_FALSE(spin->Button(0)->ButtonEnabled());
    EXPECT_TRUE(spin->Button(1)->ButtonEnabled());
    spin->SetValue(0);
    EXPECT_FALSE(spin->Button(1)->ButtonEnabled());
    spin->SetValueSuffix(" %");
    spin->SetValue(42);
    EXPECT_EQ(spin->ValueLabel()->OutText(), "42 %");
}

// The step is 5 minutes on a value of minutes since midnight: 23:55 is 1435, and 5 more reach
// 1440, which becomes 0 with rollOver and stops at 1439 without it. Downwards from 00:00, rollOver
// gives 1435.
TEST_F(GuiSpinEditTest, TimeStepsWrapAtMidnightOnlyWithRollOver)
{
    TGUIeSpinEdit* spin = Make(TGUIeSpinEdit::StyleTime);
    const struct {
        int32_t hour, minute;
        bool rollOver, up;
        const char* expected;
    } cases[] = {
        {23, 55, true, true, "00:00"}, {23, 55, false, true, "23:59"}, {0, 0, true, false, "23:55"},
        {0, 0, false, false, "00:00"}, {1, 2, true, false, "01:00"}, // fewer minutes than a step: to the full hour
        {9, 30, true, true, "09:35"},
    };
    for (const auto& c : cases) {
        spin->rollOver = c.rollOver;
        spin->SetValue(c.hour * 60 + c.minute);
        c.up ? Up(spin) : Down(spin);
        EXPECT_EQ(spin->ValueLabel()->OutText(), c.expected) << c.hour << ":" << c.minute;
        EXPECT_EQ(spin->Value(), spin->Hour() * 60 + spin->Minute());
    }
    // Button 2 steps whole hours. rollOver is still true from the last row, so 23 goes on to 0.
    ASSERT_NE(spin->Button(2), nullptr);
    spin->SetValue(23 * 60);
    spin->Up2ButtonClick(spin->Button(2), 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(spin->Hour(), 0);
}

TEST_F(GuiSpinEditTest, ListStepsFollowTheListAndOutsideValuesBecomeTheFirstEntry)
{
    TGUIeSpinEdit* spin = Make(TGUIeSpinEdit::StyleList);
    spin->ValueList() = {"north", "south", "west"};
    spin->SetValue(7);
    EXPECT_EQ(spin->Value(), 0);
    Up(spin); // the first button goes to the previous entry
    // Before entry 0 comes the last one, as rollOver is on until it is cleared below.
    EXPECT_EQ(spin->Value(), 2);
    EXPECT_EQ(spin->ValueLabel()->OutText(), "west");
    Down(spin);
    EXPECT_EQ(spin->Value(), 0);
    spin->rollOver = false;
    Up(spin);
    EXPECT_EQ(spin->Value(), 0);
    EXPECT_FALSE(spin->Button(0)->ButtonEnabled());
    spin->ValueList().clear();
    // With no entries there isn't even a first one to fall back on, so the label text must not be
    // read from the list.
    spin->SetValue(0);
    EXPECT_EQ(spin->ValueLabel()->OutText(), "");
}

TEST_F(GuiSpinEditTest, HeldButtonRepeatsThroughTheRoot)
{
    TGUIeSpinEdit* spin = Make(TGUIeSpinEdit::StyleNumber);
    int changes = 0;
    spin->SetValueChangeEvent([&](TGUIObject*) { ++changes; });
    TGUIeButton* up = spin->Button(0);
    EXPECT_FLOAT_EQ(up->X(), 180.0f); // right of the 80-pixel field
    EXPECT_EQ(up->Width(), 16);
    scene.Root->MouseButtonLeftPressed = true;
    scene.Root->MouseDown(185, 105, platform::mbLeft, 0);
    EXPECT_EQ(up->Pattern(), 2);
    scene.Advance(500);
    scene.Advance(100);
    scene.Advance(100);
    scene.Root->MouseUp(185, 105, platform::mbLeft, 0);
    // The press, held through 500 and two further advances of 100 and then released, makes four
    // steps of 1 altogether, each with its own change event.
    EXPECT_EQ(spin->Value(), 4);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(up->Pattern(), 0);
}

class GuiScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGfxImage* track = scene.AddImage("track", 26, 200, 26, 200, 2);
        TGfxImage* arrows = scene.AddImage("arrows", 26, 26, 26, 26, 8);
        TGfxImage* positioner = scene.AddImage("positioner", 26, 10, 26, 10, 2);
        bar = scene.Root->AddNew<TGUIeScrollBar>({.x = 100,
                                                  .y = 100,
                                                  .width = 26,
                                                  .height = 300,
                                                  .background = tImageHolder{track, 0, 0, 0},
                                                  .up = tImageHolder{arrows, 0, 0, 0},
                                                  .down = tImageHolder{arrows, 4, 0, 0},
                                                  .positioner = tImageHolder{positioner, 0, 0, 0},
                                                  .offsetFromButtons = 4,
                                                  .backgroundHandlesPosition = true});
        // Registered before the item count is set, so the log may already hold entries when a test
        // starts; tests clear it before the part they check.
        bar->SetOnPositionChange([this](TGUIObject*, int32_t position, tValueDirection direction) {
            changes.push_back({position, direction});
        });
        // With 4 items shown, a maximum of 10 leaves the positions 0 to 6.
        bar->SetShowedItemsCount(4);
    }

    GuiScene scene;
    TGUIeScrollBar* bar = nullptr;
    std::vector<std::pair<int32_t, tValueDirection>> changes;
};

TEST_F(GuiScrollBarTest, PositionStaysInItsRangeAndPlacesThePositioner)
{
    // Track: from 100 + 26 + 4 = 130 to 374 - 10 - 4 = 360.
    EXPECT_FLOAT_EQ(bar->DecrementButton()->Y(), 100.0f);
    EXPECT_FLOAT_EQ(bar->IncrementButton()->Y(), 374.0f);
    EXPECT_FLOAT_EQ(bar->BackgroundImage()->Y(), 126.0f);
    EXPECT_EQ(bar->BackgroundImage()->Height(), 248);
    EXPECT_FALSE(bar->DecrementButton()->ButtonEnabled());
    EXPECT_FALSE(bar->IncrementButton()->ButtonEnabled());
    EXPECT_FALSE(bar->PositionerImage()->ObjectEnabled());

    bar->SetMaxValue(10);
    // The travel of 360 - 130 = 230 pixels is shared by 6 steps, so position 3 stands at 130 + 3 *
    // 230 / 6 = 245.
    const struct {
        int32_t set, expected;
        float positionerY;
    } cases[] = {{3, 3, 245}, {9, 6, 360}, {-2, 0, 130}, {6, 6, 360}};
    for (const auto& c : cases) {
        bar->SetPosition(c.set);
        EXPECT_EQ(bar->Position(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(bar->PositionerImage()->Y(), c.positionerY) << c.set;
    }
    EXPECT_FALSE(bar->IncrementButton()->ButtonEnabled());
    EXPECT_TRUE(bar->DecrementButton()->ButtonEnabled());
    EXPECT_EQ(bar->PositionerImage()->Pattern(), 1);
    EXPECT_EQ(bar->BackgroundImage()->Pattern(), 1);

    bar->SetMinPos(8); // a lowest position above the range wins
    bar->SetPosition(2);
    EXPECT_EQ(bar->Position(), 8);

    bar->SetMaxValue(0);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_FALSE(bar->DecrementButton()->ButtonEnabled());
    EXPECT_FALSE(bar->IncrementButton()->ButtonEnabled());
    EXPECT_FALSE(bar->PositionerImage()->ObjectEnabled());
}

TEST_F(GuiScrollBarTest, ButtonsStepAndRepeatWhileHeldUntilTheEnd)
{
    bar->SetMaxValue(10);
    changes.clear();
    scene.Root->MouseDown(110, 380, platform::mbLeft, 0);
    EXPECT_EQ(bar->Position(), 1);
    scene.Advance(499);
    scene.Advance(1); // the hold starts
    // Five more steps reach position 6, so ten ticks of 75 also show that the timer stops there by
    // itself.
    for (int i = 0; i < 10; ++i)
        scene.Advance(75);
    EXPECT_EQ(bar->Position(), 6);
    EXPECT_FALSE(bar->ButtonHoldTimer().Enabled()); // stopped at the end
    scene.Root->MouseUp(110, 380, platform::mbLeft, 0);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().second, vdIncreased);

    // Clicks on the track step by one towards the click.
    scene.Root->MouseDown(110, 200, platform::mbLeft, 0);
    scene.Root->MouseUp(110, 200, platform::mbLeft, 0);
    EXPECT_EQ(bar->Position(), 5);
}

TEST_F(GuiScrollBarTest, DraggingThePositionerKeepsItOnTheTrackAndSnapsOnRelease)
{
    bar->SetMaxValue(10);
    TGUI& root = *scene.Root;
    root.MouseButtonLeftPressed = true;
    // Grabbed 3 pixels below its upper edge at 130, an offset kept while dragging: the mouse at
    // 200 puts the edge at 197.
    ASSERT_TRUE(root.MouseDown(110, 133, platform::mbLeft, 0));
    root.MouseMove(110, 200); // 130 + 67: round(67 * 6 / 230) = 2
    EXPECT_EQ(bar->Position(), 2);
    // Not snapped during the drag: position 2 would stand at about 206.7.
    EXPECT_FLOAT_EQ(bar->PositionerImage()->Y(), 197.0f);
    root.MouseMove(110, 900);
    EXPECT_FLOAT_EQ(bar->PositionerImage()->Y(), 360.0f);
    EXPECT_EQ(bar->Position(), 6);
    root.MouseMove(110, 250); // after touching the end its edge follows the mouse
    EXPECT_FLOAT_EQ(bar->PositionerImage()->Y(), 250.0f);
    changes.clear();
    root.MouseUp(110, 250, platform::mbLeft, 0);
    EXPECT_EQ(bar->Position(), 3); // round(120 * 6 / 230) = round(3.13)
    EXPECT_FLOAT_EQ(bar->PositionerImage()->Y(), 245.0f);
    ASSERT_FALSE(changes.empty());
    // The last move already brought the position to 3, so the release reports it with
    // vdNotChanged.
    EXPECT_EQ(changes.back(), std::make_pair(3, vdNotChanged));
}

TEST(GuiScrollBarTrackTest, BarWithoutTravelStaysAtItsLowestPosition)
{
    GuiScene scene;
    TGfxImage* arrows = scene.AddImage("arrows", 26, 26, 26, 26, 8);
    TGfxImage* positioner = scene.AddImage("positioner", 26, 10, 26, 10, 2);
    // 26 + 4 + 10 + 4 + 26 = 70: no travel left.
    auto* bar = scene.Root->AddNew<TGUIeScrollBar>({.width = 26,
                                                    .height = 70,
                                                    .up = tImageHolder{arrows, 0, 0, 0},
                                                    .down = tImageHolder{arrows, 4, 0, 0},
                                                    .positioner = tImageHolder{positioner, 0, 0, 0},
                                                    .offsetFromButtons = 4});
    bar->SetMaxValue(10);
    scene.Root->MouseButtonLeftPressed = true;
    // The positioner covers y 30 to 40, so this grabs it. With a travel of 0 pixels the drag can't
    // be turned into a position by dividing by the travel.
    ASSERT_TRUE(scene.Root->MouseDown(10, 35, platform::mbLeft, 0));
    scene.Root->MouseMove(10, 60);
    scene.Root->MouseUp(10, 60, platform::mbLeft, 0);
    EXPECT_EQ(bar->Position(), 0);
}

} // namespace
} // namespace quorvane
