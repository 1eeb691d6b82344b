/*
 * Holds the pointer to the installed view, which is never null because NoView stands in.
 */
#include "simulation/GameView.h"

namespace quorvane {

namespace {

tGameViewEvents NoView;
tGameViewEvents* InstalledView = &NoView;

} // namespace

tGameViewEvents& GameView()
{
    return *InstalledView;
}

void SetGameView(tGameViewEvents* view)
{
    InstalledView = view ? view : &NoView;
}

} // namespace quorvane
