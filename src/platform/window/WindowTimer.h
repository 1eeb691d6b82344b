#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quorvane::platform {

class TWindowTimer;

// The timers of the host window. The window's message loop calls Dispatch between frames on
// the main thread, so a tick never interrupts a frame. A due timer fires once per Dispatch
// however late it is (missed ticks are not made up), and its next tick is one interval
// after the dispatch that fired it.
class TTimerQueue {
public:
    using TClockFn = std::function<double()>; // milliseconds

    TTimerQueue();
    explicit TTimerQueue(TClockFn clock);
    TTimerQueue(const TTimerQueue&) = delete;
    TTimerQueue& operator=(const TTimerQueue&) = delete;

    // The queue every timer joins unless told otherwise; the host window dispatches it.
    static TTimerQueue& Main();

    double Now() const { return clock_(); }
    // Replaces the clock; running countdowns keep the time they had left.
    void SetClock(TClockFn clock);

    // Fires every timer due at the clock's current time. Handlers may enable, disable, retime,
    // create or destroy timers (their own included); a timer whose handler is still running
    // (a handler that runs the message loop) is not fired again inside it.
    void Dispatch();
    // Time of the earliest tick to come, or a negative value when no timer runs.
    double NextDue() const;

private:
    friend class TWindowTimer;
    void Add(TWindowTimer* timer);
    void Remove(TWindowTimer* timer);

    TClockFn clock_;
    std::vector<TWindowTimer*> timers_;
    uint64_t nextSerial_ = 1;
};

class TWindowTimer {
public:
    using TNotifyEvent = std::function<void(TWindowTimer& sender)>;

    explicit TWindowTimer(uint32_t intervalMs = 1000, bool enabled = false, TTimerQueue& queue = TTimerQueue::Main());
    ~TWindowTimer();
    TWindowTimer(const TWindowTimer&) = delete;
    TWindowTimer& operator=(const TWindowTimer&) = delete;

    uint32_t Interval() const { return interval_; }
    // A changed interval restarts the countdown; interval 0 never fires.
    void SetInterval(uint32_t milliseconds);
    bool Enabled() const { return enabled_; }
    // Switching on starts the countdown from now; setting the current value changes nothing.
    void SetEnabled(bool value);
    // A one-shot timer switches itself off just before its handler runs.
    bool OneShot() const { return oneShot_; }
    void SetOneShot(bool value) { oneShot_ = value; }

    TNotifyEvent OnTimer;
    intptr_t Tag = 0;

private:
    friend class TTimerQueue;
    void Restart();

    TTimerQueue& queue_;
    uint64_t serial_;
    uint32_t interval_;
    bool enabled_;
    bool oneShot_ = false;
    bool firing_ = false;
    double due_ = 0.0;
};

} // namespace quorvane::platform
