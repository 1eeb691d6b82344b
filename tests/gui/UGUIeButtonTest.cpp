/*
 * Checks windows, buttons, check boxes and images through the quads a frame emits and the state
 * that a press and release leave behind. Button presses go through the root, where the handlers
 * set by the fixture give the pressed look and the release test decides whether a click counts.
 * Patterns are indices into one image, and the index for each state is derived from a base number,
 * so several expected values follow from that base.
 */
#include "gui/UGUIeButton.h"

#include "gui/GuiFixture.h"
#include "gui/UGUIeCheckBox.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeWindow.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::GuiScene;

// A header adds 1 + 4 + 2 quads to the 5 of fill and frame, which gives 12. The fill is emitted
// first, so the first colour identifies the skin's fill.
TEST(GuiWindowTest, SkinDecidesFillFrameAndHeader)
{
    GuiScene scene;
    const struct {
        uint8_t skin;
        bool header;
        size_t quads;        // fill 1, frame 4, header line 1 + close box 4 + its cross 2
        uint32_t firstColor; // of the first quad
    } cases[] = {
        {4, true, 12, 0xF5333333},
        {4, false, 5, 0xF5333333},
        {255, true, 0, 0},         // no skin: nothing whatever the flags say
        {30, true, 5, 0xFFFFFFFF}, // outside the table: white, no header line or close box
    };
    for (const auto& c : cases) {
        // Starts each case from an empty root; an earlier window would add its quads to the count.
        scene.Root->Clear();
        scene.Root->AddNew<TGUIeWindow>(
            {.x = 10, .y = 10, .width = 100, .height = 50, .skin = c.skin, .headerVisible = c.header});
        const auto& quads = scene.Frame();
        ASSERT_EQ(quads.size(), c.quads) << int(c.skin);
        // Skin 255 gives an empty list, where reading the first quad would be out of bounds.
        if (!quads.empty()) {
            EXPECT_EQ(quads[0].Colors[0], c.firstColor) << int(c.skin);
        }
    }
    // A disabled window takes its frame and fill from columns 8 and 9.
    scene.Root->Clear();
    auto* window = scene.Root->AddNew<TGUIeWindow>({.x = 10, .y = 10, .width = 100, .height = 50, .skin = 4});
    window->SetObjectEnabled(false);
    const auto& quads = scene.Frame();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[0].Colors[0], 0xF5000000u);
    // Quad 1 is the first side of the frame, which is blended additively here.
    EXPECT_EQ(quads[1].Colors[0], 0xCC111111u);
    EXPECT_EQ(quads[1].Effect, platform::beAdd);
}

TEST(GuiWindowTest, AppearSoundHookIsRaisedOnEveryWriteAndMayBeUnset)
{
    GuiScene scene;
    TGUIeWindow quiet({.width = 10, .height = 10, .skin = 4}); // no hook installed: nothing happens
    std::vector<uint8_t> sounds;
    // The hook is set through the root, yet it is raised for a window that is not in the root's
    // list.
    scene.Root->SetSound_WindowAppear(
        [&](TGUIObject* sender) { sounds.push_back(static_cast<TGUIeWindow*>(sender)->AppearSound()); });
    TGUIeWindow window({.width = 10, .height = 10, .skin = 4});
    window.SetAppearSound(1);
    window.SetAppearSound(1);
    // The leading 0 comes from the write made during construction. Setting 1 twice raises the hook
    // twice, as equal values are not filtered out.
    EXPECT_EQ(sounds, (std::vector<uint8_t>{0, 1, 1}));
}

class GuiButtonTest : public ::testing::Test {
protected:
    // The button takes its size from the image and covers 100 to 140 by 100 to 120. With
    // patternNormal 4 it uses patterns 4 to 7, the second half of the eight in the image.
    TGUIeButton* AddButton(bool sticky, bool enabled = true)
    {
        auto* button = scene.Root->AddNew<TGUIeButton>(
            {.x = 100, .y = 100, .image = image, .patternNormal = 4, .sticky = sticky, .enabled = enabled});
        // The screens' press handler: the pressed look, then the release test ends it.
        button->FMouseDownEvent = [](TGUIObject* sender, int32_t, int32_t, TMouseButton, TShiftState) {
            auto* pressed = static_cast<TGUIeButton*>(sender);
            pressed->ImageChangeClick();
            pressed->SetPressed(true);
        };
        // Runs only when the release is accepted, so clicks counts completed clicks and not every
        // mouse up.
        button->FMouseUpEvent = [this](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) { ++clicks; };
        return button;
    }
    // The press is always at 110, 110, inside the button; only the place of the release varies.
    void PressRelease(int32_t x, int32_t y)
    {
        scene.Root->MouseDown(110, 110, platform::mbLeft, 0);
        scene.Root->MouseUp(x, y, platform::mbLeft, 0);
    }

