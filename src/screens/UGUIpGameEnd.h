#pragma once

// The end of a game, after bankruptcy or when the calendar runs out: why, and the shares of the
// map the player and the computer farmer hold. A blocker under it keeps the HUD and the map from
// the mouse; closing it leads back to the main menu, and the game cannot be continued.

#include "screens/GameWindows.h"

#include <string>

namespace quorvane {

class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeImage;

// A territory rate template of the language pack filled with the rate: its first floating-point
// placeholder takes it and every other "%" stands as written; a template without one gets the
// rate appended with one decimal.
std::string TerritoryRateText(const std::string& pattern, double rate);

// The share of the map's cells the player's (or the computer farmer's) territories hold, in percent.
double TerritoryRate(bool isPlayer);

class TGUIpGameEnd : public TGUIpGameWindow {
public:
    TGUIpGameEnd();

    void CreateGUI();
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    // The player's close: the window goes, the game is over and the main menu opens. Frees the
    // window: nothing of it may be touched after the call.
    void Close();

    TGUIeFragmentedLabel* FTextLabel = nullptr;
    TGUIeImage* endImage = nullptr;
    TGUIeButton* closeButton = nullptr;
};

// The open game end; nil when closed.
TGUIpGameEnd* OpenGameEnd();
// The window and its blocker go, the game's state left as it is.
void RemoveGameEnd();

} // namespace quorvane
