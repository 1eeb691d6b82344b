/*
 * Keeps one program-wide list of named subscriptions and calls the matching handlers in the order
 * they were added. GfxConnect and GfxDisconnect raise their events through that list and share one
 * flag, so repeating either call raises nothing until the other has run.
 */
#include "platform/gfx/GfxEvents.h"

#include <algorithm>

namespace quorvane::platform {

int32_t TGfxEvents::Subscribe(std::string_view Name, TGfxEventHandler Handler)
{
    const int32_t id = FNextId++;
    FItems.push_back({id, std::string(Name), std::move(Handler)});
    return id;
}

void TGfxEvents::Unsubscribe(int32_t Id)
{
    std::erase_if(FItems, [Id](const Subscription& s) { return s.Id == Id; });
}

bool TGfxEvents::Notify(std::string_view Name, TGfxEventParam& Param)
{
    // Handlers may change the list, so walk the ids present now and look each one up again.
    std::vector<int32_t> ids;
    for (const auto& s : FItems) {
        if (s.Name == Name) {
            ids.push_back(s.Id);
        }
    }
    for (const int32_t id : ids) {
        const auto it = std::find_if(FItems.begin(), FItems.end(), [id](const Subscription& s) { return s.Id == id; });
        if (it != FItems.end() && it->Handler) {
            // The copy keeps the function alive while it runs: a handler that unsubscribes itself
            // or subscribes another may destroy or move the stored one.
            const TGfxEventHandler handler = it->Handler;
            handler(Param);
        }
    }
    return Param.Success;
}

bool TGfxEvents::Notify(std::string_view Name, TGfxDevice* Device)
{
    TGfxEventParam param;
    param.Device = Device;
    return Notify(Name, param);
}

int32_t TGfxEvents::Count(std::string_view Name) const
{
    return static_cast<int32_t>(
        std::count_if(FItems.begin(), FItems.end(), [Name](const Subscription& s) { return s.Name == Name; }));
}

TGfxEvents& GfxEvents()
{
    static TGfxEvents events;
    return events;
}

namespace {
bool connected = false;
}

bool GfxConnect()
{
    if (!connected) {
        // Set before the events are raised, so a handler that calls GfxConnect again returns at
        // once instead of raising them a second time.
        connected = true;
        GfxEvents().Notify(evGfxCreate);
        GfxEvents().Notify(evTimerReset);
    }
    return true;
}

void GfxDisconnect()
{
    if (connected) {
        connected = false;
        GfxEvents().Notify(evGfxDestroy);
    }
}

bool GfxConnected()
{
    return connected;
}

} // namespace quorvane::platform
