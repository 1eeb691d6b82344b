/*
 * Puts a progress bar, message boxes and charts into a GuiScene and checks them through positions,
 * label state and the quads of a drawn frame. The message box tests share a fixture that registers
 * the images before Show builds a box. Expected coordinates follow from those image sizes and an
 * 800 by 600 screen, so changing an image size moves the numbers in the tests.
 */
#include "gui/UGUIeMessageBox.h"

#include "gui/GuiFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeChart.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "gui/UGUIeScrollBar.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::GuiScene;

// The fill is width * (value - min) / (max - min), rounded and kept between 0 and the bar's width:
// 150 of 100 fills the whole 96 pixels, -20 fills none, and the empty range 50 to 50 counts as no
// fill. The text isn't clamped: -20 still has to draw three letters.
TEST(GuiProgressbarTest, FillStaysInsideTheBarWhileTheTextShowsTheValue)
{
    GuiScene scene;
    const struct {
        int32_t min, max, value, filled;
    } cases[] = {
        {0, 100, 37, 36}, // round(35.52)
        {50, 50, 50, 0},
        {0, 100, 150, 96},
        {0, 100, -20, 0},
    };
    for (const auto& c : cases) {
        scene.Root->Clear();
        auto* bar = scene.Root->AddNew<TGUIeProgressbar>({.x = 10,
                                                          .y = 10,
                                                          .skin = 7,
                                                          .width = 96,
                                                          .height = 12,
                                                          .minValue = c.min,
                                                          .maxValue = c.max,
                                                          .currentValue = c.value,
                                                          .suffix = "%"});
        EXPECT_EQ(bar->FilledWidth(), c.filled) << c.value;
        const auto& quads = scene.Frame();
        ASSERT_GE(quads.size(), 6u);
        EXPECT_FLOAT_EQ(quads[0].Points[2].x - quads[0].Points[0].x, 96.0f);
        EXPECT_FLOAT_EQ(quads[1].Points[2].x - quads[1].Points[0].x, float(c.filled)) << c.value;
        // Background, fill, frame, then one quad per letter of the value and suffix.
        EXPECT_EQ(quads.size(), 6u + std::to_string(c.value).size() + 1) << c.value;
    }
}

class GuiMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.AddImage("gui_panel_MessageBox_small", 500, 140, 500, 140, 1);
        scene.AddImage("gui_panel_MessageBox_large", 510, 420, 510, 420, 1);
        scene.AddImage("scrollbar_bg_vertical_26x200", 26, 200, 26, 200, 2);
        scene.AddImage("scrollbar_buttons_26x26", 26, 26, 26, 26, 8);
        scene.AddImage("scrollbar_pos_26x10", 26, 10, 26, 10, 2);
        scene.Root->SetHintBackgroundImage(&scene.Images, "hint_0");
    }
    // A secondPattern of -1 gives a box with one button, 4 a box with two. Panel 1 is the small
    // 500 by 140 one, panel 0 the large 510 by 420 one, which comes with a scroll bar.
    TGUIeMessageBox* Show(const std::string& text, int32_t secondPattern, int32_t panel)
    {
        return scene.Root->AddNew<TGUIeMessageBox>({.skin = 4,
                                                    .iconImage = icon,
                                                    .buttonImage = buttons,
                                                    .patternButtonDown = secondPattern,
                                                    .header = "Note",
                                                    .text = text,
                                                    .backgroundImageIdx = panel,
                                                    .button1hint = "yes",
                                                    .button2hint = "no"});
    }

    // Must stay ahead of the image pointers: their initialisers use it, and members are
    // initialised in declaration order.
    GuiScene scene;
    TGfxImage* icon = scene.AddImage("icon", 64, 64, 64, 64, 2);
    TGfxImage* buttons = scene.AddImage("buttons", 48, 32, 48, 32, 8);
};

