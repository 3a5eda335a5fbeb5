// Mixer CPU time per second of output with 1, 8 and 32 voices playing; the
// counter "realtime_fraction" is the CPU time spent per second of sound.

#include "platform/audio/AudioDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using platform::AudioDevice;

static void MixOneSecond(benchmark::State& state)
{
    AudioDevice::SetBackend(platform::AudioBackend::ManualClock);
    AudioDevice::Open();
    for (int i = 0; i < state.range(0); ++i) {
        // Mixed formats and rates, so half the voices are resampled.
        const platform::PcmFormat format{1 + i % 2, 16, i % 2 ? 44100 : 22050};
        const platform::SoundBufferId id = AudioDevice::CreateBuffer(format, 88200, true);
        AudioDevice::SetVolume(id, -600);
        AudioDevice::Play(id, true);
    }
    std::vector<std::int16_t> out(static_cast<std::size_t>(AudioDevice::kOutputRate) * 2);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AudioDevice::Mix(out.data(), AudioDevice::kOutputRate);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_fraction"] = seconds / static_cast<double>(state.iterations());
    AudioDevice::Close();
}
BENCHMARK(MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
