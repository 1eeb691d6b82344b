/*
 * Checks text layout and the life of the hint balloon against a test font of 6 by 10 pixels a
 * letter, so that widths and line breaks can be worked out by hand. A plain label measures itself,
 * a fragmented one makes a child label for each printed line, and the balloon lays such a label
 * over its background. A timer tick opens the balloon; a tick, a mouse move or a frame can take it
 * away, so the hint tests depend on which of these they run.
 */
#include "gui/UGUIeLabel.h"

#include "gui/GuiFixture.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeImage.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::GuiScene;
using fixtures::TestLetterWidth;
using fixtures::TestLineHeight;

// The cast is unchecked, so this holds only while the container has nothing but line labels in it.
std::vector<std::string> Lines(const TGUIeFragmentedLabel& label)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < label.container->Count(); ++i)
        lines.push_back(static_cast<TGUIeLabel*>(label.container->GetItem(i))->OutText());
    return lines;
}

TEST(GuiLabelTest, MeasuresItsTextAndAlignsOnX)
{
    GuiScene scene;
    TGUIeLabel label({.x = 100, .y = 50, .skin = 4, .text = "abcd"});
    EXPECT_EQ(label.Width(), 4 * TestLetterWidth);
    EXPECT_EQ(label.Height(), TestLineHeight);
    label.SetTextAlign(aRight);
    // Right alignment shifts by the full width, 4 * 6 = 24. Centring shifts by half of it, which
    // for the three letters below is 18 / 2 = 9.
    EXPECT_EQ(label.OffsetX(), -24);
    label.SetTextAlign(aCenter);
    label.setText("abc"); // remeasured and aligned again
    EXPECT_EQ(label.OffsetX(), -9);
    label.EditTextKeyPress(&label, 'x');
    // 8 is the backspace character: the text goes from abcx to abc and then to ab.
    label.EditTextKeyPress(&label, 8);
    label.EditTextKeyPress(&label, 8);
    EXPECT_EQ(label.OutText(), "ab");
}

// A width of 36 holds six letters, blanks included, so "aa bb " just fits and "cc" starts a new
// line. A break token counts only as a word of its own between blanks. startLine leaves lines out
// of the output but not out of sumOfLines. In a height of 5 no line of 10 fits, yet the line is
// counted; empty text has none.
TEST(GuiFragmentedLabelTest, WrapsWordsWithTheirBlanksAndBreakTokens)
{
    GuiScene scene;
    const struct {
        const char* text;
        int32_t maxWidth, maxHeight, startLine;
        std::vector<std::string> printed;
        int32_t sumOfLines;
    } cases[] = {
        {"one two <br> three", 400, 500, 0, {"one two ", "three"}, 2},
        {"one two<br> three", 400, 500, 0, {"one two<br> three"}, 1}, // glued token is printed
        {"aa bb cc dd", 36, 500, 0, {"aa bb ", "cc dd"}, 2},
        {"aa bb cc dd", 36, 500, 1, {"cc dd"}, 2},
        {"a b c d e", 12, 500, 2, {"c ", "d ", "e"}, 5},
        {"aa bb", 36, 5, 0, {}, 1},
        {"", 36, 500, 0, {}, 0},
    };
    for (const auto& c : cases) {
        TGUIeFragmentedLabel label({.x = 10,
                                    .y = 20,
                                    .width = c.maxWidth,
                                    .height = c.maxHeight,
                                    .skin = 4,
                                    .text = c.text,
                                    .startLine = c.startLine});
        EXPECT_EQ(Lines(label), c.printed) << c.text;
        EXPECT_EQ(label.sumOfLines, c.sumOfLines) << c.text;
        EXPECT_EQ(label.printedLines, int32_t(c.printed.size())) << c.text;
    }
}

TEST(GuiFragmentedLabelTest, PlacesLinesAndMeasuresOneLineMore)
{
    GuiScene scene;
    TGUIeFragmentedLabel label({.x = 10, .y = 20, .width = 36, .height = 500, .skin = 4, .text = "aa bb cc dd ee"});
    ASSERT_EQ(label.container->Count(), 3);
    EXPECT_FLOAT_EQ(label.container->GetItem(0)->Y(), 20.0f);
    EXPECT_FLOAT_EQ(label.container->GetItem(1)->Y(), 25.0f); // line distance -5
    EXPECT_FLOAT_EQ(label.container->GetItem(2)->Y(), 30.0f);
    // Three lines that overlap by 5 take 30 - 10 = 20. Height reserves a fourth line, 40 - 15 =
    // 25, so the two measures are not interchangeable.
    EXPECT_EQ(label.textHeight(), 3 * 10 - 2 * 5 + 0);
    EXPECT_EQ(label.Height(), 4 * 10 + 3 * -5);
    // An over-long word takes its own line and widens the label beyond maxWidth.
    label.setText("abcdefghij ab");
    EXPECT_EQ(Lines(label), (std::vector<std::string>{"abcdefghij ", "ab"}));
    // Ten letters and the trailing blank make 11 * 6 = 66, above the 36 given.
    EXPECT_EQ(label.Width(), 66);
    label.setText("a");
    EXPECT_EQ(label.Width(), 66); // never shrinks
    // A height below one line prints nothing but still measures one line.
    TGUIeFragmentedLabel flat({.width = 36, .height = 9, .skin = 4, .text = "aa"});
    EXPECT_EQ(flat.printedLines, 0);
    EXPECT_EQ(flat.Height(), TestLineHeight);
}

