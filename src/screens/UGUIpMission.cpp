/*
 * Builds the mission HUD as one frameless base window in the GUI root, holding the control bar,
 * the menu items and the message log, and keeps it placed, refreshed and shown or hidden as a
 * unit. The log draws a few lines out of the shared LogMessages list, picked by a scroll position
 * that counts back from the newest message. A new message or a click on the minimise button only
 * raises a refresh flag, which the HUD's RefreshData reads later, while scrolling redraws the
 * lines at once. The log's restore button stands in the root beside the base window, so placing,
 * showing, hiding and destroying the HUD each handle it separately. CreateGUIMission replaces the
 * HUD and leaves it hidden until ShowAll.
 */
#include "screens/UGUIpMission.h"

#include "core/GfxImages.h"
#include "core/UTranslate.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/VerticalScrollBar.h"
#include "simulation/UBuildings.h"
#include "simulation/UGround.h"
#include "simulation/UTerritory.h"

namespace quorvane {

namespace {

// Owns the HUD; the global GUIMission is a plain pointer to the same object, so the two are set
// and cleared together in CreateGUIMission and ReleaseGUIMission.
std::unique_ptr<TGUIpMission> OwnedGUIMission;

constexpr std::int32_t kLogWidth = 675;
// With the gap of 180 below, the log of height 160 ends 20 above the bottom of the screen, which
// leaves room for the restore button.
constexpr std::int32_t kLogHeight = 160;
// From the bottom of the screen to the log's top.
constexpr std::int32_t kLogBottomGap = 180;
constexpr std::int32_t kControlBarWidth = 1090;
// The minimise button in the log, and the restore button at the screen's bottom edge.
constexpr std::int32_t kMinimiseX = 647;
constexpr std::int32_t kMinimiseY = 10;
constexpr std::int32_t kRestoreBottomGap = 16;
constexpr std::int32_t kLineLeft = 60;
constexpr std::int32_t kLineTop = 11;
constexpr std::int32_t kLineWidth = 580;
constexpr std::int32_t kTimeX = 64;
constexpr std::int32_t kIconX = 146;
constexpr std::int32_t kTextX = 196;
// The text runs from 196 to 646, one short of the minimise button at 647; widening it would put
// text under the button.
constexpr std::int32_t kTextWidth = 450;
constexpr std::int32_t kTextHeight = 66;
constexpr std::int32_t kTextLineDistance = -7;
constexpr std::int32_t kScrollBarX = 20;
constexpr std::int32_t kScrollBarY = 8;
constexpr std::int32_t kScrollBarHeight = 136;

// Without a translator the key itself is shown, brackets included.
std::string Translated(const std::string& key)
{
    return Translate ? Translate->GetTR(key) : key;
}

std::int32_t ScreenWidth()
{
    return GUIRoot ? GUIRoot->ScreenWidth : 0;
}
std::int32_t ScreenHeight()
{
    return GUIRoot ? GUIRoot->ScreenHeight : 0;
}
// Centres the log: a screen 1275 wide gives (1275 - 675) / 2 = 300. The constructor and
// RefreshScreenPos both place the log and its restore button from here, so they agree after a
// change of screen size.
float LogLeft()
{
    return static_cast<float>(Round((ScreenWidth() - kLogWidth) / 2.0));
}
float LogTop()
{
    return static_cast<float>(ScreenHeight() - kLogBottomGap);
}

// Types other than warning and error fall to skin 8, the one the date and time labels use.
std::uint8_t SkinOfType(tLogMessageType type)
{
    switch (type) {
    case lmtWarning: return 7;
    case lmtError: return 3;
    default: return 8;
    }
}

std::string LogDate(TDateTime dateTime)
{
    return FormatDateTime(FormatHourMinuteSecond.ShortDateFormat, dateTime, FormatHourMinuteSecond);
}
std::string LogTime(TDateTime dateTime)
{
    return FormatDateTime(FormatHourMinuteSecond.LongTimeFormat, dateTime, FormatHourMinuteSecond);
}

} // namespace

// Works without a GUI root too: the log is then laid out for a screen of size 0 and has no restore
// button, which is why later uses of that button test it first.
TGUIpMissionLogMessages::TGUIpMissionLogMessages()
    : TGUIpMissionWindow({.x = LogLeft(),
                          .y = LogTop(),
                          .width = kLogWidth,
                          .height = kLogHeight,
                          .frameless = true,
                          .noBackground = true})
{
    ID = static_cast<std::int32_t>(kHUDLogSlot);
    // The restore button goes into the root because it has to show while the log is hidden. It is
    // made here and not in CreateGUI, which clears the container and may run again.
    if (GUIRoot) {
        logWindowRestoreButton =
            GUIRoot->AddNew<TGUIeButton>({.x = X() + kMinimiseX,
                                          .y = static_cast<float>(ScreenHeight() - kRestoreBottomGap),
                                          .image = GuiImage("button_min_max_16x16"),
                                          .patternNormal = 4,
                                          .hint = Translated("[RESTORE LOG WINDOW]")});
        logWindowRestoreButton->ClickSound = 1;
        logWindowRestoreButton->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
        logWindowRestoreButton->FMouseUpEvent = MemberClick(*this, &TGUIpMissionLogMessages::MouseUpMinimize);
        // The log starts open, so its counterpart starts hidden; MouseUpMinimize swaps the two.
        logWindowRestoreButton->SetObjectVisible(false);
    }
    CreateGUI();
}

void TGUIpMissionLogMessages::CreateGUI()
{
    doGUIRefresh = false;
    // Clearing destroys the old scroll bar and message window, so both pointers are reset before
    // anything can use them.
    container->Clear();
    ScrollBar = nullptr;
    messageWindow = nullptr;

    auto* panel = container->AddNew<TGUIeImage>({.x = X(), .y = Y(), .image = GuiImage("gui_panel_Log")});
    // Presses on the panel end here and never reach the map.
    panel->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    panel->FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);