    GuiScene scene;
    // Made from scene, which therefore has to be declared first.
    TGfxImage* image = scene.AddImage("buttons", 40, 20, 40, 20, 8);
    int clicks = 0;
};

TEST_F(GuiButtonTest, MissingPatternsFollowTheNormalOneAndTheTextIsCentred)
{
    TGUIeButton* button = AddButton(false);
    EXPECT_EQ(button->FPatternHoover, 5);
    EXPECT_EQ(button->FPatternClicked, 6);
    EXPECT_EQ(button->FPatternDisabled, 7);
    EXPECT_EQ(button->Width(), 40);
    button->SetButtonText("ok");
    // Two letters of 6 by 10 in a button of 40 by 20: 100 + (40 - 12) / 2 = 114 and 100 + (20 -
    // 10) / 2 = 105.
    EXPECT_FLOAT_EQ(button->buttonLabel->X(), 114.0f);
    EXPECT_FLOAT_EQ(button->buttonLabel->Y(), 105.0f);
    button->SetButtonEnabled(false);
    EXPECT_EQ(button->Pattern(), 7);

    // Hover shows the hover pattern, leaving it the normal one.
    button->SetButtonEnabled(true);
    std::vector<bool> hovers;
    button->SetHooverEvent([&](TGUIObject*, bool on) { hovers.push_back(on); });
    scene.Root->MouseMove(110, 110);
    EXPECT_EQ(button->Pattern(), 5);
    scene.Root->MouseMove(10, 10);
    EXPECT_EQ(button->Pattern(), 4);
    // Checking just the first and last call leaves open how often the event is raised in between.
    EXPECT_EQ(hovers.front(), true);
    EXPECT_EQ(hovers.back(), false);
}

// Three releases inside take Down through true, false and true. The fourth ends outside, which
// pops the button up instead of keeping its state and does not count as a click, hence 3.
TEST_F(GuiButtonTest, StickyButtonTogglesOnReleasesInsideAndPopsUpOutside)
{
    TGUIeButton* button = AddButton(true);
    PressRelease(110, 110);
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->Pattern(), 6);
    PressRelease(110, 110);
    EXPECT_FALSE(button->Down());
    PressRelease(110, 110);
    EXPECT_TRUE(button->Down());
    PressRelease(300, 300);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->Pattern(), 4);
    EXPECT_EQ(clicks, 3);
}

TEST_F(GuiButtonTest, DisabledButtonNeverPassesTheReleaseTest)
{
    TGUIeButton* button = AddButton(false);
    scene.Root->MouseDown(110, 110, platform::mbLeft, 0);
    // Disabled between press and release: the press was taken and the point is inside, so the
    // enabled state alone has to reject the release.
    button->SetButtonEnabled(false);
    EXPECT_FALSE(button->StandardMouseUpHandle(110, 110));
    scene.Root->MouseUp(110, 110, platform::mbLeft, 0);
    EXPECT_EQ(clicks, 0);
    // Nor does a disabled button take a press.
    EXPECT_FALSE(scene.Root->MouseDown(110, 110, platform::mbLeft, 0));
}

TEST_F(GuiButtonTest, DrawsItsPatternCentredWithTheFrameOfItsSkin)
{
    TGUIeButton* button = AddButton(false);
    button->skinNum = 2;
    button->SetAlpha(128);
    const auto& quads = scene.Frame();
    ASSERT_EQ(quads.size(), 5u); // pattern, frame (the label's blank draws nothing)
    EXPECT_FLOAT_EQ(quads[0].Points[0].x, 100.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[2].y, 120.0f);
    // Alpha 128 becomes 0x80 in the top byte, while the white tint stays as it is.
    EXPECT_EQ(quads[0].Colors[0], 0x80FFFFFFu);
    // The frame lies one pixel outside the button, at 100 - 1.
    EXPECT_FLOAT_EQ(quads[1].Points[0].x, 99.0f);
    EXPECT_EQ(quads[1].Colors[0], 0xCC1111FFu);
}

