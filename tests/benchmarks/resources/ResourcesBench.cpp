// Reading a Huffman-packed 5 MB archive entry, beside zlib's inflate of the
// same text; PackedVersusInflate times both in one loop and reports the
// packed read's speed relative to inflate.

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

struct Deflated {
    std::vector<Bytef> bytes;
    uLongf size = 0;
};

const Deflated& SameBytesDeflated()
{
    static const Deflated deflated = [] {
        const std::string& text = Text();
        Deflated d;
        d.size = compressBound(uLong(text.size()));
        d.bytes.resize(d.size);
        compress2(d.bytes.data(), &d.size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6);
        return d;
    }();
    return deflated;
}

void InflateSameBytes(benchmark::State& state)
{
    const Deflated& packed = SameBytesDeflated();
    std::vector<Bytef> out(Text().size());
    for (auto _ : state) {
        uLongf outSize = uLongf(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &outSize, packed.bytes.data(), packed.size));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Text().size()));
}

// Each iteration reads the packed entry and inflates the same text once,
// timing each side, so both see the same machine load; ratio is inflate's
// time over the packed read's (1 = as fast as inflate).
void PackedVersusInflate(benchmark::State& state)
{
    if (!PrepareArchive()) {
        state.SkipWithError("no archive");
        return;
    }
    const Deflated& packed = SameBytesDeflated();
    std::vector<char> out(Text().size());
    double packedSeconds = 0.0, inflateSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto start = Clock::now();
        FileHandle f = FileOpen("big.xml", "rb");
        benchmark::DoNotOptimize(FileRead(out.data(), 1, out.size(), f));
        FileClose(f);
        auto middle = Clock::now();
        uLongf outSize = uLongf(out.size());
        benchmark::DoNotOptimize(
            uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize, packed.bytes.data(), packed.size));
        auto stop = Clock::now();
        packedSeconds += std::chrono::duration<double>(middle - start).count();
        inflateSeconds += std::chrono::duration<double>(stop - middle).count();
    }
    double n = double(state.iterations());
    state.counters["packed_MBps"] = double(Text().size()) / (packedSeconds / n) / 1e6;
    state.counters["inflate_MBps"] = double(Text().size()) / (inflateSeconds / n) / 1e6;
    state.counters["ratio"] = inflateSeconds / packedSeconds;
}

} // namespace

BENCHMARK(ReadPackedEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(PackedVersusInflate)->Unit(benchmark::kMillisecond);