    auto* minimise = container->AddNew<TGUIeButton>({.x = X() + kMinimiseX,
                                                     .y = Y() + kMinimiseY,
                                                     .image = GuiImage("button_min_max_16x16"),
                                                     .hint = Translated("[MINIMIZE LOG WINDOW]")});
    minimise->ClickSound = 1;
    minimise->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    minimise->FMouseUpEvent = MemberClick(*this, &TGUIpMissionLogMessages::MouseUpMinimize);

    logMessageNumOfLinesVisible = 3;
    ScrollBar = AddVerticalScrollBar(*container, {.x = static_cast<float>(Round(X()) + kScrollBarX),
                                                  .y = static_cast<float>(Round(Y()) + kScrollBarY),
                                                  .height = kScrollBarHeight,
                                                  .upOffsetY = 8});
    const auto count = static_cast<std::int32_t>(LogMessages.size());
    ScrollBar->SetMaxValue(count);
    ScrollBar->SetShowedItemsCount(logMessageNumOfLinesVisible);
    ScrollBar->SetPosition(logMessagesPosition);
    ScrollBar->SetOnPositionChange(
        [this](TGUIObject*, std::int32_t Position, tValueDirection) { ScrollPositionChange(Position); });
    // A position beyond the list falls back to the oldest message: position 5 with 3 messages
    // becomes 2, whose first line shows index 0. With an empty list it becomes -1, which
    // RefreshData takes as nothing to draw.
    if (count < logMessagesPosition)
        logMessagesPosition = count - 1;

    // The lines get a window of their own, so that RefreshData can clear them without touching the
    // panel, the button or the scroll bar.
    messageWindow = container->AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
    RefreshData();
}

