/*
 * Checks the mission HUD and its message log: the saved record layout, the three visible lines,
 * scrolling, minimising, presses on lines, saving and loading, and the HUD's lifetime against its
 * GUI root. Messages are kept oldest first in the global LogMessages, and RefreshData turns the
 * newest of them, from the scroll position on, into line windows. Making a HUD empties that list
 * and replaces the HUD before it, so tests that load messages or look at a window do so after the
 * last CreateGUIMission. The HUD is made hidden and needs ShowAll before it can take presses.
 */
#include "game/WindowFixture.h"

#include "core/rtl/DateUtils.h"
#include "core/rtl/Streams.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameClock.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "simulation/GameView.h"
#include "simulation/ULogMessages.h"
#include "simulation/ULoadSave.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

class GUIpMission : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        screen->AddImage("gui_panel_Log", 675, 160, 675, 160, 1);
        screen->AddImage("button_min_max_16x16", 16, 16, 16, 16, 8);
        screen->AddImage("scrollbar_bg_vertical_26x200", 26, 200, 26, 200, 1);
        screen->AddImage("scrollbar_buttons_26x26", 26, 26, 26, 26, 8);
        screen->AddImage("scrollbar_pos_26x10", 26, 10, 26, 10, 4);
        screen->AddImage("log_info_32x32", 32, 32, 32, 32, 1);
        GameState.gameDate = EncodeDateTime(2014, 3, 1, 10, 30, 0, 0);
        CreateGUIMission();
    }
    void TearDown() override
    {
        // The HUD's windows live in the root, so they go before the world is torn down. Some tests
        // have already released the HUD, so this call must also cope with none being there.
        ReleaseGUIMission();
        WindowWorld::TearDown();
    }

    // Asks the current HUD each time, since CreateGUIMission replaces the log window and a kept
    // reference would go stale.
    TGUIpMissionLogMessages& Log() { return *GUIMission->LogWindow(); }

    // Numbers carry on from the current list size: after Add(6), Add(1) adds "message 7".
    void Add(int n)
    {
        for (int i = 0; i < n; ++i)
            AddLogMessage(lmtInfo, "message " + std::to_string(LogMessages.size() + 1), otNone, -1);
    }

    // The texts of the lines shown, top first: each line's fragmented label holds one text label.
    std::vector<std::string> Shown()
    {
        GUIMission->RefreshData();
        std::vector<std::string> texts;
        TGUIObjectList& lines = *Log().messageWindow->container;
        for (int32_t i = 0; i < lines.Count(); ++i) {
            TGUIObjectList& parts = *lines.GetItem(i)->container;
            // The cast picks out the message text and passes over the line's other parts, its
            // date, time and icon.
            for (int32_t j = 0; j < parts.Count(); ++j)
                if (auto* text = dynamic_cast<TGUIeFragmentedLabel*>(parts.GetItem(j)))
                    texts.push_back(text->OutText());
        }
        return texts;
    }

    // A press on the line at index (0 the top one) as the root routes it.
    void PressLine(int32_t line)
    {
        GUIMission->RefreshData();
        // A HUD still hidden from its making would let the press through to what lies beneath.
        GUIMission->ShowAll();
        TGUIObject* window = Log().messageWindow->container->GetItem(line);
        Press(int32_t(window->X()) + 5, int32_t(window->Y()) + 5);
        Release(int32_t(window->X()) + 5, int32_t(window->Y()) + 5);
    }
};

