/*
 * Checks window dragging, button presses, and clicks on alert and star icons against a small game
 * world. Dragging and the held alert icon go through Press, MouseMove and Release on the screen
 * root, while the other tests call the click handlers directly with a chosen sender. Results are
 * read from shared globals such as the camera position, the star total and the window slots. A
 * test therefore sets these to a known value before acting, and puts back or clears those that
 * would disturb a later step.
 */
#include "game/WindowFixture.h"

#include "core/UGameVariables.h"
#include "gui/UGUIeCheckBox.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/AcquiredStars.h"
#include "simulation/UAlerts.h"
#include "simulation/UBuildings.h"
#include "simulation/UMissionData.h"

#include <gtest/gtest.h>

#include <utility>

namespace quorvane::fixtures {
namespace {

// Inside this namespace the fixture's name hides the global handler object of the same name, so
// that object has to be written quorvane::GUIMouseEvents.
class GUIMouseEvents : public WindowWorld {
protected:
    // The camera as the view centred on the cell would leave it.
    static std::pair<int32_t, int32_t> CentredOn(int32_t x, int32_t y)
    {
        // The camera is put back afterwards, so working out an expected position does not itself
        // move the view under test.
        const auto saved = std::pair{MapScrollX, MapScrollY};
        GroundAt(x, y)->SetScreenCenteredThisObject();
        const auto centred = std::pair{MapScrollX, MapScrollY};
        SetCameraPosition(float(saved.first), float(saved.second));
        return centred;
    }
    // For an alert icon ID holds the kind of alert and ID2 the territory or building it belongs
    // to. The icon hangs directly on the root, not in the alert window.
    TGUIeImage* Icon(int32_t kind, int32_t id)
    {
        auto* icon = screen->Root->AddNew<TGUIeImage>({.x = 500, .y = 500});
        icon->ID = kind;
        icon->ID2 = id;
        return icon;
    }
    // Calls the handler without a hit test, so the icon's place does not matter and null can be
    // passed too.
    void Click(TGUIObject* icon) { quorvane::AlertImageClick(icon, 0, 0, platform::mbLeft, 0); }
};

TEST_F(GUIMouseEvents, ADraggedWindowStaysHalfOnTheScreenAndBelowTheTop)
{
    TPanelWindow* bank = Open(mwBank); // 500 x 300 at (160, 140)
    // By how far the mouse is dragged, and where the window ends.
    const std::pair<std::pair<int32_t, int32_t>, std::pair<float, float>> drags[] = {
        {{3000, 0}, {850.0f, 140.0f}}, // 1100 - 500 / 2
        {{-3000, 0}, {0.0f, 140.0f}},
        {{0, -3000}, {0.0f, 0.0f}},
        {{0, 3000}, {0.0f, 736.0f}}, // 768 - 32
    };
    // The drags build on one another, so the grab point is taken from where the window now stands.
    // After the first it is at 850, so the second presses at (860, 145) and is stopped at 0.
    for (const auto& [by, at] : drags) {
        const int32_t x = int32_t(bank->X()) + 10;
        const int32_t y = int32_t(bank->Y()) + 5;
        Press(x, y);
        screen->Root->MouseMove(x + by.first, y + by.second);
        Release(x + by.first, y + by.second);
        EXPECT_EQ(bank->X(), at.first) << by.first << "," << by.second;
        EXPECT_EQ(bank->Y(), at.second) << by.first << "," << by.second;
        EXPECT_FALSE(bank->Dragging()) << "the release ends the drag";
    }
}

TEST_F(GUIMouseEvents, OnlyTheTopThirtyPixelsDrag)
{
    // The window's top is at 140, so the presses fall at 140, 170 and 171: offset 30 still drags
    // and 31 does not. A drag from 200 to 260 moves the left edge from 160 to 220.
    for (const auto& [below, drags] : {std::pair{0, true}, {30, true}, {31, false}}) {
        TPanelWindow* bank = Open(mwBank);
        Press(200, 140 + below);
        EXPECT_EQ(bank->Dragging(), drags) << below;
        screen->Root->MouseMove(260, 240 + below);
        EXPECT_EQ(bank->X(), drags ? 220.0f : 160.0f) << below;
        Release(260, 240 + below);
        screen->Root->Remove(bank);
        // Without this the slot would still point to the window just removed when the next round
        // opens the bank.
        MissionWindows = {};
    }
}

TEST_F(GUIMouseEvents, TheWindowFollowsTheDragOfItsBand)
{
    Open(mwMarket, "Market");
    Press(170, 145);
    screen->Root->MouseMove(180, 155);
    Release(180, 155);
    // The window is looked up through its slot again. It began at (160, 140) and the mouse moved
    // by 10 each way.
    ASSERT_NE(MissionWindows[mwMarket], nullptr);
    EXPECT_EQ(MissionWindows[mwMarket]->X(), 170.0f);
    EXPECT_EQ(MissionWindows[mwMarket]->Y(), 150.0f);
}

TEST_F(GUIMouseEvents, ButtonHandlersActOnlyOnEnabledButtons)
{
    TGfxImage* image = Image("gui_buttons_48x32");
    auto* button = screen->Root->AddNew<TGUIeButton>({.image = image});
    auto* disabled = screen->Root->AddNew<TGUIeButton>({.image = image, .patternNormal = 4, .enabled = false});
    auto* box = screen->Root->AddNew<TGUIeCheckBox>({.image = image});
    auto* window = screen->Root->AddNew<TGUIeWindow>({.width = 10, .height = 10, .skin = 2});
    // The handlers are member functions, so each is passed as a member pointer and called on the
    // one global object.
    const auto run = [](TMouseEventsClick handler, TGUIObject* sender) {
        (quorvane::GUIMouseEvents->*handler)(sender, 0, 0, platform::mbLeft, 0);
    };

    run(&TGUIMouseEvents::ButtonDown, button);
    EXPECT_EQ(button->Pattern(), 2);
    EXPECT_FALSE(button->Pressed()) << "the press look stays until the next hover change";
    EXPECT_EQ(clickSounds, 1);
    run(&TGUIMouseEvents::ButtonDown, box);
    EXPECT_TRUE(box->Checked());
    run(&TGUIMouseEvents::ButtonDown, box);
    EXPECT_FALSE(box->Checked());

    run(&TGUIMouseEvents::ButtonReleaseEvent, button);
    EXPECT_EQ(button->Pattern(), 0);
    run(&TGUIMouseEvents::ButtonClickWithSound, button);
    run(&TGUIMouseEvents::ButtonClickWithSound, button);
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(clickSounds, 2) << "a pressed button is not pressed again";
    // ButtonClick needs an unpressed button to show that it presses; the sound count staying at 2
    // shows that it does so silently.
    button->SetPressed(false);
    run(&TGUIMouseEvents::ButtonClick, button);
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(clickSounds, 2);
    run(&TGUIMouseEvents::ButtonRelease, button);
    EXPECT_EQ(button->Pattern(), 2);

    // A disabled button, a window that is no button and null must all pass through the five
    // handlers without effect.
    for (const TMouseEventsClick handler :
         {&TGUIMouseEvents::ButtonDown, &TGUIMouseEvents::ButtonClickWithSound, &TGUIMouseEvents::ButtonClick,
          &TGUIMouseEvents::ButtonRelease, &TGUIMouseEvents::ButtonReleaseEvent}) {
        run(handler, disabled);
        run(handler, window);
        run(handler, nullptr);
    }
    // The disabled look is the normal pattern plus 3, here 4 + 3.
    EXPECT_EQ(disabled->Pattern(), 7);
    EXPECT_FALSE(disabled->Pressed());
    EXPECT_EQ(clickSounds, 2);
}

TEST_F(GUIMouseEvents, ATerritorysAlertCentresTheViewOnItsMiddleCell)
{
    const int32_t id = Field(10, 20, 5, 4).properties.ID;
    // The middle is the corner plus half the size in whole numbers: 10 + 5 / 2 = 12 and 20 + 4 / 2
    // = 22.
    const auto middle = CentredOn(12, 22);
    // Neighbouring cells must give other camera positions, or a view centred one cell off would
    // pass unnoticed.
    ASSERT_NE(middle, CentredOn(12, 21));
    ASSERT_NE(middle, CentredOn(11, 22));
    // 256 + 8 has 8 in its low byte and centres just as 8 does.
    for (const int32_t kind : {0, 1, 2, 3, 8, 256 + 8}) {
        SetCameraPosition(0, 0);
        Click(Icon(kind, id));
        EXPECT_EQ(std::pair(MapScrollX, MapScrollY), middle) << kind;
    }
    for (const int32_t kind : {4, 9, -1}) {
        // The reset keeps the position left by an earlier click from deciding the result.
        SetCameraPosition(0, 0);
        Click(Icon(kind, id));
        EXPECT_EQ(std::pair(MapScrollX, MapScrollY), std::pair(0, 0)) << kind;
    }
    SetCameraPosition(0, 0);
    Click(Icon(0, id + 1));
    Click(nullptr);
    EXPECT_EQ(std::pair(MapScrollX, MapScrollY), std::pair(0, 0)) << "a deleted territory does nothing";
}

TEST_F(GUIMouseEvents, ABuildingsAlertsCentreOnTheBuildingFencesIncluded)
{
    TBuilding* pen = PlaceAt("PEN", 20, 20);
    ASSERT_NE(pen, nullptr);
    const int32_t id = pen->buildingProperties.ID;
    SetCameraPosition(0, 0);
    pen->SetScreenCenteredThisObject();
    const auto centred = std::pair(MapScrollX, MapScrollY);
    // If the pen's centred view were (0, 0), a click that did nothing would look like a success.
    ASSERT_NE(centred, std::pair(0, 0));
    for (const int32_t kind : {5, 6, 7}) {
        SetCameraPosition(0, 0);
        Click(Icon(kind, id));
        EXPECT_EQ(std::pair(MapScrollX, MapScrollY), centred) << kind;
    }
    SetCameraPosition(0, 0);
    // First a fitting kind with an unknown building, then a known building with a kind that does
    // not centre.
    Click(Icon(5, id + 1));
    Click(Icon(4, id));
    EXPECT_EQ(std::pair(MapScrollX, MapScrollY), std::pair(0, 0)) << "a deleted building does nothing";
}

TEST_F(GUIMouseEvents, AnIconFreedByItsOwnCentringIsForgotten)
{
    // The centring rebuilds the screen's alert icons; the button is then held past the repeat.
    const int32_t id = Field(10, 20, 5, 4).properties.ID;
    auto* alerts = screen->Root->AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
    // AddAlertIcon puts its icon into ScreenWindow, so an own window stands in for it until the
    // end of the test.
    TGUIeWindow* savedAlerts = std::exchange(ScreenWindow, alerts);
    SetCameraPosition(0, 0);
    AddAlertIcon(500, 500, altTerrHarvestable, id);
    auto* icon = alerts->container->GetItem(0);
    // At 26 x 26 from (500, 500) the icon covers the press at (510, 510).
    icon->SetWidth(26);
    icon->SetHeight(26);
    Press(510, 510);
    // The icon is gone while the button is still down, so the time, key and release that follow
    // must not reach for it.
    EXPECT_EQ(alerts->container->Count(), 0);
    screen->Advance(600);
    screen->Root->KeyDown(13, 0);
    Release(510, 510);
    EXPECT_EQ(std::pair(MapScrollX, MapScrollY), CentredOn(12, 22));
    ScreenWindow = savedAlerts;
}

TEST_F(GUIMouseEvents, AStarIconBooksTheCollectedStarsOnce)
{
    TTerritory& field = Field(0, 0, 4, 4);
    field.properties.SetCollectedStars(3);
    GameState.stars = 10;
    auto* star = screen->Root->AddNew<TGUIeImage>({});
    // A star names its owner's kind in IDStr and the owner in ID, unlike an alert icon.
    star->IDStr = "TERRITORY";
    star->ID = field.properties.ID;
    const auto click = [star] { AcquiredStarImageClick(star, 0, 0, platform::mbLeft, 0); };
    click();
    EXPECT_EQ(GameState.stars, 13);
    EXPECT_EQ(field.properties.CollectedStars(), 0);
    // The first click emptied the field's stars, so the second has nothing to add to 13.
    click();
    EXPECT_EQ(GameState.stars, 13);

    star->ID = field.properties.ID + 1;
    field.properties.SetCollectedStars(2);
    click();
    // With the right ID back, only the lower-case kind is wrong, which shows that the match
    // depends on case.
    star->ID = field.properties.ID;
    star->IDStr = "territory";
    click();
    EXPECT_EQ(GameState.stars, 13) << "a deleted territory and an unknown kind book nothing";
}

TEST_F(GUIMouseEvents, ABuildingsStarTakesItsStars)
{
    TBuilding* silo = PlaceAt("SILO", 10, 10);
    ASSERT_NE(silo, nullptr);
    ASSERT_NE(silo->animatedStar, nullptr);
    silo->buildingProperties.SetCollectedStars(3);
    GameState.stars = 10;
    TGUIObject* star = silo->animatedStar;
    // Goes through the handler attached to the silo's own star, so the test also covers that
    // connection.
    const auto press = [star] { star->FMouseDownEvent(star, 0, 0, platform::mbLeft, 0); };
    press();
    press();
    EXPECT_EQ(GameState.stars, 13);
    EXPECT_EQ(silo->buildingProperties.CollectedStars(), 0);
    EXPECT_FALSE(silo->acquiredStars->ObjectVisible());

    auto* other = screen->Root->AddNew<TGUIeImage>({});
    other->IDStr = "BUILDING";
    other->ID = silo->buildingProperties.ID + 1;
    // Fresh stars on the silo would raise the total to 15 if the wrong ID were still matched to
    // it.
    silo->buildingProperties.SetCollectedStars(2);
    AcquiredStarImageClick(other, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GameState.stars, 13) << "a deleted building books nothing";
}

} // namespace
} // namespace quorvane::fixtures
