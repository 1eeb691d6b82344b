/*
 * Keeps the rules common to both kinds of host: one at a time, a client area no smaller than the
 * minimum, and one resize report per new size. ReportResize works through the virtual ClientSize
 * and SetClientSize, so each host supplies the real size. CreateHostWindow picks which host is
 * built.
 */
#include "platform/window/HostWindow.h"

#include "platform/window/HeadlessHostWindow.h"
#include "platform/window/SdlHostWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace quorvane::platform {

namespace {

THostWindow* currentHost = nullptr;

} // namespace

TClientSize ClampToMinimum(TClientSize size, TClientSize minimum)
{
    return {std::max(size.Width, minimum.Width), std::max(size.Height, minimum.Height)};
}

THostWindow::THostWindow()
{
    // Throwing before the assignment leaves the existing host registered, as the destructor does
    // not run for an object whose constructor failed.
    if (currentHost)
        throw EHostError("a host window exists already");
    currentHost = this;
}

THostWindow::~THostWindow()
{
    currentHost = nullptr;
}

THostWindow* THostWindow::Current()
{
    return currentHost;
}

void THostWindow::SetMinClientSize(TClientSize minimum)
{
    // Stored before SetClientSize is called, which enlarges the old size to this new minimum.
    minimum_ = minimum;
    const TClientSize size = ClientSize();
    if (ClampToMinimum(size, minimum_) != size)
        SetClientSize(size);
}

void THostWindow::ReportResize()
{
    TClientSize size = ClientSize();
    const TClientSize clamped = ClampToMinimum(size, minimum_);
    if (clamped != size) {
        SetClientSize(clamped);
        size = ClientSize();
    }
    // SetClientSize may already have reported this size from within; the comparison prevents a
    // second call.
    if (size == reported_)
        return;
    reported_ = size;
    if (Events.OnResize)
        Events.OnResize();
}

std::unique_ptr<THostWindow> CreateHostWindow(THostKind kind, const std::function<void()>& whileOpening,
                                              const std::function<void()>& ifFailing)
{
    if (kind == THostKind::Automatic) {
        const char* headless = std::getenv("QUORVANE_HEADLESS");
        // An unset or empty variable, like "0", selects the SDL host.
        kind = headless && *headless && std::string_view(headless) != "0" ? THostKind::Headless : THostKind::Sdl;
    }
    if (kind == THostKind::Headless)
        return std::make_unique<THeadlessHostWindow>();
    return std::make_unique<TSdlHostWindow>(whileOpening, ifFailing);
}

} // namespace quorvane::platform
