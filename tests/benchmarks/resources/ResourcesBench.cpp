// Reading a Huffman-packed 5 MB archive entry, beside zlib's inflate of the
// same bytes; the packed read reports its speed relative to inflate.

#include "engine/resources/File.h"
#include "engine/resources/Storage.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string& Text()
{
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < 5 * 1024 * 1024; ++i)
            t += "<Sprite name=\"item" + std::to_string(i * 7919 % 100003) + "\" x=\"12.5\" y=\"40\"/>\n";
        return t;
    }();
    return text;
}

bool PrepareArchive()
{
    static const bool ok = [] {
        std::filesystem::create_directories("bench_tree");
        std::ofstream("bench_tree/big.xml", std::ios::binary) << Text();
        std::string command = std::string(QH_BINARY_DIR "/tools/qhpack/qhpack bench.dat bench_tree 2>/dev/null");
        return std::system(command.c_str()) == 0 && OpenArchive("bench.dat");
    }();
    return ok;
}

double g_inflateSeconds = 0.0; // per run of the inflate benchmark

void ReadPackedEntry(benchmark::State& state)
{
    if (!PrepareArchive()) {
        state.SkipWithError("no archive");
        return;
    }
    std::vector<char> out(Text().size());
    for (auto _ : state) {
        FileHandle f = FileOpen("big.xml", "rb");
        benchmark::DoNotOptimize(FileRead(out.data(), 1, out.size(), f));
        FileClose(f);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Text().size()));
}

void InflateSameBytes(benchmark::State& state)
{
    const std::string& text = Text();
    uLongf packedSize = compressBound(uLong(text.size()));
    std::vector<Bytef> packed(packedSize);
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6);
    std::vector<Bytef> out(text.size());
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        uLongf outSize = uLongf(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &outSize, packed.data(), packedSize));
    }
    g_inflateSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       double(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// Runs after the inflate benchmark: the packed read's time over inflate's.
void PackedVersusInflate(benchmark::State& state)
{
    if (!PrepareArchive() || g_inflateSeconds <= 0.0) {
        state.SkipWithError("needs InflateSameBytes first");
        return;
    }
    std::vector<char> out(Text().size());
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        FileHandle f = FileOpen("big.xml", "rb");
        benchmark::DoNotOptimize(FileRead(out.data(), 1, out.size(), f));
        FileClose(f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["packed_MBps"] = double(Text().size()) / (seconds / double(state.iterations())) / 1e6;
    state.counters["inflate_MBps"] = double(Text().size()) / g_inflateSeconds / 1e6;
    state.counters["ratio"] = g_inflateSeconds / (seconds / double(state.iterations()));
}

} // namespace

BENCHMARK(ReadPackedEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(PackedVersusInflate)->Unit(benchmark::kMillisecond);
