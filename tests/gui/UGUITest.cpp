/*
 * Drives the root of an element tree by direct calls to its mouse, key and frame entry points,
 * then checks which handlers ran and what the root still refers to. A press picks one element,
 * which is then the drag object, the active element and, if flagged, the repeating one until the
 * release. That state carries over from call to call, so the steps release a press before they
 * start an unrelated one. The timer cases move time with the scene's Advance, and drawing is read
 * back as the list of quads that Frame returns.
 */
#include "gui/UGUI.h"

#include "gui/UGUIeHint.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeWindow.h"
#include "gui/GuiFixture.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::GuiScene;
using fixtures::HandlerLog;

class GuiRootTest : public ::testing::Test {
protected:
    // Coordinates are absolute, also for a box added to another box's container: a child given
    // 500, 500 inside a parent at 10, 10 is hit at 510, 510. Both handlers log the box's name, so
    // the log tells which element won and in what order.
    TGUIObject* AddBox(TGUIObjectList& List, float X, float Y, int32_t W, int32_t H, const std::string& Name)
    {
        auto* box = List.AddNew<TGUIeWindow>({.x = X, .y = Y, .width = W, .height = H, .skin = 4});
        box->FMouseDownEvent = log.Click(Name + " down");
        box->FMouseUpEvent = log.Click(Name + " up");
        return box;
    }

    GuiScene scene;
    // Bound to the scene's root, so scene has to stay declared above it: members are initialised
    // in declaration order.
    TGUI& root = *scene.Root;
    HandlerLog log;
};

// Candidates are met in the order parent, first, outside, second, and the last one that contains
// the point wins. The boxes first (10 to 60) and second (30 to 80) overlap at 40, 40, so order
// alone decides there.
TEST_F(GuiRootTest, PressGoesToTheLastCandidateInPreOrderWhateverItsDepth)
{
    TGUIObject* parent = AddBox(root, 0, 0, 200, 200, "parent");
    TGUIObject* first = AddBox(*parent->container, 10, 10, 50, 50, "first");
    AddBox(*parent->container, 30, 30, 50, 50, "second");
    // A child far outside its parent still beats it, and depth inside a subtree does not count.
    AddBox(*first->container, 500, 500, 20, 20, "outside");
    first->SetZ(5000);

    const struct {
        int32_t x, y;
        const char* winner;
    } cases[] = {
        {5, 5, "parent"},     // only the parent lies there
        {15, 15, "first"},    // child beats parent
        {40, 40, "second"},   // later sibling beats the earlier one of higher depth
        {510, 510, "outside"} // nothing of the parent lies there
    };
    for (const auto& c : cases) {
        // The release at the end of the previous round may log an entry of its own, which would
        // spoil the count of exactly one.
        log.Calls.clear();
        EXPECT_TRUE(root.MouseDown(c.x, c.y, platform::mbLeft, 0));
        ASSERT_EQ(log.Calls.size(), 1u) << c.winner;
        EXPECT_EQ(log.Calls[0], std::string(c.winner) + " down");
        EXPECT_TRUE(root.Clicked);
        root.MouseUp(c.x, c.y, platform::mbLeft, 0);
        EXPECT_EQ(root.DragObject(), nullptr);
    }
    log.Calls.clear();
    EXPECT_FALSE(root.MouseDown(700, 100, platform::mbLeft, 0));
    EXPECT_TRUE(log.Calls.empty());
}

// The names give the order of creation: back is added first but gets the higher depth. Depth
// counts only once a frame has reordered the list. One pass is enough to sort two elements; a
// longer list may need more.
TEST_F(GuiRootTest, FrontMostRootElementWinsAfterTheDepthPass)
{
    TGUIObject* back = AddBox(root, 0, 0, 100, 100, "back");
    TGUIObject* front = AddBox(root, 0, 0, 100, 100, "front");
    back->SetZ(200);
    front->SetZ(100);
    root.MouseDown(50, 50, platform::mbLeft, 0);
    EXPECT_EQ(log.Calls.back(), "front down"); // list order before any frame
    // Ends the press before the frame, so that the second press is picked afresh.
    root.MouseUp(50, 50, platform::mbLeft, 0);
    scene.Frame(); // one bubble pass brings the lower one to the start
    EXPECT_EQ(root.GetItem(0), front);
    root.MouseDown(50, 50, platform::mbLeft, 0);
    EXPECT_EQ(log.Calls.back(), "back down");
}

