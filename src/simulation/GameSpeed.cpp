/*
 * Turns a speed or pause request into a change of the game state, behind one lock check that
 * refuses both kinds alike.
 */
#include "simulation/GameSpeed.h"

#include "core/UGameVariables.h"
#include "simulation/GameView.h"
#include "simulation/MissionWindows.h"
#include "simulation/UTod.h"
#include "simulation/UVehicles.h"

namespace quorvane {

bool GameSpeedLocked()
{
    // Once the game has ended the clock stays stopped for good, also from the keys.
    return GUIMarket || GUIMonthlySummary || GUIGameEnd || GameState.gameEnded;
}

bool ChangeGameSpeed(std::uint8_t speed)
{
    if (GameSpeedLocked())
        return false;
    if (speed == kSpeedPause) {
        UpdateDayNightTint(true);
        GameState.clockRunning = !GameState.clockRunning;
    } else if (speed == kSpeedNormal || speed == kSpeedFast || speed == kSpeedFastest) {
        GameState.gameSpeed = speed;
    }
    // Tested after either branch, so resuming counts too: kSpeedFastest chosen while the clock is
    // stopped finishes nothing, but the later kSpeedPause that restarts the clock does.
    if (GameState.gameSpeed == kSpeedFastest && GameState.clockRunning) {
        if (VehicleList)
            VehicleList->FinishAllVehiclesWork();
        if (VehicleListAI)
            VehicleListAI->FinishAllVehiclesWork();
    }
    GameView().RefreshHUD();
    return true;
}

} // namespace quorvane
