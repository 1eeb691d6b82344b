/*
 * Builds the HUD's upper strip and keeps it in step with the game. CreateGUI lays out the
 * pictures, labels, bars and buttons relative to the window's position and keeps pointers to those
 * that change; RefreshData copies the game's state into them, using the small text and percentage
 * functions at the top. The mouse handlers act on the game or the map view, and the view switches
 * then set doGUIRefresh instead of touching the elements, so the bar shows the state itself.
 * CreateGUI has to run before RefreshData, which uses the element pointers unchecked; the
 * constructor sees to that.
 */
#include "screens/UGUIpMissionControl.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/MemberClick.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "simulation/GameSpeed.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "simulation/UVehicles.h"

#include <numbers>
#include <string>

namespace quorvane {

float DayNightCycleAngle(TDateTime gameDate)
{
    const double minutes = HourOf(gameDate) * 60.0 + MinuteOf(gameDate);
    return static_cast<float>((minutes * 360.0 / 1440.0 - 10.0) * std::numbers::pi / 180.0);
}

std::string GameTimeText(TDateTime gameDate, std::uint8_t gameSpeed)
{
    std::string text = FormatDateTime(FormatSettings.ShortDateFormat, gameDate);
    if (gameSpeed != kSpeedFastest)
        text += " " + TimeToStr(gameDate, FormatHourMinute);
    return text;
}

// The early return keeps a store or garage without capacity from causing a division by zero. 45
// used of 60 gives 75; the result is not limited to 100, so 66 of 60 gives 110.
std::int32_t CapacityBarValue(long double used, long double all)
{
    if (all <= 0)
        return 0;
    return static_cast<std::int32_t>(Round(static_cast<double>(used / all * 100)));
}

// Only the text rounds the occupied amount; RefreshData hands the unrounded figure to
// CapacityBarValue.
std::string StoreCapacityHint(std::string_view key, long double occupied, std::int32_t capacity)
{
    return TranslatedName(key) + " <br> " + FormatThousands(Round(static_cast<double>(occupied))) + " / " +
           FormatThousands(capacity) + GetUnitName(3, true);
}

std::string GarageCapacityHint(std::string_view key, std::int32_t used, std::int32_t all)
{
    return TranslatedName(key) + " <br> " + FormatThousands(used) + " / " + FormatThousands(all);
}

// Flips the soil view and drops the owned-land view, so at most one of the two flags is left set.
// The layer's alpha follows the new flag, which is why it is written after the flip. Clearing
// colorTargetReached sets the ground stepping towards the new tint; left true, the old tint would
// stay.
void ToggleSoilQualityView()
{
    if (!MissionData)
        return;
    MissionData->showSoilQuality = !MissionData->showSoilQuality;
    MissionData->showOwnedTerritory = false;
    MissionData->showAnimatedLayerWithAlpha = MissionData->showSoilQuality;
    ShowSoilQualityOnMap(MissionData->showSoilQuality);
    MissionData->colorTargetReached = false;
}

// The mirror of ToggleSoilQualityView. The soil display is switched off whether or not it was on,
// because the new state of this view never includes it.
void ToggleOwnedTerritoryView()
{
    if (!MissionData)
        return;
    MissionData->showSoilQuality = false;
    MissionData->showOwnedTerritory = !MissionData->showOwnedTerritory;
    MissionData->showAnimatedLayerWithAlpha = MissionData->showOwnedTerritory;
    ShowSoilQualityOnMap(false);
    MissionData->colorTargetReached = false;
}

void ToggleBuildingAndTerritoryGui()
{
    if (!MissionData)
        return;
    // Set on hiding as well as on showing, since the flag is written before the switch is flipped.
    PanelJustOpened = true;
    MissionData->showBuildingAndTerritoryGui = !MissionData->showBuildingAndTerritoryGui;
}

void JumpToGroundCell(std::int32_t x, std::int32_t y)
{
    if (TGround* cell = GroundAt(x, y))
        cell->SetScreenCenteredThisObject();
}

namespace {

// Nil without GameImages; the elements are then still added, but with no picture.
TGfxImage* Picture(const std::string& name)
{
    return GameImages ? GameImages->GetImage(name) : nullptr;
}

using TControlHandler = void (TGUIpMissionControl::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                      TShiftState);

// A HUD button: click sound 1, the pressed look on the press, the bar's handler on the release.
TGUIeButton* AddButton(TGUIpMissionControl& bar, float x, float y, const std::string& image, std::int32_t pattern,
                       bool sticky, const char* hintKey, TControlHandler handler)
{
    // The hint is translated here, once, so a change of language reaches it only when CreateGUI
    // runs again.
    auto* button = bar.container->AddNew<TGUIeButton>({.x = x,
                                                       .y = y,
                                                       .image = Picture(image),
                                                       .patternNormal = pattern,
                                                       .sticky = sticky,
                                                       .hint = TranslatedName(hintKey)});
    button->ClickSound = 1;
    button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    // The handler is bound to this bar, so the button must not outlive it; it lives in the bar's
    // own container.
    button->FMouseUpEvent = MemberClick(bar, handler);
    return button;
}

// A nil hintKey gives an empty hint, as for the frame of the day-and-night dial.
TGUIeImage* AddImage(TGUIpMissionControl& bar, float x, float y, const std::string& image, std::int32_t pattern,
                     const char* hintKey)
{
    return bar.container->AddNew<TGUIeImage>(
        {.x = x, .y = y, .image = Picture(image), .pattern = pattern, .hint = hintKey ? TranslatedName(hintKey) : ""});
}

// The text is aligned to the right, so a number's last digit keeps its place as the number gains
// or loses digits.
TGUIeLabel* AddValueLabel(TGUIpMissionControl& bar, float x, float y, const char* hintKey)
{
    auto* label = bar.container->AddNew<TGUIeLabel>({.x = x, .y = y, .skin = 8, .hint = TranslatedName(hintKey)});
    label->SetTextAlign(aRight);
    return label;
}

// The height of 10 lets two bars share one box: the garage bars start at y + 31 and y + 43, which
// leaves 2 pixels between them.
TGUIeProgressbar* AddBar(TGUIpMissionControl& bar, float x, float y)
{
    return bar.container->AddNew<TGUIeProgressbar>(
        {.x = x, .y = y, .skin = 19, .width = 45, .height = 10, .text = " "});
}

} // namespace

// The ID equals the bar's slot in the HUD. The call to CreateGUI inside the constructor runs this
// class's own version, and it lays the elements out for the starting position; the HUD moves the
// window afterwards.
TGUIpMissionControl::TGUIpMissionControl() : TGUIpMissionWindow({.y = 20, .frameless = true, .noBackground = true})
{
    ID = 0;
    CreateGUI();
}

// Can be run again: the container is emptied first, and each element field is then assigned anew,
// so no field keeps pointing at a removed element. The labels and bars hold no game values until
// RefreshData has run. The boxes of the top row start 125 apart, the switches and jumps below them
// 60 apart.
void TGUIpMissionControl::CreateGUI()
{
    doGUIRefresh = false;
    container->Clear();
    const float x = X(), y = Y();
    GUIDayNightCycle = AddImage(*this, x + 980, y - 146, "day_night_cycle", 0, "[DAY AND NIGHT CYCLE]");
    AddImage(*this, x + 968, y - 20, "day_night_cycle_frame", 0, nullptr);
    AddImage(*this, x, y + 12, "hud_top_112x60", 0, "[GUI INFO MONEY]");
    GUIMoney = AddValueLabel(*this, x + 100, y + 31, "[GUI INFO MONEY]");
    AddImage(*this, x + 125, y + 12, "hud_top_112x60", 1, "[GUI INFO STAR]");
    GUIStar = AddValueLabel(*this, x + 225, y + 31, "[GUI INFO STAR]");
    GUICapacitySilo = AddImage(*this, x + 250, y + 12, "hud_top_112x60", 2, "[GUI INFO SILO CAPACITY]");
    GUICapacityPBarSilo = AddBar(*this, x + 305, y + 36);
    GUICapacityWarehouse = AddImage(*this, x + 375, y + 12, "hud_top_112x60", 3, "[GUI INFO WAREHOUSE CAPACITY]");
    GUICapacityPBarWHouse = AddBar(*this, x + 430, y + 36);
    GUICapacityWarehouseCooled =
        AddImage(*this, x + 500, y + 12, "hud_top_112x60", 4, "[GUI INFO COOLED WAREHOUSE CAPACITY]");
    GUICapacityPBarWHouseCold = AddBar(*this, x + 555, y + 36);
    AddImage(*this, x + 625, y + 12, "hud_top_112x60", 5, "[GUI INFO GARAGE]");
    GUIGarage = AddValueLabel(*this, x + 725, y + 31, "[GUI INFO GARAGE]");
    // The label stays hidden because the two garage bars occupy the same part of the box.
    GUIGarage->SetObjectVisible(false);
    GUICapacityPBarGarageGround = AddBar(*this, x + 684, y + 31);
    GUICapacityPBarGarageAir = AddBar(*this, x + 684, y + 43);
    AddImage(*this, x + 750, y + 12, "hud_top_232x60", 0, "[GUI INFO GAME TIME]");
    // Clear of the weather button, which ends at x + 813.
    GUIGameTime = container->AddNew<TGUIeLabel>(
        {.x = x + 820, .y = y + 31, .skin = 8, .hint = TranslatedName("[GUI INFO GAME TIME]")});
    GUIShowSoilQuality = AddButton(*this, x, y + 76, "button_gui_show_soil_quality_54x29", 0, true,
                                   "[GUI SHOW SOIL QUALITY]", &TGUIpMissionControl::MouseUpShowSoilQuality);
    GUIShowOwnedTerritory = AddButton(*this, x + 60, y + 76, "button_gui_show_soil_territory_54x29", 0, true,
                                      "[GUI SHOW OWNED TERRITORY]", &TGUIpMissionControl::MouseUpShowOwnedTerritory);
    GUIShowBuildingAndTerritoryGui =
        AddButton(*this, x + 120, y + 76, "button_gui_show_soil_territory_54x29", 4, true,
                  "[GUI SHOW BUILDING AND TERRITORY GUI]", &TGUIpMissionControl::MouseUpShowBuildingAndTerritoryGui);
    AddButton(*this, x + 180, y + 76, "button_gui_hq_or_ai_54x29", 0, false, "[GUI SHOW JUMP TO PLAYER HQ]",
              &TGUIpMissionControl::MouseUpJumpToPlayerHQ);
    AddButton(*this, x + 240, y + 76, "button_gui_hq_or_ai_54x29", 4, false, "[GUI SHOW JUMP TO AI HQ]",
              &TGUIpMissionControl::MouseUpJumpToAIHQ);
    // Before any season is set the pattern lies outside the picture and draws nothing.
    const std::int32_t season = MissionData ? MissionData->properties.actualSeason : 255;
    // Each season owns four patterns in a row, so season 2 starts at 8. The placeholder 255 gives
    // 1020, and RefreshData replaces it through ShowSeason once a season from 0 to 3 is known.
    GUIWeather = AddButton(*this, x + 753, y + 12, "button_gui_weather_60x60", 4 * season, false,
                           "[GUI MENU WEATHER FORECAST]", &TGUIpMissionControl::MouseUpWeather);
    // Each row names the field to fill by reference, so the loop below both creates the button and
    // stores it. The buttons stand 56 apart, from 706 to 874.
    const struct {
        TGUIeButton*& field;
        float dx;
        const char* image;
        std::int32_t speed;
        const char* hint;
    } speeds[] = {{GUIPause, 706, "button_gui_pause_54x29", kSpeedPause, "[GUI BUTTON PAUSE]"},
                  {GUIFF1, 762, "button_gui_play_54x29", kSpeedNormal, "[GUI BUTTON PLAY 1X]"},
                  {GUIFF2, 818, "button_gui_ff1_54x29", kSpeedFast, "[GUI BUTTON PLAY 2X]"},
                  {GUIFF3, 874, "button_gui_ff2_54x29", kSpeedFastest, "[GUI BUTTON PLAY 3X]"}};
    for (const auto& s : speeds) {
        s.field = AddButton(*this, x + s.dx, y + 76, s.image, 0, true, s.hint, &TGUIpMissionControl::MouseUpGameSpeed);
        // The ID carries the speed: MouseUpGameSpeed has nothing else to tell the four buttons
        // apart.
        s.field->ID = s.speed;
    }
}

// Clears the flag first, so the bar is not refreshed again on its own account until the next tick
// or switch sets it. Each group of values is guarded by its own list, so the bar also works while
// MissionData, StorageList or VehicleList is nil; that group then keeps what it showed before.
void TGUIpMissionControl::RefreshData()
{
    doGUIRefresh = false;
    // With money at 0 or below, the four speed buttons are disabled and all stay up.
    const bool money = GameState.money > 0;
    const std::array<TGUIeButton*, 4> speedButtons{GUIPause, GUIFF1, GUIFF2, GUIFF3};
    // All four are raised here and the matching ones pressed at the end. The buttons are sticky,
    // so without this step a press would leave the former speed's button down too.
    for (TGUIeButton* button : speedButtons) {
        button->SetButtonEnabled(money);
        button->SetDown(false);
    }
    if (MissionData) {
        // Taken from the flags and not from the clicks, because one view switches the other off
        // and the menu column changes these flags as well.
        GUIShowSoilQuality->SetDown(MissionData->showSoilQuality);
        GUIShowOwnedTerritory->SetDown(MissionData->showOwnedTerritory);
        GUIShowBuildingAndTerritoryGui->SetDown(MissionData->showBuildingAndTerritoryGui);
        // A HUD made before a load shows the loaded season.
        const std::uint8_t season = MissionData->properties.actualSeason;
        // Seasons above 3, such as the unset 255, are left alone. The comparison runs ShowSeason
        // only on a change; otherwise each refresh would put the button's normal picture back,
        // even under the mouse.
        if (season <= 3 && GUIWeather->FPatternNormal != 4 * season)
            ShowSeason(season);
    }
    GUIMoney->setText(FormatThousands(GameState.money));
    GUIStar->setText(FormatThousands(GameState.stars));
    // The order of the rows is the storage kind used as an index below: 0 silo, 1 warehouse, 2
    // cooled warehouse. Reordering them would show one store's fill on another's bar.
    const struct {
        TGUIeImage* box;
        TGUIeProgressbar* bar;
        const char* key;
    } stores[] = {{GUICapacitySilo, GUICapacityPBarSilo, "[GUI INFO SILO CAPACITY]"},
                  {GUICapacityWarehouse, GUICapacityPBarWHouse, "[GUI INFO WAREHOUSE CAPACITY]"},
                  {GUICapacityWarehouseCooled, GUICapacityPBarWHouseCold, "[GUI INFO COOLED WAREHOUSE CAPACITY]"}};
    if (StorageList)
        for (std::uint8_t kind = 0; kind < 3; ++kind) {
            const long double occupied = StorageList->GetStorageOccupied(kind);
            const std::int32_t capacity = StorageList->StorageCapacity[kind];
            const std::string hint = StoreCapacityHint(stores[kind].key, occupied, capacity);
            // Box and bar get the same hint, as the bar covers part of the box.
            stores[kind].box->HintText = hint;
            stores[kind].bar->HintText = hint;
            stores[kind].bar->currentValue = CapacityBarValue(occupied, capacity);
        }
    const struct {
        tGarageType kind;
        TGUIeProgressbar* bar;
        const char* key;
    } garages[] = {{gtGround, GUICapacityPBarGarageGround, "[GUI INFO GARAGE GROUND]"},
                   {gtAir, GUICapacityPBarGarageAir, "[GUI INFO GARAGE AIR]"}};
    if (VehicleList)
        for (const auto& g : garages) {
            const std::int32_t all = VehicleList->GetAllGarageSlot(g.kind);
            // The list reports free slots, so the used ones are the difference: 10 slots with 3
            // free give 7 used and a bar at 70.
            const std::int32_t used = all - VehicleList->GetFreeGarageSlot(g.kind);
            g.bar->HintText = GarageCapacityHint(g.key, used, all);
            g.bar->currentValue = CapacityBarValue(used, all);
        }
    GUIGameTime->setText(GameTimeText(GameState.gameDate, GameState.gameSpeed));
    GUIDayNightCycle->SetAngle(DayNightCycleAngle(GameState.gameDate));
    // Pause follows the clock while the other three follow gameSpeed. If the clock stands still
    // with gameSpeed at kSpeedFast, both GUIPause and GUIFF2 are down.
    if (money) {
        GUIPause->SetDown(!GameState.clockRunning);
        GUIFF1->SetDown(GameState.gameSpeed == kSpeedNormal);
        GUIFF2->SetDown(GameState.gameSpeed == kSpeedFast);
        GUIFF3->SetDown(GameState.gameSpeed == kSpeedFastest);
    }
    // Blank for half its beat while it flashes: a paused game, whose clock waits, shows it steady.
    GUIGameTime->SetFlash(GameState.gameSpeed == kSpeedFastest && GameState.clockRunning);
}

// Needs a season from 0 to 3, which RefreshData checks before calling. Winter (3) gives the
// patterns 12 to 15 for normal, hover, pressed and disabled. The last call is needed because
// setting the patterns alone does not ask the button to change its picture.
void TGUIpMissionControl::ShowSeason(std::uint8_t season)
{
    const std::int32_t base = 4 * season;
    GUIWeather->FPatternNormal = base;
    GUIWeather->FPatternHoover = base + 1;
    GUIWeather->FPatternClicked = base + 2;
    GUIWeather->FPatternDisabled = base + 3;
    GUIWeather->ImageChangeNormal();
}

// The cast fits because CreateGUI gave these buttons only the speed constants as IDs.
void TGUIpMissionControl::MouseUpGameSpeed(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The bar's flash and its refresh come with the HUD's refresh that every change asks for.
    if (Sender)
        ChangeGameSpeed(static_cast<std::uint8_t>(Sender->ID));
}

// The refresh is flagged, not run, and it also raises the owned-territory button when this switch
// has turned that view off.
void TGUIpMissionControl::MouseUpShowSoilQuality(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ToggleSoilQualityView();
    doGUIRefresh = true;
}

void TGUIpMissionControl::MouseUpShowOwnedTerritory(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ToggleOwnedTerritory();
}

// Separate from the mouse handler so that the menu column's territory button can switch the view
// and have the bar's own button follow.
void TGUIpMissionControl::ToggleOwnedTerritory()
{
    ToggleOwnedTerritoryView();
    doGUIRefresh = true;
}

void TGUIpMissionControl::MouseUpShowBuildingAndTerritoryGui(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                             TShiftState)
{
    ToggleBuildingAndTerritoryGui();
    doGUIRefresh = true;
}

void TGUIpMissionControl::MouseUpJumpToPlayerHQ(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    JumpToGroundCell(kPlayerFarmCellX, kPlayerFarmCellY);
}

void TGUIpMissionControl::MouseUpJumpToAIHQ(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    JumpToGroundCell(kRivalFarmCellX, kRivalFarmCellY);
}

// Does not flag a refresh: the button is not sticky, and opening the forecast changes nothing that
// the bar shows.
void TGUIpMissionControl::MouseUpWeather(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (MissionData)
        MissionData->CreateGUIWeatherForecast();
}

} // namespace quorvane