// Pins the byte layout that saved games rely on. The time takes bytes 0 to 7 and the type byte 8.
// Each text is a length byte and 255 bytes of room, so the image name fills 9 to 264 and the
// pattern index follows at 265. The message starts at 269 and ends at 524, with the object type at
// 525 and its ID from 526.
TEST_F(GUIpMission, LogMessageHasItsFieldsAtTheirOffsets)
{
    tLogMessage m;
    m.dateTime = 41699.5;
    m.logMessageType = lmtError;
    m.logImgName = "log_info_32x32";
    m.logImagePattIdx = 7;
    m.logMessageStr = "Harvest ready";
    m.assignedObjectType = otBuilding;
    m.assignedObjectID = 12;
    TMemoryStream s;
    WriteRecord(s, m);
    ASSERT_EQ(s.Size(), kLogMessageSize);
    EXPECT_EQ(fixtures::DoubleAt(s, 0), 41699.5);
    EXPECT_EQ(s.Memory()[8], lmtError);
    // The length byte: "log_info_32x32" has 14 characters, which follow from byte 10.
    EXPECT_EQ(s.Memory()[9], 14);
    EXPECT_EQ(std::memcmp(s.Memory() + 10, "log_info_32x32", 14), 0);
    EXPECT_EQ(fixtures::Int32At(s, 265), 7);
    EXPECT_EQ(s.Memory()[269], 13);
    EXPECT_EQ(s.Memory()[525], otBuilding);
    EXPECT_EQ(fixtures::Int32At(s, 526), 12);
    s.SetPosition(0);
    const tLogMessage back = ReadRecord<tLogMessage>(s);
    EXPECT_EQ(back.logMessageStr.Str(), "Harvest ready");
    EXPECT_EQ(back.assignedObjectID, 12);
}

TEST_F(GUIpMission, IsMadeHiddenWithAnEmptyLogAtTheBottomCentre)
{
    // A leftover entry, so that the empty list below proves that making a HUD clears the log.
    LogMessages.push_back({});
    CreateGUIMission();
    EXPECT_TRUE(LogMessages.empty());
    EXPECT_FALSE(GUIMission->baseGUI->ObjectVisible());
    EXPECT_EQ(GUIMission->baseGUI->Z(), kHUDBaseZ);
    EXPECT_GT(Log().Z(), kHUDBaseZ);
    EXPECT_NE(GUIMission->MissionGUIWindow[kHUDControlSlot], nullptr);
    EXPECT_NE(GUIMission->MissionGUIWindow[kHUDMenuSlot], nullptr);
    EXPECT_EQ(Log().X(), 212.0f);
    EXPECT_EQ(Log().Y(), 588.0f);
    EXPECT_EQ(Log().ID, 2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Log().ScrollBar->MaxValue(), 0);
    GUIMission->ShowAll();
    EXPECT_TRUE(GUIMission->baseGUI->ObjectVisible());
}

TEST_F(GUIpMission, ShowsTheNewestThreeFromTheScrollPosition)
{
    GameState.gameDate = EncodeDateTime(2014, 3, 2, 7, 5, 9, 0);
    Add(5);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message 5", "message 4", "message 3"}));
    // The position counts how many of the newest messages are skipped: with five messages, 2
    // passes over 5 and 4 and puts message 3 on top.
    Log().ScrollBar->SetPosition(2);
    EXPECT_EQ(Log().logMessagesPosition, 2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message 3", "message 2", "message 1"}));

    // The top line: 580 x 44 from (X + 60, Y + 10), the time, the icon and the text inside it.
    TGUIObject* top = Log().messageWindow->container->GetItem(0);
    EXPECT_EQ(top->X(), Log().X() + 60);
    EXPECT_EQ(top->Y(), Log().Y() + 10);
    EXPECT_EQ(top->Width(), 580);
    EXPECT_EQ(top->Height(), 44);
    EXPECT_EQ(top->ID, 2);
    // The date over the time, about the line's centre.
    auto* date = dynamic_cast<TGUIeLabel*>(top->container->GetItem(0));
    auto* time = dynamic_cast<TGUIeLabel*>(top->container->GetItem(1));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(date->OutText(), FormatDateTime("d/m/yyyy", GameState.gameDate, FormatHourMinuteSecond));
    EXPECT_EQ(time->OutText(), "7:05:09");
    // The line starts 10 below the log's top and is 44 high, so its middle is 22 further, plus one
    // pixel. With the log at 588 the time stands at 621 and the date 16 higher, at 605.
    EXPECT_EQ(date->Y(), Log().Y() + 11 + 22 - 16);
    EXPECT_EQ(time->Y(), Log().Y() + 11 + 22);
    auto* icon = dynamic_cast<TGUIeImage*>(top->container->GetItem(2));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Image(), Image("log_info_32x32"));
}

