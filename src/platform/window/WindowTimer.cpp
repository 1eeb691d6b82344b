/*
 * Keeps the window's timers and fires the due ones when the message loop calls Dispatch. Timers
 * join a queue when built and leave it when destroyed; the queue holds bare pointers, so it must
 * outlive them. Dispatch lists the due timers first and looks each one up again before firing,
 * since handlers may change or destroy timers.
 */
#include "platform/window/WindowTimer.h"

#include "platform/window/HighResClock.h"

#include <algorithm>
#include <utility>

namespace quorvane::platform {

TTimerQueue::TTimerQueue() : TTimerQueue(HighResTimeMs) {}

TTimerQueue::TTimerQueue(TClockFn clock) : clock_(std::move(clock)) {}

TTimerQueue& TTimerQueue::Main()
{
    static TTimerQueue queue;
    return queue;
}

void TTimerQueue::SetClock(TClockFn clock)
{
    const double before = Now();
    clock_ = std::move(clock);
    // Due times are readings of the old clock, so they move by the difference: going from 5000 to
    // 200 shifts by -4800, and a tick due at 5300 becomes 500, still 300 ms away.
    const double shift = Now() - before;
    for (TWindowTimer* timer : timers_)
        timer->due_ += shift;
}

void TTimerQueue::Add(TWindowTimer* timer)
{
    timers_.push_back(timer);
}

void TTimerQueue::Remove(TWindowTimer* timer)
{
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void TTimerQueue::Dispatch()
{
    const double now = Now();
    // Serials, not pointers: a handler may destroy a timer and a new one may take its address.
    struct Due {
        double time;
        uint64_t serial;
    };
    std::vector<Due> due;
    // A timer created by a handler is not in this list, so it waits for a later Dispatch.
    for (const TWindowTimer* timer : timers_) {
        if (timer->enabled_ && timer->interval_ > 0 && !timer->firing_ && timer->due_ <= now)
            due.push_back({timer->due_, timer->serial_});
    }
    // The longest overdue fires first; ties keep the order in which the timers joined.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
    for (const Due& entry : due) {
        const auto found = std::find_if(timers_.begin(), timers_.end(),
                                        [&](const TWindowTimer* t) { return t->serial_ == entry.serial; });
        if (found == timers_.end())
            continue;
        TWindowTimer& timer = **found;
        // An earlier handler may have switched it off or restarted it.
        if (!timer.enabled_ || timer.interval_ == 0 || timer.due_ > now)
            continue;
        // Set before the handler runs, so a restart made by the handler wins. With an interval of
        // 100, a tick due at 1000 but dispatched at 1350 fires once and is next due at 1450.
        timer.due_ = now + timer.interval_;
        if (timer.oneShot_)
            timer.enabled_ = false;
        if (!timer.OnTimer)
            continue;
        const uint64_t serial = timer.serial_;
        timer.firing_ = true;
        // A copy, so that a handler that replaces OnTimer or frees the timer stays valid.
        const TWindowTimer::TNotifyEvent handler = timer.OnTimer;
        handler(timer);
        // Looked up afresh, because the handler may have destroyed the timer, leaving the
        // reference dangling, or grown the list, invalidating the iterator.
        const auto still =
            std::find_if(timers_.begin(), timers_.end(), [&](const TWindowTimer* t) { return t->serial_ == serial; });
        if (still != timers_.end())
            (*still)->firing_ = false;
    }
}

double TTimerQueue::NextDue() const
{
    double next = -1.0;
    for (const TWindowTimer* timer : timers_) {
        // Timers without a handler are left out, so they do not wake the loop for nothing. The
        // result may lie in the past when a tick is overdue.
        if (timer->enabled_ && timer->interval_ > 0 && timer->OnTimer && (next < 0.0 || timer->due_ < next))
            next = timer->due_;
    }
    return next;
}

TWindowTimer::TWindowTimer(uint32_t intervalMs, bool enabled, TTimerQueue& queue)
    : queue_(queue), serial_(queue.nextSerial_++), interval_(intervalMs), enabled_(enabled)
{
    queue_.Add(this);
    Restart();
}

TWindowTimer::~TWindowTimer()
{
    queue_.Remove(this);
}

void TWindowTimer::Restart()
{
    due_ = queue_.Now() + interval_;
}

void TWindowTimer::SetInterval(uint32_t milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Restart();
}

void TWindowTimer::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    // Switching off leaves the old due time in place; it does no harm, as switching on always sets
    // a new one.
    enabled_ = value;
    if (enabled_)
        Restart();
}

} // namespace quorvane::platform
