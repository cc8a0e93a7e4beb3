// Throughput of the parameter block's checksums against a plain read of the same
// buffer, in one run. Build in Release and run, on a quiet machine, for example
//   torvane_checksum_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// After the usual table it prints each checksum's speed as a share of the read pass
// (GB/s = 10^9 bytes per second; the median when repeated).

#include "project/AdditiveChecksum.h"
#include "project/Crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr std::size_t kSmall = std::size_t(1) << 20;
constexpr std::size_t kLarge = std::size_t(256) << 20;
constexpr const char *kReference = "MemoryRead";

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

template<typename Function> void run(benchmark::State &state, Function function)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const unsigned char *data = buffer(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(function(data, size));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

void MemoryRead(benchmark::State &state)
{
    run(state, readAll);
}

void CrcFolding(benchmark::State &state)
{
    if (!Crc32::hasFolding()) {
        state.SkipWithError("no carry-less multiplication on this processor");
        return;
    }
    run(state, [](const unsigned char *p, std::size_t n) { return Crc32::updateFolding(0, p, n); });
}

void CrcSlicing16(benchmark::State &state)
{
    run(state, [](const unsigned char *p, std::size_t n) { return Crc32::updateSlicing16(0, p, n); });
}

void ZlibCrc32(benchmark::State &state)
{
    run(state, [](const unsigned char *p, std::size_t n) { return crc32_z(0, p, n); });
}

void AdditiveSum(benchmark::State &state)
{
    run(state, AdditiveChecksum::compute);
}

// The console table, then every rate divided by the reference's rate at the same size.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.error_occurred || rate == run.counters.end())
                continue;
            // With repetitions the median stands for the benchmark, otherwise its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            Rate &entry = m_rates[run.run_name.args][run.run_name.function_name];
            if (median || (run.run_type == Run::RT_Iteration && !entry.median))
                entry = {rate->second.value, median};
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[size, rates] : m_rates) {
            const auto reference = rates.find(kReference);
            if (reference == rates.end())
                continue;
            std::printf("\nBuffer %s bytes, %s %.2f GB/s:\n", size.c_str(), kReference, reference->second.value / 1e9);
            for (const auto &[name, rate] : rates) {
                if (name != kReference)
                    std::printf("  %-14s %6.2f GB/s  %.2f x %s\n", name.c_str(), rate.value / 1e9,
                                rate.value / reference->second.value, kReference);
            }
        }
    }

private:
    struct Rate
    {
        double value = 0;
        bool median = false;
    };
    std::map<std::string, std::map<std::string, Rate>> m_rates; // by buffer size, then benchmark
};
} // namespace

BENCHMARK(MemoryRead)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(CrcFolding)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(CrcSlicing16)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(ZlibCrc32)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(AdditiveSum)->Arg(kSmall)->Arg(kLarge);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
