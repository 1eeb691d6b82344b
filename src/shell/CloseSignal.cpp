/*
 * The signal handler only sets a flag, which CloseRequested lets ordinary code poll, because very
 * little may be done inside a handler.
 */
#include "shell/CloseSignal.h"

#include <csignal>

namespace quorvane {

namespace {

volatile std::sig_atomic_t closeRequested = 0;

extern "C" void OnCloseSignal(int)
{
    closeRequested = 1;
}

} // namespace

void InstallCloseSignals()
{
    closeRequested = 0;
    std::signal(SIGTERM, OnCloseSignal);
    std::signal(SIGINT, OnCloseSignal);
    std::signal(SIGHUP, OnCloseSignal);
}

bool CloseRequested()
{
    return closeRequested != 0;
}

} // namespace quorvane
