#pragma once

#include <cstdint>
#include <functional>

namespace quorvane {

// The fixed-rate main loop: the idle handler calls the frame handler on every idle pass, and the
// frame calls Process, which runs the process handler as many whole steps as have accumulated.
// Steps accumulate at `Speed` per second, at most 8 per measuring interval, so a stall never
// causes an avalanche of steps.
class TGfxTimer {
public:
    using TNotifyEvent = std::function<void(TGfxTimer& sender)>;

    // Millisecond clock and sleep; tests replace them to drive the timer in exact time.
    struct TClock {
        std::function<double()> Now;
        std::function<void(int32_t milliseconds)> Sleep;
    };
    static TClock SystemClock();

    TGfxTimer();
    explicit TGfxTimer(TClock clock);

    int32_t MaxFPS() const { return FMaxFPS; }
    void SetMaxFPS(int32_t value);
    float Speed() const { return FSpeed; }
    void SetSpeed(float value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool SingleCallOnly() const { return FSingleCallOnly; }
    void SetSingleCallOnly(bool value) { FSingleCallOnly = value; }
    int32_t FrameRate() const { return FFrameRate; }
    double Latency() const { return FLatency; }

    TNotifyEvent OnTimer;
    TNotifyEvent OnProcess;

    // One pass of the application's idle loop.
    void Idle();
    void Process();
    void Reset();

    void SetClock(TClock clock) { Clock = std::move(clock); }

private:
    int32_t FMaxFPS = 0;
    float FSpeed = 0.0f;
    bool FEnabled = false;
    int32_t FFrameRate = 0;
    bool Processed = false;
    double FLatency = 0.0;
    float DeltaAccum = 0.0f;
    double ProcessTimeScale = 0.0;
    double MinInvokeInterval = 0.0;
    double QuickSampleTime = 0.0;
    double SlowSampleTime = 0.0;
    int32_t QuickFrameCount = 0;
    int32_t SlowFrameCount = 0;
    bool FSingleCallOnly = false;
    TClock Clock;
};

// The program's one main-loop timer (speed 60, frame limit 4000 until the start-up sets it).
extern TGfxTimer MainTimer;

} // namespace quorvane
