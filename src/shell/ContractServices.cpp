#include "shell/ContractServices.h"

#include "shell/GameClock.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"

namespace quorvane {

void ConnectContractServices()
{
    GameWork.CheckContractStatus = [] {
        if (Contracts)
            Contracts->CheckContractStatus();
    };
    GameWork.GenerateNewContracts = [] {
        if (Contracts)
            Contracts->GenerateNewContracts();
    };
    GameWork.GenerateAchievementContracts = ResetContractsForNewGame;
    SetAchievementRewardData = [](tAchievementType type, std::int32_t value) { AddAchievementProgress(type, value); };
}

} // namespace quorvane