// The point 15, 15 lies in all three boxes, so the parent's state alone decides who wins. Hiding
// or disabling the parent takes its child out of the press as well, though the child's own flags
// are not touched.
TEST_F(GuiRootTest, HiddenAndDisabledSubtreesTakeNoPress)
{
    TGUIObject* parent = AddBox(root, 0, 0, 100, 100, "parent");
    TGUIObject* child = AddBox(*parent->container, 10, 10, 20, 20, "child");
    AddBox(root, 0, 0, 300, 300, "under");
    root.Exchange(0, 1); // "under" first, so the parent's subtree would win

    parent->SetObjectVisible(false);
    root.MouseDown(15, 15, platform::mbLeft, 0);
    EXPECT_EQ(log.Calls.back(), "under down");
    root.MouseUp(15, 15, platform::mbLeft, 0);

    parent->SetObjectVisible(true);
    parent->SetObjectEnabled(false);
    root.MouseDown(15, 15, platform::mbLeft, 0);
    EXPECT_EQ(log.Calls.back(), "under down");
    // The release walk still reaches the enabled child of a disabled parent; as it lies in a
    // later root element it replaces the pressed one, and only the pressed one may run.
    EXPECT_EQ(root.GetItem(1)->MouseUp(15, 15), child);
    // The press belongs to under but the release walk ends at child, so neither up handler runs
    // and the log still ends with the press.
    EXPECT_FALSE(root.MouseUp(15, 15, platform::mbLeft, 0));
    EXPECT_EQ(log.Calls.back(), "under down");
}

// A release needs the same element under the mouse as the press. Let go over b, a gets no up call
// because the point is elsewhere, and b gets none because it was not pressed.
TEST_F(GuiRootTest, ReleaseRunsOnlyOnTheElementThatTookThePress)
{
    TGUIObject* a = AddBox(root, 0, 0, 50, 50, "a");
    AddBox(root, 100, 0, 50, 50, "b");
    // Set by hand so that the release has a drag to end, even though no up handler runs.
    a->SetDragging(true);
    root.MouseDown(10, 10, platform::mbLeft, 0);
    EXPECT_FALSE(root.MouseUp(110, 10, platform::mbLeft, 0));
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"a down"}));
    EXPECT_FALSE(a->Dragging()); // every release walk ends drags
    EXPECT_FALSE(root.Clicked);

    root.MouseDown(10, 10, platform::mbLeft, 0);
    EXPECT_TRUE(root.MouseUp(12, 12, platform::mbLeft, 0));
    EXPECT_EQ(log.Calls.back(), "a up");
}

// The log counts calls of the down handler: 1 for the press itself, 2 at 500 ms, still 2 at 599, 3
// at 600 and 4 at 700.
TEST_F(GuiRootTest, HeldPressRepeatsAfter500MsThenEvery100MsAtThePressPoint)
{
    TGUIObject* button = AddBox(root, 0, 0, 50, 50, "spin");
    button->TimerTriggerEnabled = true;
    TGUIObject* plain = AddBox(root, 100, 0, 50, 50, "plain");

    root.MouseButtonLeftPressed = true;
    root.MouseDown(10, 10, platform::mbLeft, 0);
    root.MouseMove(300, 300); // moving away does not stop the repeat
    scene.Advance(499);
    EXPECT_EQ(log.Calls.size(), 1u);
    scene.Advance(1);
    EXPECT_EQ(log.Calls.size(), 2u);
    scene.Advance(99);
    EXPECT_EQ(log.Calls.size(), 2u);
    scene.Advance(1);
    scene.Advance(100);
    EXPECT_EQ(log.Calls.size(), 4u);
    // Released off the button, so no up entry is added and the count stays at 4.
    root.MouseUp(300, 300, platform::mbLeft, 0);
    scene.Advance(1000);
    EXPECT_EQ(log.Calls.size(), 4u);
    // The interval is back at the long first delay; left at 100, the next press would start
    // repeating too soon.
    EXPECT_EQ(root.MousePress.Timer->Interval(), 500u);

    // An element without the flag is not repeated.
    log.Calls.clear();
    root.MouseDown(110, 10, platform::mbLeft, 0);
    scene.Advance(1000);
    EXPECT_EQ(log.Calls.size(), 1u);
    root.MouseUp(110, 10, platform::mbLeft, 0);
    (void)plain;
}

