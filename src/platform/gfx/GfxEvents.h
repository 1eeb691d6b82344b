#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform {

class TGfxDevice;

// Names of the events the graphics services raise; handlers subscribe by name.
inline constexpr std::string_view evGfxCreate = "create";          // first GfxConnect
inline constexpr std::string_view evGfxDestroy = "destroy";        // GfxDisconnect
inline constexpr std::string_view evTimerReset = "timer-reset";    // after GfxConnect and after a device connects
inline constexpr std::string_view evDeviceInit = "device-init";    // before the device is made: add the swap chain
inline constexpr std::string_view evDeviceCreated = "created";     // device ready; a handler may report failure
inline constexpr std::string_view evDeviceReset = "reset";         // device (re)gained: rebuild textures
inline constexpr std::string_view evDeviceLost = "lost";           // device lost: free what a reset rebuilds
inline constexpr std::string_view evDeviceDestroyed = "destroyed"; // device going away: free every texture

struct TGfxEventParam {
    TGfxDevice* Device = nullptr; // nil for evGfxCreate, evGfxDestroy and evTimerReset
    bool Success = true;          // evDeviceCreated handlers set false to fail the connection
};

using TGfxEventHandler = std::function<void(TGfxEventParam&)>;

// Program-wide list of event subscriptions. Handlers run on the main thread in the order they
// subscribed; a handler may subscribe or unsubscribe others while an event is being raised
// (a handler removed during an event is not called after its removal).
class TGfxEvents {
public:
    // Returns the subscription's id (never 0).
    int32_t Subscribe(std::string_view Name, TGfxEventHandler Handler);
    void Unsubscribe(int32_t Id);
    // Raises the event; returns Param.Success after every handler ran.
    bool Notify(std::string_view Name, TGfxEventParam& Param);
    bool Notify(std::string_view Name, TGfxDevice* Device = nullptr);
    int32_t Count(std::string_view Name) const;

private:
    struct Subscription {
        int32_t Id;
        std::string Name;
        TGfxEventHandler Handler;
    };
    std::vector<Subscription> FItems;
    int32_t FNextId = 1;
};

TGfxEvents& GfxEvents();

// Connects the graphics services: the first call raises evGfxCreate and then evTimerReset.
// Always succeeds; later calls do nothing until GfxDisconnect.
bool GfxConnect();
// Raises evGfxDestroy when connected; a later GfxConnect raises the creation events again.
void GfxDisconnect();
bool GfxConnected();

} // namespace quorvane::platform