TEST_F(GUIpMission, ANewMessageScrollsBackToTheNewest)
{
    Add(6);
    Log().ScrollBar->SetPosition(3);
    ASSERT_EQ(Shown().front(), "message 3");
    Add(1);
    EXPECT_EQ(Log().logMessagesPosition, 0);
    EXPECT_EQ(Log().ScrollBar->Position(), 0);
    // The scroll range is the number of messages, not the number less the three that are visible.
    EXPECT_EQ(Log().ScrollBar->MaxValue(), 7);
    EXPECT_EQ(Shown().front(), "message 7");
}

TEST_F(GUIpMission, TextsKeepTheirTypeColourAndAreCutAt255)
{
    AddLogMessage(lmtWarning, std::string(300, 'x'), otNone, -1);
    AddLogMessage(lmtError, "bad", otNone, -1);
    // The record's length is a single byte, so 255 characters is the most it can hold. The cut is
    // made when the message is added, not when it is saved.
    EXPECT_EQ(LogMessages[0].logMessageStr.Str().size(), 255u);
    GUIMission->RefreshData();
    std::vector<int> skins;
    TGUIObjectList& lines = *Log().messageWindow->container;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        TGUIObjectList& parts = *lines.GetItem(i)->container;
        // The text label is the last part of its line.
        skins.push_back(dynamic_cast<TGUIeFragmentedLabel*>(parts.GetItem(parts.Count() - 1))->skinNum);
    }
    // Lines run newest first, so 3 belongs to the error and 7 to the warning added before it.
    EXPECT_EQ(skins, (std::vector<int>{3, 7}));
}

TEST_F(GUIpMission, MinimisedItLeavesOnlyTheRestoreButtonAtTheBottomEdge)
{
    TGUIeButton* restore = Log().logWindowRestoreButton;
    ASSERT_NE(restore, nullptr);
    // The button is a child of the root itself, not of the HUD's base, so hiding the base would
    // not hide it. HideAll and ShowAll have to handle it on their own.
    EXPECT_EQ(screen->Root->IndexOf(restore) >= 0, true);
    Log().MouseUpMinimize(nullptr, 0, 0, platform::mbLeft, 0);
    EXPECT_TRUE(Log().minimized);
    EXPECT_FALSE(Log().ObjectVisible());
    EXPECT_TRUE(restore->ObjectVisible());
    EXPECT_EQ(restore->X(), 859.0f);
    EXPECT_EQ(restore->Y(), 752.0f);
    // The HUD hidden for the menu takes the button with it, and brings it back.
    GUIMission->HideAll();
    EXPECT_FALSE(restore->ObjectVisible());
    GUIMission->ShowAll();
    EXPECT_TRUE(restore->ObjectVisible());

    // Six pixels inside the restore button, which stands at (859, 752).
    Press(865, 758);
    Release(865, 758);
    EXPECT_FALSE(Log().minimized);
    EXPECT_TRUE(Log().ObjectVisible());
    EXPECT_FALSE(restore->ObjectVisible());
    EXPECT_EQ(Log().X(), 212.0f);
}

TEST_F(GUIpMission, ANewHUDReplacesTheOldOneWithItsRestoreButton)
{
    const int32_t before = screen->Root->Count();
    // Minimised first, so that the restore button is showing when its HUD is replaced. An old
    // button left behind would raise the root's count.
    Log().MouseUpMinimize(nullptr, 0, 0, platform::mbLeft, 0);
    for (int i = 0; i < 3; ++i)
        CreateGUIMission();
    EXPECT_EQ(screen->Root->Count(), before);
    int bases = 0;
    int restoreButtons = 0;
    for (int32_t i = 0; i < screen->Root->Count(); ++i) {
        TGUIObject* item = screen->Root->GetItem(i);
        bases += item == GUIMission->baseGUI;
        restoreButtons += dynamic_cast<TGUIeButton*>(item) != nullptr;
    }
    EXPECT_EQ(bases, 1);
    EXPECT_EQ(restoreButtons, 1);
    // The minimised state does not carry over to the new HUD.
    EXPECT_FALSE(Log().logWindowRestoreButton->ObjectVisible());
}

