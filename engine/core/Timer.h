#pragma once
// The frame timer: measures each frame with the high-resolution counter,
// keeps the raw frame time and a smoothed delta (half the mean of the last 20
// clamped frame times plus half the current one), a one-second blink phase
// and the time channels of animation clocks.

#include "engine/core/Singleton.h"

#include <cstdint>

// Where the timer reads the time; tests hand in their own clock.
struct TimerClock {
    std::int64_t (*counter)(void* context) = nullptr;
    void* context = nullptr;
    std::int64_t frequency = 1;

    // The platform's high-resolution counter.
    static TimerClock System();
    std::int64_t Read() const { return counter ? counter(context) : 0; }
};

class Timer : public Singleton<Timer> {
public:
    static constexpr int kSamples = 20;
    // 0.08 s and 0.01 s as single-precision values, widened.
    static constexpr double kMaxFrame = double(0.08f);
    static constexpr double kInitialSample = double(0.01f);

    Timer();
    explicit Timer(const TimerClock& clock);
    virtual ~Timer() = default;

    // One measurement; the frame calls it once per frame.
    void Update();

    float GetDelta() const { return float(m_delta); }
    // The last measured frame time, not clamped (0 when the clock went back).
    float GetFrameTime() const { return float(m_frameTime); }
    float GetDeltaUnlessPaused() const { return m_paused ? 0.0f : GetDelta(); }
    void SetPaused(bool paused) { m_paused = paused; }
    // Fills the ring with 0.01 s, so one long load does not distort the
    // frames after it.
    void ResetSamples();

    // -1 for no name, 0 for "time", 1 for any other name.
    static int GetChannelId(const char* name);
    // time + delta on channel 0, else time unchanged.
    float Advance(int channel, float time) const;
    // On while the blink phase is at most 0.5.
    bool IsBlinkOn() const { return m_blinkPhase <= 0.5f; }

private:
    TimerClock m_clock;
    bool m_paused = false;
    double m_frameTime = 0.0;
    double m_delta = 0.0;
    double m_frequency = 1.0;
    double m_samples[kSamples];
    int m_sampleIndex = 0;
    float m_blinkPhase = 0.0f;
    std::int64_t m_lastReading = 0;
};

// Seconds elapsed since Start, on the high-resolution counter.
class Stopwatch {
public:
    void Start();
    double Elapsed() const;

private:
    std::int64_t m_start = 0;
};
