#pragma once

namespace quorvane {

// Puts the calling thread below the game's threads where they share a processor, for work that
// may take its time (the autosave's compression on a process held to one or two CPUs). A
// request the system refuses changes nothing.
void RunThisThreadBelowTheGame();

} // namespace quorvane