// A handler may remove the element it runs on, or that element's parent. The root must then drop
// the pointers it kept, because the calls made after each removal would reach a freed element
// through any that survived.
TEST_F(GuiRootTest, WindowFreedFromItsOwnHandlersLeavesNoDanglingReference)
{
    // Freed from its press handler while it would repeat, be active and be hovered.
    auto* window = root.AddNew<TGUIeWindow>({.width = 100, .height = 100, .skin = 4});
    auto* button = window->container->AddNew<TGUIeWindow>({.x = 10, .y = 10, .width = 20, .height = 20, .skin = 4});
    button->TimerTriggerEnabled = true;
    int leaves = 0;
    button->FMouseOnLeaveEvent = [&](TGUIObject*, int32_t, int32_t) { ++leaves; };
    button->FKeyPressAllEvent = [&](TGUIObject*, uint16_t, TShiftState) { ADD_FAILURE() << "key on freed element"; };
    // Hovering comes first, so that the button is also the hovered element when the press removes
    // it.
    root.MouseMove(15, 15);
    ASSERT_EQ(root.MouseOnObject(), button);
    button->FMouseDownEvent = [&](TGUIObject* sender, int32_t, int32_t, TMouseButton, TShiftState) {
        // Removes the window, and with it the button whose handler is running.
        root.Remove(sender->Parent);
        EXPECT_EQ(sender->Dragging(), false); // the element itself is still readable here
    };
    root.MouseButtonLeftPressed = true;
    // The press still counts as taken, although its element is gone from the tree when the call
    // returns.
    EXPECT_TRUE(root.MouseDown(15, 15, platform::mbLeft, 0));
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(root.DragObject(), nullptr);
    EXPECT_EQ(root.MousePress.GUIObject, nullptr);
    EXPECT_EQ(root.activeObject, nullptr);
    EXPECT_EQ(root.MouseOnObject(), nullptr);
    // One call for each way back to the button: the active element for the key, the repeat timer,
    // the hovered element for the move and the drag object for the release. The leave handler has
    // to stay silent too, as its owner no longer exists.
    root.KeyDown(65, 0);
    scene.Advance(1000);
    root.MouseMove(20, 20);
    root.MouseUp(15, 15, platform::mbLeft, 0);
    EXPECT_EQ(leaves, 0);

    // Freed from its release handler.
    auto* dialog = root.AddNew<TGUIeWindow>({.width = 100, .height = 100, .skin = 4});
    dialog->FMouseDownEvent = log.Click("dialog down");
    dialog->FMouseUpEvent = [&](TGUIObject* sender, int32_t, int32_t, TMouseButton, TShiftState) {
        root.Remove(sender);
    };
    scene.Click(50, 50);
    EXPECT_EQ(root.Count(), 0);

    // Cleared from a list while it is the drag object.
    auto* panel = root.AddNew<TGUIeWindow>({.width = 100, .height = 100, .skin = 4});
    panel->FMouseDownEvent = log.Click("panel down");
    root.MouseDown(50, 50, platform::mbLeft, 0);
    // Clear has to reset the drag object just as Remove does; the move and the release after it
    // run with nothing pressed.
    root.Clear();
    EXPECT_EQ(root.DragObject(), nullptr);
    root.MouseMove(10, 10);
    root.MouseUp(50, 50, platform::mbLeft, 0);
}

