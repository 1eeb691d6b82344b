/*
 * Checks two small helpers: MemberClick, which turns an object and a member function into a mouse
 * click event, and GuiImage, which finds an image by name through the global GUIRoot. The window
 * classes log which handler ran and with what coordinates, so that a test can tell an override
 * from its base.
 */
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"

#include "gui/GuiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane {
namespace {

using fixtures::GuiScene;

struct tClick {
    const char* by;
    int32_t x, y;
};

class TBaseWindow {
public:
    virtual ~TBaseWindow() = default;
    virtual void Close(TGUIObject*, int32_t X, int32_t Y, TMouseButton, TShiftState)
    {
        clicks.push_back({"base", X, Y});
    }
    std::vector<tClick> clicks;
};

class TOwnWindow : public TBaseWindow {
public:
    void Close(TGUIObject*, int32_t X, int32_t Y, TMouseButton, TShiftState) override
    {
        clicks.push_back({"own", X, Y});
    }
    void Accept(TGUIObject*, int32_t X, int32_t Y, TMouseButton, TShiftState) { clicks.push_back({"accept", X, Y}); }
};

// A handler named through the base runs the window's own override, with the click's place.
TEST(MemberClickTest, RunsTheObjectsHandlerWithTheClick)
{
    TOwnWindow window;
    // The event acts on the window itself, not on a copy, since the clicks are read back from it;
    // the window must outlive the event.
    const TMouseClickEvent close = MemberClick(window, &TBaseWindow::Close);
    const TMouseClickEvent accept = MemberClick(window, &TOwnWindow::Accept);
    close(nullptr, 3, 4, platform::mbLeft, {});
    accept(nullptr, 5, 6, platform::mbLeft, {});
    ASSERT_EQ(window.clicks.size(), 2u);
    EXPECT_STREQ(window.clicks[0].by, "own");
    EXPECT_EQ(window.clicks[0].x, 3);
    EXPECT_EQ(window.clicks[0].y, 4);
    EXPECT_STREQ(window.clicks[1].by, "accept");
    EXPECT_EQ(window.clicks[1].x, 5);
}

TEST(GuiImageTest, NoneWithoutARootOrItsListOrTheName)
{
    GuiScene scene;
    TGfxImage* button = scene.AddImage("button", 8, 8, 8, 8, 1);
    // The image exists, but the root hasn't been given the list that holds it.
    EXPECT_EQ(GuiImage("button"), nullptr);
    scene.Root->SetHintBackgroundImage(&scene.Images, "hint");
    EXPECT_EQ(GuiImage("button"), button);
    EXPECT_EQ(GuiImage("missing"), nullptr);
    GUIRoot = nullptr;
    EXPECT_EQ(GuiImage("button"), nullptr);
    GUIRoot = scene.Root.get();
}

} // namespace
} // namespace quorvane