// Rebuilds the visible lines from LogMessages, newest at the top. It draws nothing before
// CreateGUI has made the message window or while the position is negative.
void TGUIpMissionLogMessages::RefreshData()
{
    if (!messageWindow)
        return;
    messageWindow->container->Clear();
    if (logMessagesPosition < 0)
        return;
    const auto count = static_cast<std::int32_t>(LogMessages.size());
    for (std::int32_t line = 0; line < logMessageNumOfLinesVisible; ++line) {
        if (line + logMessagesPosition >= count)
            break;
        // Turns a line into an index counted from the end of the list. With 10 messages, position
        // 0 puts index 9 on the first line; position 2 puts index 7 there and index 6 on the
        // second. The check above keeps the result from going below 0.
        const std::int32_t index = count - line - logMessagesPosition - 1;
        const tLogMessage& message = LogMessages[static_cast<std::size_t>(index)];
        const float top = Y() + static_cast<float>(kLineTop + line * 2 * halfLineHeight);
        const float centre = top + static_cast<float>(halfLineHeight);

        auto* lineWindow = messageWindow->container->AddNew<TGUIeWindow>({.x = X() + kLineLeft,
                                                                          .y = top - 1.0f,
                                                                          .width = kLineWidth,
                                                                          .height = 2 * halfLineHeight,
                                                                          .frameless = true,
                                                                          .noBackground = true});
        // MouseDownLogLine reads the message's index back from this ID.
        lineWindow->ID = index;
        lineWindow->FMouseDownEvent = MemberClick(*this, &TGUIpMissionLogMessages::MouseDownLogLine);
        lineWindow->FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);

        // The date and the time take a row each: on one row they would run under the icon.
        lineWindow->container->AddNew<TGUIeLabel>({.x = X() + kTimeX,
                                                   .y = centre - static_cast<float>(2 * halfTextHeight),
                                                   .skin = 8,
                                                   .text = LogDate(message.dateTime)});
        lineWindow->container->AddNew<TGUIeLabel>(
            {.x = X() + kTimeX, .y = centre, .skin = 8, .text = LogTime(message.dateTime)});
        if (!message.logImgName.Empty()) {
            // A message without an image name, or whose image isn't found, simply has no icon; its
            // text keeps the same left edge.
            if (TGfxImage* icon = GuiImage(message.logImgName.Str())) {
                const platform::TPoint2i size = icon->PatternSize();
                lineWindow->container->AddNew<TGUIeImage>({.x = X() + kIconX,
                                                           .y = centre + 3.0f,
                                                           .image = icon,
                                                           .pattern = message.logImagePattIdx,
                                                           .fixWidth = size.x,
                                                           .fixHeight = size.y,
                                                           .centered = true});
            }
        }
        auto* text = lineWindow->container->AddNew<TGUIeFragmentedLabel>({.x = X() + kTextX,
                                                                          .y = centre + 3.0f,
                                                                          .width = kTextWidth,
                                                                          .height = kTextHeight,
                                                                          .skin = SkinOfType(message.logMessageType),
                                                                          .text = message.logMessageStr.Str()});
        text->setTextDistance(kTextLineDistance);
        // The label was placed with its top at the line's centre. Moving it up by half its height
        // centres a text of any number of rows, so the height is read only after the row distance
        // is set.
        text->SetY(text->Y() - static_cast<float>(text->textHeight()) / 2.0f);
    }
}

// Jumps back to the newest message, even if the player had scrolled to older ones. The message
// must already be in LogMessages, since the bar's maximum is taken from the list's size.
void TGUIpMissionLogMessages::MessageAdded()
{
    doGUIRefresh = true;
    logMessagesPosition = 0;
    if (ScrollBar) {
        // The maximum's writer keeps the old position; the position goes back to the newest after.
        ScrollBar->SetMaxValue(static_cast<std::int32_t>(LogMessages.size()));
        ScrollBar->SetPosition(0);
    }
}