// With nothing under the mouse, the first visible root element still becomes the hovered one and
// gets its enter event. The flag movedOnGUI tells this fallback from a real hit, so a non-null
// MouseOnObject is no proof that the mouse is over an element.
TEST_F(GuiRootTest, HoverTakesTheFirstVisibleRootElementWhenNothingIsUnderTheMouse)
{
    auto* a = root.AddNew<TGUIeWindow>({.width = 10, .height = 10, .skin = 4});
    auto* b = root.AddNew<TGUIeWindow>({.x = 100, .y = 100, .width = 10, .height = 10, .skin = 4});
    std::vector<std::string> events;
    a->FMouseOnEnterEvent = [&](TGUIObject*, int32_t, int32_t) { events.push_back("enter a"); };
    // The leave handler receives the newly hovered element as sender, not the one being left; the
    // comparison with b records that.
    a->FMouseOnLeaveEvent = [&](TGUIObject* sender, int32_t, int32_t) {
        events.push_back(sender == b ? "leave a for b" : "leave a");
    };
    b->FMouseOnEnterEvent = [&](TGUIObject*, int32_t, int32_t) { events.push_back("enter b"); };
    root.MouseMove(500, 500);
    EXPECT_EQ(root.MouseOnObject(), a);
    EXPECT_FALSE(root.movedOnGUI);
    root.MouseMove(105, 105);
    EXPECT_TRUE(root.movedOnGUI);
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "leave a for b", "enter b"}));

    // A plain held press freezes hovering.
    b->FMouseDownEvent = log.Click("b down");
    root.MouseButtonLeftPressed = true;
    root.MouseDown(105, 105, platform::mbLeft, 0);
    // This point lies on a, yet b stays hovered while the button is held.
    root.MouseMove(5, 5);
    EXPECT_EQ(root.MouseOnObject(), b);
}

// The child lands one above the window's 100, the label at 92, below both. Raising the window to
// 200 shifts the whole subtree by 100, to 201 and 192, so the distances are kept.
TEST_F(GuiRootTest, AddedElementsGoAboveTheSubtreeAndLabelsBelowIt)
{
    auto* window = root.AddNew<TGUIeWindow>({.width = 10, .height = 10, .skin = 4});
    window->SetZ(100);
    auto* child = window->container->AddNew<TGUIeWindow>({.width = 10, .height = 10, .skin = 4});
    EXPECT_EQ(child->Z(), 101);
    auto* label = window->container->AddNew<TGUIeLabel>({.skin = 4, .text = "x"});
    EXPECT_EQ(label->Z(), 92);
    // Position and depth writers carry the subtree along.
    window->SetX(50);
    window->SetZ(200);
    EXPECT_FLOAT_EQ(child->X(), 50.0f);
    EXPECT_EQ(child->Z(), 201);
    EXPECT_EQ(label->Z(), 192);
}

// The first step gives 240 + 10 = 250. One more would pass 255, so the value goes to 255 at once,
// the direction turns and one of the two counts is used up.
TEST(GuiFlashTest, FlashClampsOneStepEarlyAndCountsDown)
{
    GuiScene scene;
    TGUIObject element;
    element.FlashValue = 240;
    element.FlashDir = 10;
    element.FlashCounter = 2;
    element.SetFlash(true);
    element.AdvanceFlash();
    EXPECT_FLOAT_EQ(element.FlashValue, 255.0f); // 250, then clamped on the same step
    EXPECT_FLOAT_EQ(element.FlashDir, -10.0f);
    EXPECT_EQ(element.FlashCounter, 1);
    // The bound of 100 keeps the test from hanging if the flash does not end.
    for (int i = 0; i < 100 && element.Flash(); ++i)
        element.AdvanceFlash();
    EXPECT_FALSE(element.Flash());
    EXPECT_EQ(element.FlashCounter, 0);
    EXPECT_GE(element.FlashValue, 100.0f);
}

