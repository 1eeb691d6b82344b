#pragma once

namespace quorvane {

// SIGTERM, SIGINT and SIGHUP ask the game to close its window as if the player had closed it, so
// that the normal shut-down runs (a session manager, a terminal's Ctrl+C or the terminal closed,
// or a test ending the game).
void InstallCloseSignals();
bool CloseRequested();

} // namespace quorvane