// The pattern is the first one, plus 1 when checked, plus 2 when disabled: 0, then 1, then 3 for
// both.
TEST_F(GuiButtonTest, CheckBoxPicksItsPatternFromEnabledAndChecked)
{
    TGUIeCheckBox box({.image = image});
    std::vector<bool> changes;
    box.FChangeEvent = [&](TGUIObject*, bool checked) { changes.push_back(checked); };
    EXPECT_EQ(box.Pattern(), 0);
    box.SetChecked(true);
    EXPECT_EQ(box.Pattern(), 1);
    box.SetCheckBoxEnabled(false);
    EXPECT_EQ(box.Pattern(), 3);
    // A read-only box ignores the write and raises no event, so the list holds just the first
    // change. Disabling the box raised none either.
    box.ReadOnly = true;
    box.SetChecked(false);
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(GuiButtonTest, CheckBoxDrawsItsCheckedPatternAfterAPress)
{
    auto* box =
        scene.Root->AddNew<TGUIeCheckBox>({.x = 10, .y = 10, .image = image, .firstPattern = 4, .checked = true});
    box->ImageChangeClick(); // what the shared press handler does to every button
    ASSERT_EQ(box->Pattern(), 4);
    // Drawing works the pattern out anew from the checked state, 4 + 1 = 5; without that a checked
    // box would look unchecked after a press.
    scene.Frame();
    EXPECT_EQ(box->Pattern(), 5);
}

// fixWidth replaces the width only and the height stays the image's 32, so the far corner is at 10
// + 64 = 74 and 20 + 32 = 52.
TEST(GuiImageTest, DrawsAtItsFixedSizeWithTheTintScaledByAlpha)
{
    GuiScene scene;
    TGfxImage* image = scene.AddImage("pic", 32, 32, 32, 32, 4);
    auto* picture = scene.Root->AddNew<TGUIeImage>(
        {.x = 10, .y = 20, .image = image, .pattern = 1, .renderColor = 0x80FF0000u, .fixWidth = 64});
    picture->SetAlpha(128);
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 32);
    const auto& quads = scene.Frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].Points[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[2].x, 74.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[2].y, 52.0f);
    // The tint's alpha is multiplied by the element's: 128 * 128 / 255 is about 64, or 0x40. The
    // red part is untouched.
    EXPECT_EQ(quads[0].Colors[0], 0x40FF0000u);
    picture->SetObjectVisible(false);
    EXPECT_TRUE(scene.Frame().empty());
}

TEST(GuiAnimatedImageTest, PlayModesStepThroughThePatterns)
{
    GuiScene scene;
    // Mode 0 runs forward and wraps, 1 runs backward, 2 swings to and fro and 3 stands still. At
    // speed 0.5 mode 0 passes 0.5, 1.5 and 2.5, shown as 0, 2 and 2, and 3.5 rounds to 4, which
    // wraps to 0. Mode 2 rounds differently: its first half step already shows 1.
    const struct {
        uint8_t mode;
        float speed;
        std::vector<int32_t> patterns;
    } cases[] = {
        {2, 0.5f, {1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 1, 0, 0, 0, 1}},
        {0, 1.0f, {1, 2, 3, 0, 1, 2, 3, 0}},
        {0, 0.5f, {0, 1, 2, 2, 2, 3, 0, 0}}, // halves round to the even neighbour
        {1, 1.0f, {3, 2, 1, 0, 3}},
        {3, 1.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        TGUIeAnimatedImage image({.animCount = 4, .animSpeed = c.speed, .animPlayMode = c.mode});
        std::vector<int32_t> drawn;
        for (size_t i = 0; i < c.patterns.size(); ++i) {
            // Steps before reading, so each list starts with the pattern after the first step:
            // mode 1 goes from 0 straight to 3.
            image.Animate();
            drawn.push_back(image.Pattern());
        }
        EXPECT_EQ(drawn, c.patterns) << int(c.mode) << " " << c.speed;
    }
}

} // namespace
} // namespace quorvane
