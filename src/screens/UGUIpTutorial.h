#pragma once

// The tutorial's side that the screens and the game call: its events, the arrow that points
// into a window and the showing of its window. The tutorial window itself (GUITutorial) is
// made by its own unit; until it exists every call here does nothing.

#include <cstdint>
#include <functional>

namespace quorvane {

// What enters a tutorial step; the order is the one its step table is written in.
enum tTutorialEvent : std::uint8_t {
    teNone,
    teBtnTutoWin,
    teWinBuyTerritory,
    teBtnBuyTerritory,
    teClickTerritory,
    teBtnPlowing,
    teBtnBuyRentUseVehicle,
    teVehiPlowingEnd,
    teBtnFertilizer,
    teBtnBuyFertilizer,
    teVehiFertilizerEnd,
    teBtnSowing,
    teBtnAdvice,
    teBtnBuyPlant,
    teVehiShowingEnd,
    teBtnSpray1,
    teBtnSpray2,
    teVehiSpray1End,
    teVehiSpray2End,
    teBtnBuySpray1,
    teBtnBuySpray2,
    tePlantRipen,
    teBtnHarvest,
    teBtnWatering,
    tePlantHarvestable,
    teVehiHarvestEnd,
    teWinMarket,
    teBtnMarketSell,
    teBtnMarketConcSellCategory,
    teBtnMarketHelper,
    teBtnMarketConcSell,
    teWinFarmesCenter,
    teBtnMainCatBuilding,
    teBtnSubCatPen,
    teBtnBuyBuildingPen,
    teClickPen,
    teBtnBuildingBuyAnimal,
    teBtnFcBuyAnimal,
    teAnimalMature,
    teBtnBuyBioFodder,
    teBtnSubCatProduction,
    teBtnBuyBuildingProductionPlant,
    teClickProductionPlant,
    teBtnBuildingOpenFactory,
    teBtnFactorySet,
    teWinContracts,
    teBtnContractAvailable,
    teBtnContractActive,
    teBtnContractClosed,
    teBtnContractAchievement,
    teBtnContractAccept,
    teBtnContractFinish,
    teWinStatistics,
    teWinBank,
    teBtnAcceptLoan,
    teWinWeather,
    teBtnWeatherSubscribeWeek,
    teBtnWeatherClose,
    teBtnMonthlyClose,
    teBtnMarketContracted
};
inline constexpr int32_t kTutorialEventCount = 60;

// What an arrow's position is relative to: the screen, a business window, the HUD's control
// bar or its message log.
enum tTutorialDestWinType : std::uint8_t {
    tdwtNone,
    tdwtFarmersCenter,
    tdwtMissionControl,
    tdwtLog,
    tdwtMarket,
    tdwtFactory,
    tdwtContract,
    tdwtBank,
    tdwtWeather
};

class TGUIpTutorial;
// The tutorial window, made once at start-up by its unit; nil until then.
extern TGUIpTutorial* GUITutorial;

// The tutorial window's operations behind the calls below; its unit fills them when it makes
// GUITutorial.
struct tTutorialCalls {
    std::function<void(tTutorialEvent eventFunc)> Event;
    std::function<void(tTutorialDestWinType pWinType, float posX, float posY, bool canShow)> UpdateArrowPos;
    std::function<void()> ShowWin;
};
extern tTutorialCalls TutorialCalls;
// The tutorial window at a new game: started in the tutorial, hidden otherwise. Nothing until
// its window exists.
void SetUpTutorial(bool tutorial);

// The game reports an event; the tutorial enters its next step when that step awaits it.
void TutorialEvent(tTutorialEvent eventFunc);
// A window of the kind was built, refreshed or dragged to (posX, posY), or closed (canShow
// false): the arrow of the current step, when it points into that kind, follows it.
void TutorialUpdateArrowPos(tTutorialDestWinType pWinType, float posX, float posY, bool canShow);
// Shows the tutorial window at its current step.
void TutorialShowWin();

} // namespace quorvane