TEST_F(GuiMessageBoxTest, CentresOnTheScreenOverABlockerWithItsButtons)
{
    TGUIeMessageBox* box = Show("short text", -1, 1);
    EXPECT_EQ(box->Z(), 60001);
    // Centred: (800 - 500) / 2 = 150 and (600 - 140) / 2 = 230.
    EXPECT_FLOAT_EQ(box->X(), 150.0f);
    EXPECT_FLOAT_EQ(box->Y(), 230.0f);
    ASSERT_NE(box->clickBlock, nullptr);
    EXPECT_EQ(box->clickBlock->Z(), 60000);
    EXPECT_EQ(box->clickBlock->Width(), 800);
    EXPECT_EQ(box->ScrollBar, nullptr);
    ASSERT_NE(box->buttons[0], nullptr);
    EXPECT_EQ(box->buttons[1], nullptr);
    // A single button is centred on the panel, (500 - 48) / 2 = 226, and its lower edge stands 8
    // pixels above the panel's.
    EXPECT_FLOAT_EQ(box->buttons[0]->X(), 150.0f + 226.0f);
    EXPECT_FLOAT_EQ(box->buttons[0]->Y(), 230.0f + 140 - 32 - 8);
    // The title stands in the panel's top strip, above the message.
    ASSERT_NE(box->titleLabel, nullptr);
    EXPECT_EQ(box->titleLabel->OutText(), "Note");
    EXPECT_LT(box->titleLabel->Y() + box->titleLabel->Height(), box->messageLabel->Y() + 2);

    // A click beside the box is taken by the blocker and reaches nothing below.
    EXPECT_TRUE(scene.Root->MouseDown(5, 5, platform::mbLeft, 0));
    scene.Root->MouseUp(5, 5, platform::mbLeft, 0);

    scene.Root->Remove(box);
    EXPECT_EQ(scene.Root->Count(), 0);

    TGUIeMessageBox* question = Show("short text", 4, 1);
    EXPECT_FLOAT_EQ(question->buttons[1]->X() - question->buttons[0]->X(), 128.0f);
}

// The handler removes the box while the root is still delivering the click to a button of that
// box, so nothing that runs after the handler may touch the button, box or blocker again.
TEST_F(GuiMessageBoxTest, YesHandlerMayRemoveTheBoxAndItsBlocker)
{
    TGUIeMessageBox* box = Show("Quit now?", 4, 1);
    std::vector<std::string> answers;
    box->YesButtonClick = [&](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) {
        answers.push_back("yes");
        scene.Root->Remove(box);
    };
    box->NoButtonClick = [&](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) { answers.push_back("no"); };
    std::vector<int> sounds;
    scene.Root->SetSound_ButtonClick(
        [&](TGUIObject* sender) { sounds.push_back(static_cast<TGUIeButton*>(sender)->ClickSound); });
    const TGUIeButton* yes = box->buttons[0];
    // Taken before the click, because the button goes away with its box.
    const int32_t x = int32_t(yes->X()) + 5, y = int32_t(yes->Y()) + 5;
    scene.Root->MouseButtonLeftPressed = true;
    scene.Root->MouseDown(x, y, platform::mbLeft, 0);
    // A long hold must not answer twice: one answer and one click sound are expected below.
    scene.Advance(800);
    scene.Root->MouseUp(x, y, platform::mbLeft, 0);
    // Moving over the spot and drawing again would reveal a pointer to the removed button left in
    // the root.
    scene.Root->MouseMove(x, y);
    scene.Frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
    EXPECT_EQ(sounds, (std::vector<int>{1}));
    EXPECT_EQ(scene.Root->Count(), 0);
}

TEST_F(GuiMessageBoxTest, LargeBoxScrollsOnlyATextLongerThanItsPanel)
{
    TGUIeMessageBox* box = Show("a few words only", -1, 0);
    ASSERT_NE(box->ScrollBar, nullptr);
    EXPECT_FALSE(box->ScrollBar->ObjectVisible());
    // The panel is 510 wide: 510 - 26 for the bar - 8 for the margin = 476.
    EXPECT_FLOAT_EQ(box->ScrollBar->X(), box->X() + 476);

    std::string text;
    for (int i = 0; i < 50; ++i)
        text += std::string(40, 'x') + " "; // one word per line
    box->setMessageText(text);
    EXPECT_EQ(box->messageLabel->sumOfLines, 50);
    EXPECT_EQ(box->messageLabel->printedLines, 41);
    EXPECT_TRUE(box->ScrollBar->ObjectVisible());
    box->ScrollBar->SetPosition(100);
    // Fourteen lines fit, so the last useful first line is 50 - 14 = 36, and 100 is cut to that.
    // The label's start line has to follow the bar.
    EXPECT_EQ(box->ScrollBar->Position(), 50 - 14);
    EXPECT_EQ(box->messageLabel->startLine(), 36);
}

