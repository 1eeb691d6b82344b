/*
 * Keeps a pointer to the host in use, never null, so callers need not test it.
 */
#include "screens/MainMenuHost.h"

namespace quorvane {

namespace {

tMainMenuHost NoHost;
tMainMenuHost* InstalledHost = &NoHost;

} // namespace

tMainMenuHost& MainMenuHost()
{
    return *InstalledHost;
}

void SetMainMenuHost(tMainMenuHost* host)
{
    InstalledHost = host ? host : &NoHost;
}

} // namespace quorvane
