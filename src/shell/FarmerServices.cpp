#include "shell/FarmerServices.h"

#include "shell/GameClock.h"
#include "simulation/UAI.h"

#include <memory>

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
}

} // namespace quorvane
