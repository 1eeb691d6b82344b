/*
 * Turns elapsed milliseconds into frames and fixed-rate steps. Idle measures the time, adds it as
 * fractional steps and calls OnTimer; Process then runs the whole steps and marks the time as
 * used. Without a Process call since the last measurement, further time is dropped instead of
 * added.
 */
#include "shell/GfxTimer.h"

#include "platform/window/HighResClock.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

TGfxTimer MainTimer;

TGfxTimer::TClock TGfxTimer::SystemClock()
{
    return TClock{platform::HighResTimeMs, platform::SleepMs};
}

TGfxTimer::TGfxTimer() : TGfxTimer(SystemClock()) {}

TGfxTimer::TGfxTimer(TClock clock) : Clock(std::move(clock))
{
    SetSpeed(60.0f);
    SetMaxFPS(4000);
    QuickSampleTime = SlowSampleTime = Clock.Now();
}

void TGfxTimer::SetMaxFPS(int32_t value)
{
    FMaxFPS = std::max<int32_t>(value, 1);
    MinInvokeInterval = 1000.0 / FMaxFPS;
}

void TGfxTimer::SetSpeed(float value)
{
    FSpeed = std::max(value, 1.0f);
    ProcessTimeScale = FSpeed / 1000.0;
}

void TGfxTimer::Idle()
{
    const double t = Clock.Now();
    // The sample times follow the clock while disabled, so the pause is not counted as elapsed
    // time afterwards.
    if (!FEnabled) {
        QuickSampleTime = SlowSampleTime = t;
        QuickFrameCount = SlowFrameCount = 0;
        Clock.Sleep(5);
        return;
    }
    // A clock that has gone backwards would give negative intervals, so measuring starts afresh.
    if (t < QuickSampleTime || t < SlowSampleTime) {
        Reset();
        return;
    }

    ++QuickFrameCount;
    ++SlowFrameCount;
    if (t - SlowSampleTime >= 1000.0) {
        FFrameRate = static_cast<int32_t>(std::nearbyint(SlowFrameCount * 1000.0 / (t - SlowSampleTime)));
        SlowSampleTime = t;
        SlowFrameCount = 0;
    }

    const double e = t - QuickSampleTime;
    if (e >= 1.0) {
        FLatency = QuickFrameCount > 0 ? e / QuickFrameCount : 0.0;
        if (Processed) {
            // At speed 60 a 16 ms interval adds 16 * 0.06 = 0.96 of a step; the cap of 8 takes
            // hold above about 133 ms.
            DeltaAccum += static_cast<float>(std::min(e * ProcessTimeScale, 8.0));
            Processed = false;
        }
        QuickSampleTime = t;
        QuickFrameCount = 0;
    }

    if (OnTimer)
        OnTimer(*this);

    // Only limits below 500 FPS sleep. At 60 FPS the interval is 16.67 ms, so 5 ms after the
    // sample the rest is 12 ms.
    if (MinInvokeInterval > 2.0) {
        const double t2 = Clock.Now();
        if (t2 < QuickSampleTime || t2 < SlowSampleTime) {
            Reset();
        } else if (t2 - QuickSampleTime < MinInvokeInterval) {
            const auto rest = static_cast<int32_t>(std::nearbyint(MinInvokeInterval - (t2 - QuickSampleTime)));
            if (rest > 0)
                Clock.Sleep(rest);
        }
    }
}

void TGfxTimer::Process()
{
    Processed = true;
    int32_t n = static_cast<int32_t>(std::trunc(DeltaAccum));
    if (n < 1)
        return;
    if (FSingleCallOnly) {
        DeltaAccum = 0.0f;
        n = 1;
    }
    for (int32_t i = 0; i < n; ++i)
        if (OnProcess)
            OnProcess(*this);
    // Keeps the fraction for later: 2.75 runs two steps and leaves 0.75.
    DeltaAccum -= std::trunc(DeltaAccum);
}

void TGfxTimer::Reset()
{
    DeltaAccum = 0.0f;
    QuickSampleTime = SlowSampleTime = Clock.Now();
    QuickFrameCount = SlowFrameCount = 0;
}

} // namespace quorvane