// Serves both the minimise button and the restore button, so it toggles the state instead of
// setting it.
void TGUIpMissionLogMessages::MouseUpMinimize(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    minimized = !minimized;
    SetObjectVisible(!minimized);
    if (logWindowRestoreButton)
        logWindowRestoreButton->SetObjectVisible(minimized);
    // Comes after the visibility change, because RefreshScreenPos passes the log's visibility on
    // to the tutorial arrow.
    if (GUIMission)
        GUIMission->RefreshScreenPos();
    doGUIRefresh = true;
}

// Centres the map on the territory or building the message is about. Nothing happens if the
// message has no object (ID -1), if the object is no longer in its list, or if it has no cell on
// the map.
void TGUIpMissionLogMessages::MouseDownLogLine(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                               TShiftState)
{
    // The ID was stored when the line was drawn and the list may have changed since, so it is
    // checked against the present size.
    if (!Sender || Sender->ID < 0 || static_cast<std::size_t>(Sender->ID) >= LogMessages.size())
        return;
    const tLogMessage& message = LogMessages[static_cast<std::size_t>(Sender->ID)];
    if (message.assignedObjectID == -1)
        return;
    TGround* cell = nullptr;
    if (message.assignedObjectType == otTerritory && TerritoryList) {
        if (const TTerritory* territory = TerritoryList->GetItemByID(message.assignedObjectID))
            cell = GroundAt(territory->properties.territoryPos.X, territory->properties.territoryPos.Y);
    } else if (message.assignedObjectType == otBuilding && BuildingList) {
        if (const TBuilding* building = BuildingList->GetItemByID(message.assignedObjectID))
            cell = GroundAt(building->baseProperties.mapPos.X, building->baseProperties.mapPos.Y);
    }
    // A cell at (-1, -1) has no place on the map to centre on.
    if (cell && !(cell->baseProperties.mapPos.X == -1 && cell->baseProperties.mapPos.Y == -1))
        cell->SetScreenCenteredThisObject();
}

// Redraws only the lines, so the scroll bar that is calling this handler stays alive.
void TGUIpMissionLogMessages::ScrollPositionChange(std::int32_t Position)
{
    logMessagesPosition = Position;
    RefreshData();
}

// Without a root no windows are made. Otherwise the base window's container owns the three
// windows, and MissionGUIWindow only points to them by slot.
TGUIpMission::TGUIpMission()
{
    if (!GUIRoot)
        return;
    rootSerial_ = GUIRoot->Serial();
    baseGUI = GUIRoot->AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
    const auto add = [this](std::size_t slot, std::unique_ptr<TGUIpMissionWindow> window) {
        // The pointer is taken before the move on the next line, which leaves the unique_ptr
        // empty.
        MissionGUIWindow[slot] = window.get();
        baseGUI->container->Add(std::move(window));
    };
    add(kHUDControlSlot, std::make_unique<TGUIpMissionControl>());
    add(kHUDMenuSlot, std::make_unique<TGUIpMissionMenuItems>());
    auto log = std::make_unique<TGUIpMissionLogMessages>();
    MissionGUIWindow[kHUDLogSlot] = log.get();
    baseGUI->container->Add(std::move(log));
    // The depth writer carries the windows along to the base's depth.
    baseGUI->SetZ(kHUDBaseZ);
}

TGUIpMission::~TGUIpMission()
{
    // A root that went first took the HUD with it; one made since may stand at its address.
    if (!GUIRoot || GUIRoot->Serial() != rootSerial_)
        return;
    // The restore button has to go before the base window: its pointer is read from the log, which
    // dies with the base, and its click handler is bound to that log.
    if (TGUIpMissionLogMessages* log = LogWindow(); log && log->logWindowRestoreButton) {
        GUIRoot->Remove(log->logWindowRestoreButton);
        log->logWindowRestoreButton = nullptr;
    }
    if (baseGUI)
        GUIRoot->Remove(baseGUI);
}

