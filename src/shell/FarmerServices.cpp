#include "shell/FarmerServices.h"

#include "shell/GameClock.h"
#include "simulation/UAI.h"
#include "simulation/UBuildings.h"

#include <memory>
#include <string>

namespace quorvane {

void ConnectFarmerServices()
{
    GameWork.FarmerRecreate = [] { AI = std::make_unique<TAI>(); };
    GameWork.FarmerInit = [] {
        if (AI)
            AI->Init();
    };
    GameWork.FarmerCheck = [] {
        if (AI)
            AI->Check();
    };
    AIHooks.BuyAnimalToPen = [](TBuilding& pen, const std::string& animalName) {
        return pen.BuyAnimalToPen(animalName);
    };
}

} // namespace quorvane
