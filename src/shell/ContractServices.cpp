/*
 * Forwards achievement reward data to the progress count through a hook that needs no set-up
 * state.
 */
#include "shell/ContractServices.h"

#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"

namespace quorvane {

void ConnectContractServices()
{
    SetAchievementRewardData = [](tAchievementType type, std::int32_t value) { AddAchievementProgress(type, value); };
}

} // namespace quorvane
