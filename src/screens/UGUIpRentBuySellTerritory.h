#pragma once

// The territory window, where the player takes land and gives it back. The buy window (the
// HUD's land button) shows the rectangle dragged out on the map: its size, soil, daily rent and
// price, and why it cannot be taken; its buttons rent or buy it. The terminate/sell window (a
// field's panel) ends the rent of a rented field, sells a bought one or buys a rented one out.
// Either closes after its action.

#include "core/UGameVariables.h"
#include "screens/GameWindows.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvane {

class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeImage;
class TGUIeLabel;
class TTerritory;

// The placement problems in enableBuyRent: the cells are not free and no road runs along the
// rectangle (both the tool's), the size is out of range (the window's).
inline constexpr std::uint8_t kAreaNotFree = 1;
inline constexpr std::uint8_t kAreaSizeOutOfRange = 2;
inline constexpr std::uint8_t kAreaWithoutRoad = 4;

class TGUIpRentBuySellTerritory : public TGUIpGameWindow {
public:
    // The buy window, or the sell window of the territory with the ID (-1 none).
    TGUIpRentBuySellTerritory(bool buyWindow, std::int32_t territoryID);

    void CreateGUI();
    // The labels, stars, hint and buttons for the rectangle or territory as it now stands.
    void RefreshData();

    void ActionButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    // The Yes handlers. Both free the window (or leave it open when the marked-out area can no
    // longer be taken): nothing of it may be touched after the call.
    void RentOrTerminateRent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                             TShiftState Shift);
    void BuyOrSell(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    // Frees the window: nothing of it may be touched after the call.
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);

    TGUIeLabel* label_territorySize = nullptr;
    TGUIeLabel* label_averageSoilQuality = nullptr;
    TGUIeLabel* label_actualRentPrice = nullptr;
    TGUIeLabel* label_rentPrice = nullptr;
    TGUIeLabel* label_buyPrice = nullptr;
    TGUIeFragmentedLabel* label_hint = nullptr;
    TGUIeButton* button_Rent = nullptr;
    TGUIeButton* button_Buy = nullptr;
    std::array<TGUIeImage*, 5> stars{};
    TTerritory* selectedTerritory = nullptr;
    bool buyWindowsActivated = true;
    bool doGUIRefresh = false;
    tMapCoordinate territoryPos{0, 0, -1};
    std::int32_t territorySizeX = 0;
    std::int32_t territorySizeY = 0;
    std::int32_t rentPrice = 0;
    std::int32_t buyPrice = 0;
    std::int32_t soilQuality = 0;
    std::uint8_t enableBuyRent = 0;

private:
    bool Rented() const;
    void CreateCaptions(float x, float y);
    void CreateButtons(float x, float y);
    std::string AreaHint();
    void EnableButtons(bool sizeValid);
    void ShowArea();
    void ShowPrices(std::string& hint);
    // A buy window's Rent or Buy finds the marked-out area taken or changed since the drag.
    bool AreaGone();
    void TerminateRent();
    void SellOrBuyOut();
    // The end of every action: the ground tint recomputed, no rectangle, the question gone, the
    // window closed.
    void Finish(bool border);
};

// The open territory window; nil when closed.
TGUIpRentBuySellTerritory* OpenTerritoryWindow();
// Makes the window with the arguments of the last opening (TMissionData) and adds it to the root.
TGUIObject* MakeGUIRentBuySellTerritory(const tWindowArguments& arguments);
// The close steps of an open window: CloseGameWindow, then the map's territory views off and no
// rectangle.
void CloseGUIRentBuySellTerritory();

} // namespace quorvane