TEST_F(GUIpMission, ALineCentresTheViewOnItsTerritoryOrBuilding)
{
    TTerritory& field = Field(20, 22, 3, 3);
    AddLogMessage(lmtInfo, "field", otTerritory, field.properties.ID);
    // Compares the view with the one the cell's own centring gives, which avoids fixed pixel
    // positions. It moves the view itself, so the camera is set anew before the next press.
    const auto centredOn = [](int32_t x, int32_t y) {
        TGround* cell = GroundAt(x, y);
        const int32_t scrollX = MapScrollX, scrollY = MapScrollY;
        cell->SetScreenCenteredThisObject();
        const bool same = scrollX == MapScrollX && scrollY == MapScrollY;
        return same;
    };
    SetCameraPosition(0, 0);
    PressLine(0);
    EXPECT_TRUE(centredOn(20, 22));

    TBuilding* silo = PlaceAt("SILO", 12, 6);
    ASSERT_NE(silo, nullptr);
    AddLogMessage(lmtInfo, "silo", otBuilding, silo->buildingProperties.ID);
    SetCameraPosition(0, 0);
    PressLine(0);
    EXPECT_TRUE(centredOn(silo->baseProperties.mapPos.X, silo->baseProperties.mapPos.Y));
}

TEST_F(GUIpMission, ALineAboutNothingOrAGoneTerritoryLeavesTheView)
{
    AddLogMessage(lmtInfo, "gone", otTerritory, 99);
    AddLogMessage(lmtInfo, "nothing", otNone, -1);
    for (int32_t line : {0, 1}) {
        SetCameraPosition(40, 60);
        PressLine(line);
        EXPECT_EQ(MapScrollX, 40);
        EXPECT_EQ(MapScrollY, 60);
    }
}

TEST_F(GUIpMission, APressOnTheLogNeverReachesTheMap)
{
    GUIMission->ShowAll();
    Add(1);
    GUIMission->RefreshData();
    // The panel and a line take the press for themselves.
    EXPECT_TRUE(screen->Root->MouseDown(230, 600, platform::mbLeft, 0));
    screen->Root->MouseUp(230, 600, platform::mbLeft, 0);
    EXPECT_TRUE(screen->Root->MouseDown(300, 610, platform::mbLeft, 0));
    screen->Root->MouseUp(300, 610, platform::mbLeft, 0);
    GUIMission->HideAll();
    // The same point is no longer taken once the HUD is hidden, so the press is free for the map.
    EXPECT_FALSE(screen->Root->MouseDown(300, 610, platform::mbLeft, 0));
}

TEST_F(GUIpMission, TheHUDMakesTheBarAndTheColumnUnderItsLog)
{
    CreateGUIMission();
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    ASSERT_NE(dynamic_cast<TGUIpMissionControl*>(bar), nullptr);
    ASSERT_NE(dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]), nullptr);
    EXPECT_EQ(GUIMission->baseGUI->container->IndexOf(bar), 0);
    EXPECT_EQ(GUIMission->baseGUI->container->IndexOf(GUIMission->MissionGUIWindow[kHUDLogSlot]), 2);
    EXPECT_GT(bar->Z(), kHUDBaseZ);
    // The flag asks for one refresh, and RefreshData clears it once that is done.
    GUIMission->doGUIRefresh = true;
    GUIMission->RefreshData();
    EXPECT_FALSE(GUIMission->doGUIRefresh);
}

