// Throughput of the parameter block's checksums against a plain read of the same
// buffer, in one run. Build in Release and run, on a quiet machine, for example
//   torvane_checksum_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// After the usual table it prints time ratios: the read's time over a checksum's
// time is that checksum's speed as a share of the read's (the median when repeated).

#include "project/AdditiveChecksum.h"
#include "project/Crc32.h"

#include "TimeRatioReporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
struct Size
{
    std::size_t bytes;
    const char *label;
};

const Size kSizes[] = {{std::size_t(1) << 20, "1MiB"}, {std::size_t(256) << 20, "256MiB"}};

// One random buffer per size, made before the first timing and kept for the run.
const unsigned char *buffer(std::size_t size)
{
    static std::map<std::size_t, std::vector<unsigned char>> buffers;
    std::vector<unsigned char> &bytes = buffers[size];
    if (bytes.empty()) {
        bytes.resize(size);
        std::mt19937_64 engine(size);
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            const std::uint64_t word = engine();
            std::memcpy(bytes.data() + i, &word, sizeof word);
        }
    }
    return bytes.data();
}

// The physical reference: every byte is loaded once, 64 bytes per round.
[[gnu::noinline]] std::uint64_t readAll(const unsigned char *p, std::size_t length)
{
    using Vector = std::uint64_t __attribute__((vector_size(16)));
    Vector acc[4] = {};
    std::size_t i = 0;
    for (; i + 64 <= length; i += 64) {
        for (int lane = 0; lane < 4; ++lane) {
            Vector v;
            std::memcpy(&v, p + i + 16 * lane, sizeof v);
            acc[lane] ^= v;
        }
    }
    const Vector all = acc[0] ^ acc[1] ^ acc[2] ^ acc[3];
    std::uint64_t result = all[0] ^ all[1];
    for (; i < length; ++i)
        result ^= p[i];
    return result;
}

bool always()
{
    return true;
}

struct Pass
{
    const char *name;
    std::uint64_t (*function)(const unsigned char *, std::size_t);
    bool (*available)();
};

const Pass kPasses[] = {
    {"MemoryRead", readAll, always},
    // What the program runs: the fastest path this processor offers.
    {"Crc", [](const unsigned char *p, std::size_t n) -> std::uint64_t { return Crc32::compute(p, n); }, always},
    {"CrcWidestFolding",
     [](const unsigned char *p, std::size_t n) -> std::uint64_t { return Crc32::updateWidestFolding(0, p, n); },
     Crc32::hasWidestFolding},
    {"CrcWideFolding",
     [](const unsigned char *p, std::size_t n) -> std::uint64_t { return Crc32::updateWideFolding(0, p, n); },
     Crc32::hasWideFolding},
    {"CrcFolding", [](const unsigned char *p, std::size_t n) -> std::uint64_t { return Crc32::updateFolding(0, p, n); },
     Crc32::hasFolding},
    {"CrcSlicing16",
     [](const unsigned char *p, std::size_t n) -> std::uint64_t { return Crc32::updateSlicing16(0, p, n); }, always},
    {"ZlibCrc32", [](const unsigned char *p, std::size_t n) -> std::uint64_t { return crc32_z(0, p, n); }, always},
    {"AdditiveSum",
     [](const unsigned char *p, std::size_t n) -> std::uint64_t { return AdditiveChecksum::compute(p, n); }, always},
};

void run(benchmark::State &state, const Pass &pass, std::size_t size)
{
    if (!pass.available()) {
        state.SkipWithError("this processor lacks the instructions of this path");
        return;
    }
    const unsigned char *data = buffer(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(pass.function(data, size));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

std::string nameOf(const char *pass, const Size &size)
{
    return std::string(pass) + "_" + size.label;
}

void registerPasses()
{
    for (const Size &size : kSizes) {
        for (const Pass &pass : kPasses) {
            benchmark::RegisterBenchmark(nameOf(pass.name, size).c_str(), [&pass, &size](benchmark::State &state) {
                run(state, pass, size.bytes);
            })->UseRealTime();
        }
    }
}

// Each ratio is a time over a time, so a speed over a speed the other way round.
std::vector<TimeRatioReporter::Ratio> ratios()
{
    const char *crcGoals[] = {"(goal >= 0.6)", "(goal >= 0.8)"}; // by size, as in kSizes
    std::vector<TimeRatioReporter::Ratio> result;
    for (std::size_t i = 0; i < std::size(kSizes); ++i)
        result.push_back({nameOf("MemoryRead", kSizes[i]), nameOf("Crc", kSizes[i]), crcGoals[i]});
    for (const Size &size : kSizes)
        result.push_back({nameOf("ZlibCrc32", size), nameOf("CrcSlicing16", size), "(goal >= 1.0)"});
    return result;
}
} // namespace

int main(int argc, char **argv)
{
    registerPasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeRatioReporter reporter(ratios());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