TGUIpMissionLogMessages* TGUIpMission::LogWindow() const
{
    // The cast is unchecked and relies on this slot being filled only with a
    // TGUIpMissionLogMessages, as the constructor does. An empty slot gives nil, which callers
    // test for.
    return static_cast<TGUIpMissionLogMessages*>(MissionGUIWindow[kHUDLogSlot]);
}

// The argument isn't needed, as the log reads its lines from LogMessages.
void TGUIpMission::AddGUILogMessage(const tLogMessage&)
{
    if (TGUIpMissionLogMessages* log = LogWindow())
        log->MessageAdded();
}

// The HUD's own flag forces a refresh of each window; without it only windows that raised their
// own flag are redrawn.
void TGUIpMission::RefreshData()
{
    for (TGUIpMissionWindow* window : MissionGUIWindow) {
        if (window && (doGUIRefresh || window->doGUIRefresh))
            window->RefreshData();
    }
    doGUIRefresh = false;
}

// Places the log, the control bar and the restore button again for the current screen size. It
// also runs when the log is minimised or restored, to update the tutorial arrow.
void TGUIpMission::RefreshScreenPos()
{
    const std::int32_t width = ScreenWidth();
    if (TGUIpMissionWindow* log = MissionGUIWindow[kHUDLogSlot]) {
        log->SetX(LogLeft());
        log->SetY(LogTop());
    }
    // On a screen 1920 wide the bar starts at (1920 - 1090) / 2 = 415; on one narrower than 1090
    // the start is negative and both ends are cut off evenly.
    if (TGUIpMissionWindow* bar = MissionGUIWindow[kHUDControlSlot])
        bar->SetX(static_cast<float>(Round((width - kControlBarWidth) / 2.0)));
    if (TGUIpMissionLogMessages* log = LogWindow(); log && log->logWindowRestoreButton) {
        log->logWindowRestoreButton->SetX(LogLeft() + kMinimiseX);
        log->logWindowRestoreButton->SetY(static_cast<float>(ScreenHeight() - kRestoreBottomGap));
    }
    // A tutorial arrow into the bar or the log goes with it; a minimised log shows none.
    if (const TGUIpMissionWindow* bar = MissionGUIWindow[kHUDControlSlot])
        TutorialUpdateArrowPos(tdwtMissionControl, bar->X(), bar->Y(), true);
    if (const TGUIpMissionWindow* log = MissionGUIWindow[kHUDLogSlot])
        TutorialUpdateArrowPos(tdwtLog, log->X(), log->Y(), log->ObjectVisible());
}

void TGUIpMission::ShowAll()
{
    if (baseGUI)
        baseGUI->SetObjectVisible(true);
    // The restore button lives in the root: it shows and hides with the HUD while the log is minimised.
    if (TGUIpMissionLogMessages* log = LogWindow(); log && log->logWindowRestoreButton)
        log->logWindowRestoreButton->SetObjectVisible(log->minimized);
}

// Leaves the log's minimized state alone, so that ShowAll can tell whether the restore button
// belongs on the screen.
void TGUIpMission::HideAll()
{
    if (baseGUI)
        baseGUI->SetObjectVisible(false);
    if (TGUIpMissionLogMessages* log = LogWindow(); log && log->logWindowRestoreButton)
        log->logWindowRestoreButton->SetObjectVisible(false);
}

void CreateGUIMission()
{
    // The old HUD goes first, even when there is no root to build a new one in; GUIMission then
    // stays nil.
    ReleaseGUIMission();
    KeepLogMessages(0);
    if (!GUIRoot)
        return;
    OwnedGUIMission = std::make_unique<TGUIpMission>();
    GUIMission = OwnedGUIMission.get();
    GUIMission->HideAll();
}

void ReleaseGUIMission()
{
    // Cleared before the HUD is destroyed, so that code reached during the destruction finds no
    // HUD instead of a half-destroyed one. Calling this with no HUD does nothing.
    GUIMission = nullptr;
    OwnedGUIMission.reset();
}

} // namespace quorvane
