#pragma once

// The events the game and its windows raise for the tutorial (GameView().TutorialEvent).

#include <cstdint>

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
inline constexpr std::int32_t kTutorialEventCount = 60;

} // namespace quorvane