TEST_F(GuiMessageBoxTest, AShortMessageStandsInTheMiddleOfTheBodyAndALongOneBelowTheTitle)
{
    for (const int32_t panel : {1, 0}) {
        SCOPED_TRACE(panel ? "small" : "large");
        TGUIeMessageBox* box = Show("Your farmhouse can't be sold.", -1, panel);
        // Held across the setMessageText calls, so the box has to keep this label and change it in
        // place.
        const TGUIeFragmentedLabel& message = *box->messageLabel;
        // The body runs from the end of the 24-pixel title strip to 4 pixels above the buttons;
        // above and below are the free space on either side of the text.
        const float above = message.Y() - (box->Y() + 24);
        const float below = box->buttons[0]->Y() - 4 - (message.Y() + float(message.textHeight()));
        EXPECT_GT(above, 10.0f) << "not squeezed under the title strip";
        EXPECT_NEAR(above, below, 1.0f);

        std::string text;
        for (int i = 0; i < 50; ++i)
            text += std::string(40, 'x') + " ";
        box->setMessageText(text);
        // Centring a text taller than the body would push its start up into the title, so the
        // position is held at the body's top.
        EXPECT_FLOAT_EQ(message.Y(), box->Y() + 24) << "a text filling the body starts below the title";
        box->setMessageText("Short again.");
        EXPECT_GT(message.Y(), box->Y() + 34);
        scene.Root->Remove(box);
    }
}

TEST(GuiChartTest, PointsStayInsideTheDrawingArea)
{
    GuiScene scene;
    const struct {
        std::vector<int32_t> values;
        size_t lines;
    } cases[] = {
        {{0, 0, 0}, 2}, {{5}, 0}, {{10, 40, 20, 30}, 3}, {{-30, 10, -5}, 2}, {{-3, -8}, 1},
    };
    for (const auto& c : cases) {
        scene.Root->Clear();
        auto* chart = scene.Root->AddNew<TGUIeChart>(
            {.x = 10, .y = 50, .width = 300, .height = 160, .skin = 4, .data = c.values});
        ASSERT_EQ(chart->container->Count(), int32_t(1 + c.values.size()));
        scene.Frame();
        const TGUIeChartWindow* area = chart->chartWindow;
        // The area lies at y 60 and is 150 high, so points may lie from 80 to 60 + 20 + 150 - 25 =
        // 205, those of negative values included.
        const int32_t top = int32_t(area->Y()) + 20;
        const int32_t bottom = top + area->Height() - 25;
        for (int32_t v : c.values) {
            EXPECT_GE(area->PointY(v), top) << v;
            EXPECT_LE(area->PointY(v), bottom) << v;
        }
        // The framed area, its lines, and the letters of the value labels.
        size_t letters = 0;
        for (int32_t v : c.values)
            letters += std::to_string(v).size();
        EXPECT_EQ(scene.Frame().size(), 5 + c.lines + letters);
    }
    scene.Root->Clear();
    auto* flat = scene.Root->AddNew<TGUIeChart>(
        {.x = 10, .y = 50, .width = 300, .height = 160, .skin = 4, .data = std::vector<int32_t>{0, 0}});
    // Equal values leave no span to scale by, so the position can't come from a division by it.
    EXPECT_EQ(flat->chartWindow->PointY(0), 60 + 20 + 150 - 25); // a row of zeros lies on the bottom
}

TEST(GuiChartTest, ValueLabelsStayInsideTheFrameAndApart)
{
    GuiScene scene;
    std::vector<int32_t> values;
    for (int i = 0; i < 24; ++i)
        values.push_back(100000 + i * 37); // wide labels, close together
    auto* chart =
        scene.Root->AddNew<TGUIeChart>({.x = 10, .y = 50, .width = 300, .height = 160, .skin = 4, .data = values});
    const TGUIeChartWindow* area = chart->chartWindow;
    std::vector<const TGUIObject*> labels;
    for (int32_t i = 1; i < chart->container->Count(); ++i)
        labels.push_back(chart->container->GetItem(i));
    ASSERT_EQ(labels.size(), values.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        const TGUIObject* a = labels[i];
        // A label without width could pass the overlap test below unnoticed.
        EXPECT_GT(a->Width(), 0);
        EXPECT_GT(a->X(), area->X()) << i;
        EXPECT_GT(a->Y(), area->Y()) << i;
        EXPECT_LT(a->X() + a->Width(), area->X() + area->Width()) << i;
        for (size_t k = 0; k < i; ++k) {
            const TGUIObject* b = labels[k];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis; touching edges are allowed.
            const bool apart = a->X() >= b->X() + b->Width() || b->X() >= a->X() + a->Width() ||
                               a->Y() >= b->Y() + b->Height() || b->Y() >= a->Y() + a->Height();
            EXPECT_TRUE(apart) << "labels " << k << " and " << i << " overlap";
        }
    }
}

} // namespace
} // namespace quorvane