TEST(GuiFragmentedLabelTest, CountsMoreThan255Lines)
{
    GuiScene scene;
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "ab ";
    TGUIeFragmentedLabel label({.width = 18, .height = 100000, .skin = 4, .text = text, .startLine = 280});
    EXPECT_EQ(label.sumOfLines, 300);
    EXPECT_EQ(label.printedLines, 20);
}

// The hint code is reached through two global pointers, to its handler and to its timer. SetUp
// points them at members of the fixture, so TearDown has to clear them before those members are
// destroyed.
class GuiHintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GUIHintOnTimer = &handler;
        timer.OnTimer = [this](platform::TWindowTimer& sender) { handler.OnTimer(sender); };
        GUIHintTimer = &timer;
        target = scene.Root->AddNew<TGUIeWindow>({.width = 100, .height = 100, .skin = 4});
        target->HintText = "hello world";
    }
    void TearDown() override
    {
        GUIHintOnTimer = nullptr;
        GUIHintTimer = nullptr;
    }
    // An image name is the prefix plus one digit counted from 1, so count has to stay below 10.
    // The root is given the prefix alone. Nine images make up the full background.
    void AddHintImages(int32_t count)
    {
        for (int32_t i = 1; i <= count; ++i)
            scene.AddImage("hint_0" + std::to_string(i), 12, 12, 12, 12, 1);
        scene.Root->SetHintBackgroundImage(&scene.Images, "hint_0");
    }

    GuiScene scene;
    TGUIHintOnTimer handler;
    // Runs on the scene's queue, so scene.Advance drives it at 500 ms a tick, and scene has to be
    // declared first.
    platform::TWindowTimer timer{500, true, scene.Queue};
    TGUIObject* target = nullptr;
};

TEST_F(GuiHintTest, BalloonAppearsOnTheTickAfterTheMouseRestsAndFollowsIt)
{
    AddHintImages(9);
    scene.Root->MouseMove(50, 50);
    scene.Advance(499);
    EXPECT_EQ(GUIHint, nullptr);
    scene.Advance(1);
    ASSERT_NE(GUIHint, nullptr);
    EXPECT_EQ(GUIHint->Z(), 70000);
    // The balloon sits 20 right of the mouse and 22 below it. The later move to 60, 55 gives 80,
    // 77 in the same way, without waiting for a tick.
    EXPECT_FLOAT_EQ(GUIHint->X(), 70.0f);
    EXPECT_FLOAT_EQ(GUIHint->Y(), 72.0f);
    // Eleven letters of 6 plus 30 make 96. The centre image starts 12 inside the balloon and is 24
    // narrower, which leaves 72.
    EXPECT_EQ(GUIHint->Width(), 11 * TestLetterWidth + 30);
    EXPECT_TRUE(GUIHint->Fframeless);
    ASSERT_EQ(GUIHint->container->Count(), 10); // nine images, then the text on top
    const TGUIObject* centre = GUIHint->container->GetItem(4);
    EXPECT_FLOAT_EQ(centre->X(), 82.0f);
    EXPECT_EQ(centre->Width(), GUIHint->Width() - 24);
    EXPECT_EQ(static_cast<const TGUIeImage*>(centre)->FRenderColor, 0xFFFFFFFFu);
    EXPECT_NE(dynamic_cast<TGUIeFragmentedLabel*>(GUIHint->container->GetItem(9)), nullptr);

    scene.Root->MouseMove(60, 55);
    EXPECT_FLOAT_EQ(GUIHint->X(), 80.0f);
    EXPECT_FLOAT_EQ(GUIHint->Y(), 77.0f);

    // Near the right and bottom edges the balloon is held inside, 22 pixels above the bottom.
    scene.Root->MouseMove(790, 595);
    target->SetWidth(800);
    target->SetHeight(600);
    scene.Advance(500);
    ASSERT_NE(GUIHint, nullptr);
    EXPECT_FLOAT_EQ(GUIHint->X() + GUIHint->Width(), 800.0f);
    EXPECT_FLOAT_EQ(GUIHint->Y() + GUIHint->Height(), 600.0f - 22.0f);

    // Leaving every hint removes the balloon at the next tick.
    scene.Root->MouseMove(900, 900);
    scene.Advance(500);
    EXPECT_EQ(GUIHint, nullptr);
    // Only the target is left: the balloon is itself a root element and has to leave the list when
    // it goes.
    EXPECT_EQ(scene.Root->Count(), 1);
}

