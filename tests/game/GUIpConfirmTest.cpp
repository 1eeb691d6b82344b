/*
 * Checks the confirmation window from layout to closing, using real presses on its buttons as well
 * as direct calls of the shared No handler. A test builds the window, sets its arguments, and then
 * hands over the action through SetYesButtonClick, which either waits for Yes or runs the action
 * at once. Actions close the window through the No handler, so Yes and No end on the same path.
 * The window and its blocker sit on the screen's root, whose element count shows whether anything
 * was left behind.
 */
#include "game/WindowFixture.h"

#include "core/rtl/DateUtils.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/UGUIpConfirm.h"
#include "shell/MainLoop.h"
#include "simulation/UMissionData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

class GUIpConfirm : public WindowWorld {
protected:
    // A confirmation as the screens make one: skin 8, icon and buttons of the pack's images.
    TGUIpConfirm* Confirm(int32_t patternNo = 4)
    {
        auto* confirm =
            screen->Root->AddNew<TGUIpConfirm>(uint8_t{8}, nullptr, 1, Image("gui_64x64"), Image("gui_buttons_48x32"),
                                               0, patternNo, "[GUI header confirmation]", "[A QUESTION]", false);
        // The No handler works on this global, and does nothing while it is null, so it must be
        // set before a button is clicked.
        GUIConfirm = confirm;
        confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
        return confirm;
    }
    // The action as the screens write one: it reads its arguments from Sender and closes the
    // confirmation through the No handler.
    TMouseClickEvent Action()
    {
        // The lambda captures the fixture and records each call in actions, so tests can see both
        // how often it ran and what it was given.
        return [this](TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift) {
            // The entry is built before the No handler is called, since closing the confirmation
            // can free Sender. The last word tells whether the window itself or one of its buttons
            // was the sender.
            actions.push_back(std::to_string(Sender->ID) + " " + std::to_string(Sender->ID2) + " " + Sender->IDStr +
                              (dynamic_cast<TGUIpConfirm*>(Sender) ? " window" : " button"));
            quorvane::GUIMouseEvents->GUImbConfirmNoClick(Sender, X, Y, Button, Shift);
        };
    }
    // Presses 5 pixels inside the element's top left corner, lets holdMs pass on the screen, then
    // releases at the same point.
    void ClickOn(const TGUIObject* element, double holdMs = 0)
    {
        const auto x = int32_t(element->X()) + 5;
        const auto y = int32_t(element->Y()) + 5;
        Press(x, y);
        screen->Advance(holdMs);
        Release(x, y);
    }

    std::vector<std::string> actions;
};

TEST_F(GUIpConfirm, SitsInTheMiddleOverABlockerWithItsButtonsAlongTheBottom)
{
    // The panel's centre is at 300 + 500 / 2 = 550. Two buttons 48 wide at 476 and 576 have their
    // middles at 500 and 600, evenly around it, and a single one at 526 has its middle exactly
    // there.
    for (const auto& [patternNo, xs] : {std::pair{4, std::vector<float>{476, 576}}, {-1, std::vector<float>{526}}}) {
        TGUIpConfirm* confirm = Confirm(patternNo);
        EXPECT_EQ(confirm->X(), 300.0f);
        EXPECT_EQ(confirm->Y(), 314.0f);
        EXPECT_EQ(confirm->Width(), 500);
        EXPECT_EQ(confirm->Height(), 140);
        EXPECT_EQ(confirm->Z(), kConfirmZ);
        const TGUIeWindow* block = confirm->ClickBlock();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->Z(), kConfirmBlockZ);
        EXPECT_EQ(block->skinNum, 10);
        EXPECT_EQ(block->Width(), kScreenWidth);
        EXPECT_EQ(block->Height(), kScreenHeight);
        for (size_t i = 0; i < xs.size(); ++i) {
            ASSERT_NE(confirm->buttons[i], nullptr);
            EXPECT_EQ(confirm->buttons[i]->X(), xs[i]);
            EXPECT_EQ(confirm->buttons[i]->Y(), 415.0f);
            EXPECT_EQ(confirm->buttons[i]->Width(), 48);
        }
        EXPECT_EQ(confirm->buttons[1] != nullptr, patternNo != -1);
        // Removing the window from the root is enough: the blocker and the global pointer have to
        // go without any handler being called.
        screen->Root->Remove(confirm);
        EXPECT_EQ(screen->Root->Count(), 0) << "the blocker goes with the window";
        EXPECT_EQ(GUIConfirm, nullptr);
    }
}

TEST_F(GUIpConfirm, AThreeLineTextIsCentredInThePanelBesideTheIcon)
{
    TGUIpConfirm* confirm = Confirm();
    confirm->SetOutText("[FIRST LINE] <br> [SECOND LINE] <br> [THIRD LINE]");
    const TGUIeFragmentedLabel* label = confirm->messageLabel;
    EXPECT_EQ(label->sumOfLines, 3);
    EXPECT_EQ(label->X(), 300.0f + 64 + 40);
    // The text is centred on the panel's height and then raised by 16. A text 60 high would start
    // at 314 + 40 - 16 = 338. The left edge is the panel's 300 plus the 64 of the icon and a gap
    // of 40.
    EXPECT_EQ(label->Y(), 314.0f + std::lrint((140 - label->textHeight()) / 2.0) - 16);
    EXPECT_GE(label->Y(), confirm->Y() + 10) << "clear of the panel's top";
    EXPECT_LE(label->Y() + label->textHeight(), confirm->buttons[0]->Y()) << "above the buttons";
}