TEST_F(GUIpMission, AHundredSavedMessagesComeBackInOrderAndCanAllBeReached)
{
    Add(100);
    TMemoryStream s;
    SaveLogMessages(s);
    // A section is a four-byte count followed by the records, each of the same size.
    ASSERT_EQ(s.Size(), 4 + 100 * kLogMessageSize);
    // The new HUD empties the list, so whatever is found after the load came from the stream.
    CreateGUIMission();
    s.SetPosition(0);
    EXPECT_EQ(LoadLogMessages(s), 100);
    ASSERT_EQ(LogMessages.size(), 100u);
    for (size_t i = 0; i < LogMessages.size(); ++i)
        ASSERT_EQ(LogMessages[i].logMessageStr.Str(), "message " + std::to_string(i + 1));
    EXPECT_EQ(Log().ScrollBar->MaxValue(), 100);
    EXPECT_EQ(Log().ScrollBar->Position(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message 100", "message 99", "message 98"}));
    // Position 97 skips messages 100 down to 4, which leaves the three oldest in view.
    Log().ScrollBar->SetPosition(97);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message 3", "message 2", "message 1"}));
}

TEST_F(GUIpMission, AHostileSectionFailsWholeOrMapsUnknownTypes)
{
    // A negative count and one far beyond the ten bytes that follow must both throw, and leave the
    // log empty rather than partly filled.
    for (const std::int32_t count : {-1, std::numeric_limits<std::int32_t>::max()}) {
        TMemoryStream s;
        s.WriteInt32(count);
        s.WriteBuffer(std::vector<std::uint8_t>(10, 0).data(), 10);
        s.SetPosition(0);
        EXPECT_THROW(LoadLogMessages(s), EStreamError) << count;
        EXPECT_TRUE(LogMessages.empty());
    }
    tLogMessage m;
    m.assignedObjectID = 4;
    TMemoryStream s;
    WriteLogMessageSection(s, {m});
    std::vector<std::uint8_t> bytes(s.Memory(), s.Memory() + s.Size());
    // Offsets within the section are the record's own plus four for the count. Both type bytes get
    // the value 9, which the load must turn into lmtInfo and otNone while still keeping the
    // message.
    bytes[4 + 8] = 9;
    bytes[4 + 525] = 9;
    TMemoryStream hostile(bytes);
    EXPECT_EQ(LoadLogMessages(hostile), 1);
    ASSERT_EQ(LogMessages.size(), 1u);
    EXPECT_EQ(LogMessages[0].logMessageType, lmtInfo);
    EXPECT_EQ(LogMessages[0].assignedObjectType, otNone);
    EXPECT_NO_THROW(Shown());
}

TEST_F(GUIpMission, TheSaveSectionFillsTheLogWithOrWithoutAHUD)
{
    InstallScreensView();
    CreateGUIMission();
    AddLogMessage(lmtWarning, "through the view", otNone, -1);
    ASSERT_EQ(LogMessages.size(), 1u);
    TMemoryStream s;
    SaveLogMessages(s);
    for (const bool withHUD : {true, false}) {
        CreateGUIMission();
        if (!withHUD)
            ReleaseGUIMission();
        // Saving leaves the stream at its end, and so does each load, so every pass winds it back.
        s.SetPosition(0);
        EXPECT_EQ(LoadLogMessages(s), 1);
        ASSERT_EQ(LogMessages.size(), 1u);
        EXPECT_EQ(LogMessages[0].logMessageStr.Str(), "through the view");
        EXPECT_EQ(LogMessages[0].logMessageType, lmtWarning);
    }
    SetGameView(nullptr);
}

// A root that goes before its HUD takes the HUD's windows with it; the HUD freed afterwards
// leaves alone the root made since, even one made where the old one stood.
TEST_F(GUIpMission, AHUDWhoseRootWentFirstLeavesTheNextRootAtItsAddressAlone)
{
    // The HUD from SetUp hangs on the screen's own root and has to go before the global root is
    // changed.
    ReleaseGUIMission();
    const auto makeRoot = [this](void* place) {
        // Builds the root in storage the caller supplies, so that two roots can stand at the same
        // address one after the other. Such an object is never deleted, and its destructor is
        // called by hand.
        return new (place) TGUI(&screen->Fonts, 0, screen->Graphics.canvas.get(), screen->Queue);
    };
    alignas(TGUI) std::byte place[sizeof(TGUI)];
    TGUI* first = makeRoot(place);
    GUIRoot = first;
    CreateGUIMission();
    EXPECT_NE(GUIMission->LogWindow(), nullptr);
    // Read while the first root is alive, since it can't be asked after its destructor has run.
    const std::uint64_t firstSerial = first->Serial();
    first->~TGUI();

    TGUI* second = makeRoot(place);
    GUIRoot = second;
    // A window that belongs only to the second root. It must be the one child left after the old
    // HUD is released.
    const TGUIeWindow* kept = second->AddNew<TGUIeWindow>({});
    EXPECT_NE(second->Serial(), firstSerial) << "the same address, another root";
    // The HUD was made under the first root, and the address alone would match the second. The
    // serial number is what tells them apart.
    ReleaseGUIMission();
    EXPECT_EQ(second->Count(), 1);
    EXPECT_EQ(second->IndexOf(kept), 0);
    second->~TGUI();
    // The global must point back to the screen's root before TearDown, because the storage on the
    // stack ends with this test.
    GUIRoot = screen->Root.get();
}

} // namespace
} // namespace quorvane::fixtures