// Two records are kept apart. KeyPressList holds the codes of the keys now down, as text and
// without duplicates, so a repeated KeyDown of 65 leaves one entry. GetKeyPress hands out the
// typed character once and then reports false.
TEST_F(GuiRootTest, KeysGoToTheActiveElementWhileThePressLasts)
{
    auto* field = AddBox(root, 0, 0, 50, 50, "field");
    std::vector<uint16_t> keys;
    field->FKeyPressEvent = [&](TGUIObject*, uint16_t key) { keys.push_back(key); };
    bool deactivated = false;
    field->FDeactivateEvent = [&](TGUIObject*) { deactivated = true; };
    root.MouseDown(10, 10, platform::mbLeft, 0);
    EXPECT_EQ(root.activeObject, field);
    root.KeyPress('a');
    root.KeyDown(65, 0);
    root.KeyDown(65, 0);
    EXPECT_EQ(root.KeyPressList, (std::vector<std::string>{"65"}));
    root.KeyUp(65, 0);
    EXPECT_TRUE(root.KeyPressList.empty());
    uint16_t key = 0;
    EXPECT_TRUE(root.GetKeyPress(key));
    EXPECT_EQ(key, 'a');
    EXPECT_FALSE(root.GetKeyPress(key));
    // A second press with no release in between deactivates the field; the release after it leaves
    // no active element.
    root.MouseDown(10, 10, platform::mbLeft, 0);
    EXPECT_TRUE(deactivated);
    root.MouseUp(10, 10, platform::mbLeft, 0);
    EXPECT_EQ(root.activeObject, nullptr);
    // Only the KeyPress call reaches this handler; the two KeyDown calls add nothing.
    EXPECT_EQ(keys, (std::vector<uint16_t>{'a'}));
}

TEST_F(GuiRootTest, EveryVisibleElementDrawsInItsOwnPassIntoTheTarget)
{
    auto* window = root.AddNew<TGUIeWindow>({.x = 10, .y = 10, .width = 100, .height = 50, .skin = 4});
    auto* hidden = window->container->AddNew<TGUIeWindow>({.x = 20, .y = 20, .width = 10, .height = 10, .skin = 4});
    // Visible by its own flag but below a hidden parent, so it must not draw either.
    hidden->container->AddNew<TGUIeWindow>({.x = 20, .y = 20, .width = 10, .height = 10, .skin = 4});
    hidden->SetObjectVisible(false);
    const auto& quads = scene.Frame();
    // The visible window: a fill and a four-sided frame; nothing of the hidden subtree.
    ASSERT_EQ(quads.size(), 5u);
    for (const auto& quad : quads)
        EXPECT_EQ(quad.Target, scene.Target());
    EXPECT_EQ(quads[0].Colors[0], 0xF5333333u);
    // Points 0 and 2 are opposite corners, so their x values are 10 and 10 + 100.
    EXPECT_FLOAT_EQ(quads[0].Points[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[2].x, 110.0f);
}

// A container without frame and fill draws nothing itself, which must not cut off its children or
// its fade. With FadeSpeed 300 the fade-out ends within the single frame, and the child is still
// drawn in that frame.
TEST_F(GuiRootTest, ABareContainerHasItsChildrenDrawnAndItsFadeRun)
{
    auto* bare = root.AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
    bare->container->AddNew<TGUIeWindow>({.x = 10, .y = 10, .width = 100, .height = 50, .skin = 4});
    bare->FadeSpeed = 300;
    bare->SetFade(ftFadeOut);
    const auto& quads = scene.Frame();
    // The child's fill and frame, nothing of the container itself.
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FLOAT_EQ(quads[0].Points[0].x, 10.0f);
    // A screen that waits for the end of its fade sees it end.
    EXPECT_EQ(bare->Fade(), ftNotVisible);
}

} // namespace
} // namespace quorvane
