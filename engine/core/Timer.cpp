/*
 * Turns readings of a high-resolution counter into frame times. Each Update measures the distance
 * from the previous reading, stores it clamped in a ring of samples and blends the ring's mean
 * with the current frame into the delta, which then drives the blink phase and Advance. The
 * stopwatch shares none of this state and reads the platform counter directly.
 */
#include "engine/core/Timer.h"

#include "platform/System.h"

#include <cstring>

TimerClock TimerClock::System()
{
    TimerClock clock;
    clock.counter = [](void*) { return platform::PerformanceCounter(); };
    clock.frequency = platform::PerformanceFrequency();
    return clock;
}

Timer::Timer() : Timer(TimerClock::System()) {}

Timer::Timer(const TimerClock& clock) : m_clock(clock)
{
    // Update divides by this, so a zero or negative frequency becomes 1.
    m_frequency = clock.frequency > 0 ? double(clock.frequency) : 1.0;
    for (double& sample : m_samples)
        sample = kInitialSample;
    m_lastReading = m_clock.Read();
}

void Timer::Update()
{
    std::int64_t reading = m_clock.Read();
    double frameTime = double(reading - m_lastReading) / m_frequency;
    // A clock that went back gives an empty frame, never a negative one.
    m_frameTime = frameTime > 0.0 ? frameTime : 0.0;
    double clamped = double(float(m_frameTime < kMaxFrame ? m_frameTime : kMaxFrame));
    m_lastReading = reading;

    m_samples[m_sampleIndex] = clamped;
    m_sampleIndex = (m_sampleIndex + 1) % kSamples;
    double sum = 0.0;
    for (double sample : m_samples)
        sum += sample;
    // With a ring full of 0.01 s, a frame of 0.05 s makes the mean 0.012 and the delta 0.006 +
    // 0.025 = 0.031.
    m_delta = 0.5 * (sum / kSamples) + 0.5 * clamped;

    m_blinkPhase += GetDelta();
    // The phase restarts at zero and drops the remainder, so a blink period ends on a frame
    // boundary.
    if (m_blinkPhase >= 1.0f)
        m_blinkPhase = 0.0f;
}

void Timer::ResetSamples()
{
    for (double& sample : m_samples)
        sample = kInitialSample;
    m_frameTime = kInitialSample;
    m_delta = 0.01;
}

int Timer::GetChannelId(const char* name)
{
    if (!name)
        return -1;
    return std::strcmp(name, "time") == 0 ? 0 : 1;
}

float Timer::Advance(int channel, float time) const { return channel == 0 ? time + GetDelta() : time; }

namespace {
double StopwatchFrequency()
{
    static const double frequency = double(platform::PerformanceFrequency());
    return frequency;
}
} // namespace

void Stopwatch::Start() { m_start = platform::PerformanceCounter(); }

double Stopwatch::Elapsed() const { return double(platform::PerformanceCounter() - m_start) / StopwatchFrequency(); }