TEST_F(GUIpConfirm, YesRunsTheActionWithTheWindowsArgumentsAndNothingIsLeft)
{
    TGUIpConfirm* confirm = Confirm();
    // The arguments are set before SetYesButtonClick because that call may run the action at once.
    confirm->ID = 3;
    confirm->ID2 = 1500;
    confirm->IDStr = "[PLANT WHEAT]";
    confirm->SetYesButtonClick(Action());
    EXPECT_TRUE(actions.empty()) << "confirmations on: it waits";
    // The press is held for 600 ms, and the action must still run just once. Its sender is the
    // button, yet it carries the window's ID, ID2 and IDStr.
    ClickOn(confirm->buttons[0], 600);
    EXPECT_EQ(actions, (std::vector<std::string>{"3 1500 [PLANT WHEAT] button"}));
    EXPECT_EQ(GUIConfirm, nullptr);
    EXPECT_EQ(screen->Root->Count(), 0);
}

TEST_F(GUIpConfirm, NoClosesItAndARoadForgetsItsCells)
{
    // With mcRoad both stored cells must become -1, -1, -1, while with mcBuildings they must not,
    // so the final comparison is expected to equal road.
    for (const bool road : {false, true}) {
        PlayerCommand.itemType = road ? mcRoad : mcBuildings;
        PlayerCommand.fromPos = {1, 2, 0};
        PlayerCommand.toPos = {5, 2, 0};
        TGUIpConfirm* confirm = Confirm();
        confirm->SetYesButtonClick(Action());
        ClickOn(confirm->buttons[1], 600);
        EXPECT_TRUE(actions.empty());
        EXPECT_EQ(GUIConfirm, nullptr);
        EXPECT_EQ(screen->Root->Count(), 0);
        const tMapCoordinate unset{-1, -1, -1};
        EXPECT_EQ(PlayerCommand.fromPos == unset && PlayerCommand.toPos == unset, road);
    }
}

TEST_F(GUIpConfirm, NoAlsoClosesTheMenusMessageBoxButNothingWithoutAConfirmation)
{
    auto* box = screen->Root->AddNew<TGUIeMessageBox>({.skin = 8,
                                                       .iconPattern = 1,
                                                       .iconImage = Image("gui_64x64"),
                                                       .buttonImage = Image("gui_buttons_48x32"),
                                                       .patternButtonDown = 4,
                                                       .text = "[QUIT?]",
                                                       .backgroundImageIdx = 1});
    GUIMenuMessageBox = box;
    // No confirmation is open here, so the handler must leave the message box alone, even though
    // the sender is one of the box's own buttons.
    quorvane::GUIMouseEvents->GUImbConfirmNoClick(box->buttons[1], 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GUIMenuMessageBox, box);
    // The box alone puts two elements on the root, and both have to survive the call.
    EXPECT_EQ(screen->Root->Count(), 2);

    TGUIpConfirm* confirm = Confirm();
    // With a confirmation open, the same handler closes it and the message box together, which
    // leaves the root empty.
    ClickOn(confirm->buttons[1]);
    EXPECT_EQ(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(screen->Root->Count(), 0);
}

TEST_F(GUIpConfirm, WithConfirmationsOffTheActionRunsAtOnceUnlessForced)
{
    GameSettings.confirmWindows = false;
    TGUIpConfirm* confirm = Confirm();
    confirm->ID = 2;
    confirm->ID2 = 40;
    confirm->IDStr = "[ROAD]";
    // Outside any event of the root: the action frees the window at once.
    confirm->SetYesButtonClick(Action());
    // The sender is the window this time, as no button was pressed. The confirm pointer must not
    // be used from here on.
    EXPECT_EQ(actions, (std::vector<std::string>{"2 40 [ROAD] window"}));
    EXPECT_EQ(GUIConfirm, nullptr);
    EXPECT_EQ(screen->Root->Count(), 0);

    TGUIpConfirm* forced = Confirm();
    // forceShow has to be set before SetYesButtonClick, which is where it is decided whether the
    // action runs at once.
    forced->forceShow = true;
    forced->SetYesButtonClick(Action());
    EXPECT_EQ(actions.size(), 1u);
    ClickOn(forced->buttons[0]);
    EXPECT_EQ(actions.size(), 2u);
    EXPECT_EQ(screen->Root->Count(), 0);
}

TEST_F(GUIpConfirm, WhileOpenTheGameStandsAndAPressBesideItReachesNothing)
{
    GameState.gameSpeed = 1;
    GameState.gameDate = EncodeDateTime(2014, 3, 1, 10, 0, 0, 0);
    int pressed = 0;
    // Lies under the point 15, 15 that is pressed below, so it would count a press that got
    // through the blocker.
    auto* below = screen->Root->AddNew<TGUIeButton>({.x = 10, .y = 10, .image = Image("gui_buttons_48x32")});
    below->FMouseDownEvent = [&pressed](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) { ++pressed; };

    TGUIpConfirm* confirm = Confirm();
    const TDateTime before = GameState.gameDate;
    // The tick leaves the date alone because a confirmation is open, not because the clock was
    // stopped: clockRunning stays true.
    ProcessGameTick();
    EXPECT_EQ(GameState.gameDate, before);
    EXPECT_TRUE(GameState.clockRunning) << "the clock flag is left as it is";
    EXPECT_TRUE(screen->Root->MouseDown(15, 15, platform::mbLeft, 0)) << "the blocker takes it";
    Release(15, 15);
    EXPECT_EQ(pressed, 0);

    ClickOn(confirm->buttons[1]);
    ProcessGameTick();
    EXPECT_GT(GameState.gameDate, before);
    // The same point now reaches the button, which proves that the earlier count of 0 was the
    // blocker's doing and not a missed position.
    screen->Click(15, 15);
    EXPECT_EQ(pressed, 1);
}

} // namespace
} // namespace quorvane::fixtures
