// Reading the sample archive the build makes (qh.dat beside the program)
// through the file functions, each side of a comparison timed in the same
// loop on the same entries so that both see the same machine load:
//  - TextEntriesVersusInflate: every text and XML entry opened, read whole
//    and closed, beside zlib's inflate of the same bytes (each entry
//    deflated on its own at zlib's default level); ratio is inflate's time
//    over ours (1 = as fast as inflate).
//  - SmallPackedEntriesVersusBareDecode: every packed entry of at most
//    kSmallEntry bytes through the file functions, beside the bare decode of
//    the same code already in memory; ratio is the decode's time over ours
//    (1 = the file functions cost nothing beside the decode).
// Both sides are timed in the thread's CPU time. Run with
// --benchmark_repetitions=5 for min, median and max.

#include "engine/resources/File.h"
#include "engine/resources/Storage.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr long kSmallEntry = 4096;

struct SampleEntry {
    std::string path;
    std::size_t size = 0;            // decoded bytes
    std::vector<std::uint8_t> code;  // packed entries: the code as in the archive
    std::uint64_t bits = 0;          // packed entries: bits of code
    std::vector<Bytef> deflated;     // text entries: the bytes deflated
};

struct Sample {
    bool ok = false;
    std::vector<SampleEntry> text;  // text and XML entries
    std::vector<SampleEntry> small; // small packed entries
    std::size_t largest = 0;
};

bool IsText(const std::string& path)
{
    auto ends = [&](const char* tail) {
        std::string t(tail);
        return path.size() >= t.size() && path.compare(path.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".xml") || ends(".txt");
}

std::vector<std::uint8_t> ReadThroughFiles(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    FileHandle f = FileOpen(path.c_str(), "rb");
    if (!f)
        return bytes;
    std::uint8_t piece[4096];
    while (std::size_t got = FileRead(piece, 1, sizeof piece, f))
        bytes.insert(bytes.end(), piece, piece + got);
    FileClose(f);
    return bytes;
}

void Collect(const file::ArchiveDirectory& dir, const std::string& prefix, std::FILE* archive, Sample& sample)
{
    for (const file::ArchiveFileEntry& entry : dir.files) {
        SampleEntry e;
        e.path = prefix + entry.name;
        std::vector<std::uint8_t> bytes = ReadThroughFiles(e.path);
        e.size = bytes.size();
        sample.largest = std::max(sample.largest, e.size);
        if (entry.packed && long(e.size) <= kSmallEntry) {
            e.bits = entry.size;
            e.code.resize(std::size_t((e.bits + 7) / 8));
            if (std::fseek(archive, entry.offset, SEEK_SET) != 0 ||
                std::fread(e.code.data(), 1, e.code.size(), archive) != e.code.size())
                return;
            sample.small.push_back(e);
        }
        if (IsText(e.path)) {
            uLongf size = compressBound(uLong(bytes.size()));
            e.deflated.resize(size);
            compress2(e.deflated.data(), &size, bytes.data(), uLong(bytes.size()), Z_DEFAULT_COMPRESSION);
            e.deflated.resize(size);
            e.code.clear();
            sample.text.push_back(std::move(e));
        }
    }
    for (const file::ArchiveDirectory& sub : dir.dirs)
        Collect(sub, prefix + sub.name + "/", archive, sample);
}

const Sample& SampleArchive()
{
    static const Sample sample = [] {
        Sample s;
        const char* path = QH_BINARY_DIR "/qh.dat";
        std::FILE* raw = std::fopen(path, "rb");
        if (!raw || !OpenArchive(path)) {
            if (raw)
                std::fclose(raw);
            return s;
        }
        Collect(GetArchive()->GetRoot(), "", raw, s);
        std::fclose(raw);
        s.ok = !s.text.empty() && !s.small.empty();
        return s;
    }();
    return sample;
}

// The thread's CPU time: on a shared machine the time this thread ran, not
// the time other work took the core from it.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
};

double Seconds(double from, double to) { return to - from; }

void ReadWhole(const SampleEntry& e, std::vector<char>& out)
{
    FileHandle f = FileOpen(e.path.c_str(), "rb");
    benchmark::DoNotOptimize(FileRead(out.data(), 1, e.size, f));
    FileClose(f);
}

std::size_t TotalSize(const std::vector<SampleEntry>& entries)
{
    std::size_t total = 0;
    for (const SampleEntry& e : entries)
        total += e.size;
    return total;
}

void TextEntriesVersusInflate(benchmark::State& state)
{
    const Sample& sample = SampleArchive();
    if (!sample.ok) {
        state.SkipWithError("no sample archive " QH_BINARY_DIR "/qh.dat");
        return;
    }
    std::vector<char> out(sample.largest);
    double ours = 0.0, inflate = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (const SampleEntry& e : sample.text)
            ReadWhole(e, out);
        auto middle = Clock::now();
        for (const SampleEntry& e : sample.text) {
            uLongf size = uLongf(out.size());
            benchmark::DoNotOptimize(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, e.deflated.data(),
                                                uLong(e.deflated.size())));
        }
        auto stop = Clock::now();
        ours += Seconds(start, middle);
        inflate += Seconds(middle, stop);
    }
    const double bytes = double(TotalSize(sample.text)) * double(state.iterations());
    state.counters["entries"] = double(sample.text.size());
    state.counters["files_MBps"] = bytes / ours / 1e6;
    state.counters["inflate_MBps"] = bytes / inflate / 1e6;
    state.counters["ratio"] = inflate / ours;
}

void SmallPackedEntriesVersusBareDecode(benchmark::State& state)
{
    const Sample& sample = SampleArchive();
    if (!sample.ok) {
        state.SkipWithError("no sample archive " QH_BINARY_DIR "/qh.dat");
        return;
    }
    const file::Storage& storage = *GetArchive();
    std::vector<char> out(sample.largest);
    file::DecodedBytes decoded;
    double ours = 0.0, decode = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (const SampleEntry& e : sample.small)
            ReadWhole(e, out);
        auto middle = Clock::now();
        for (const SampleEntry& e : sample.small) {
            benchmark::DoNotOptimize(storage.DecodeBits(e.code.data(), e.code.size(), e.bits, decoded));
            benchmark::DoNotOptimize(decoded.data());
        }
        auto stop = Clock::now();
        ours += Seconds(start, middle);
        decode += Seconds(middle, stop);
    }
    const double bytes = double(TotalSize(sample.small)) * double(state.iterations());
    state.counters["entries"] = double(sample.small.size());
    state.counters["mean_bytes"] = double(TotalSize(sample.small)) / double(sample.small.size());
    state.counters["files_MBps"] = bytes / ours / 1e6;
    state.counters["decode_MBps"] = bytes / decode / 1e6;
    state.counters["ratio"] = decode / ours;
}

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

} // namespace

BENCHMARK(TextEntriesVersusInflate)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
BENCHMARK(SmallPackedEntriesVersusBareDecode)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