TEST_F(GuiHintTest, BlankTextShowsNothingAndMissingImagesGiveAPlainWindow)
{
    AddHintImages(8);
    auto* blocker = scene.Root->AddNew<TGUIeWindow>({.width = 800, .height = 600, .skin = 10});
    // A blank is not the same as no text: it counts as a hint and covers the one behind, yet shows
    // nothing itself. An empty text is passed over.
    blocker->HintText = " ";
    scene.Root->MouseMove(50, 50);
    scene.Advance(500);
    EXPECT_EQ(GUIHint, nullptr);

    // A front element without text does not hide the text behind it.
    blocker->HintText.clear();
    scene.Advance(500);
    ASSERT_NE(GUIHint, nullptr);
    // With one image short, the balloon keeps its window frame and holds just the text.
    EXPECT_FALSE(GUIHint->Fframeless);
    EXPECT_EQ(GUIHint->container->Count(), 1);

    // No balloon while the left button is held.
    scene.Root->MouseButtonLeftPressed = true;
    scene.Advance(500);
    EXPECT_EQ(GUIHint, nullptr);
}

TEST_F(GuiHintTest, TheBalloonGoesWithTheMouseLeavingItsElementOrTheElementGoing)
{
    AddHintImages(9);
    auto* other = scene.Root->AddNew<TGUIeWindow>({.x = 300, .y = 300, .width = 100, .height = 100, .skin = 4});
    other->HintText = "another place";
    // Moves the mouse and lets one full timer interval pass, so a balloon is due if the point has
    // a hint.
    const auto shown = [this](int32_t x, int32_t y) {
        scene.Root->MouseMove(x, y);
        scene.Advance(500);
        return GUIHint != nullptr;
    };
    // Renders without advancing the scene's time, so a balloon that goes here is taken away by the
    // frame and not by a tick. The mouse does not move in those steps either.
    const auto frame = [this] { scene.Root->Render(nullptr, nullptr); };

    ASSERT_TRUE(shown(50, 50));
    scene.Root->MouseMove(200, 200);
    EXPECT_EQ(GUIHint, nullptr) << "off its element, before the next tick";
    ASSERT_TRUE(shown(50, 50));
    scene.Root->MouseMove(350, 350);
    EXPECT_EQ(GUIHint, nullptr) << "onto another element's hint, before the next tick";

    ASSERT_TRUE(shown(50, 50));
    target->SetObjectVisible(false);
    frame();
    EXPECT_EQ(GUIHint, nullptr) << "its element hidden";
    target->SetObjectVisible(true);

    ASSERT_TRUE(shown(350, 350));
    scene.Root->Remove(other);
    frame();
    EXPECT_EQ(GUIHint, nullptr) << "its element removed";
    EXPECT_EQ(scene.Root->Count(), 1);
}

TEST_F(GuiHintTest, AWindowInFrontThatTakesPressesHidesTheHintsBehindIt)
{
    AddHintImages(9);
    auto* window = scene.Root->AddNew<TGUIeWindow>({.x = 20, .y = 20, .width = 60, .height = 60, .skin = 4});
    window->SetZ(10);
    // Taking presses is what makes the window cover the hint behind it, so a handler that does
    // nothing is enough. Without one, a window with no text would let the hint through.
    window->FMouseDownEvent = [](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) {};
    scene.Root->MouseMove(50, 50);
    scene.Advance(500);
    EXPECT_EQ(GUIHint, nullptr) << "the window's empty spot shows nothing of what lies under it";

    auto* button = window->container->AddNew<TGUIeWindow>({.x = 40, .y = 40, .width = 20, .height = 20});
    button->HintText = "its button";
    // The mouse has not moved since the last step; the tick alone finds the new button, which
    // covers 40 to 60.
    scene.Advance(500);
    ASSERT_NE(GUIHint, nullptr);
    EXPECT_EQ(GUIHint->MessageLabel()->OutText(), "its button");

    // Inside the target, which reaches to 100, but past the window, which ends at 80.
    scene.Root->MouseMove(90, 90);
    scene.Advance(500);
    ASSERT_NE(GUIHint, nullptr) << "beside the window the element behind shows its hint";
    EXPECT_EQ(GUIHint->MessageLabel()->OutText(), "hello world");
}

} // namespace
} // namespace quorvane
