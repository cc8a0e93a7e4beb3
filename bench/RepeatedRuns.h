#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// For benchmarks whose runs vary with the machine's load: repeated, with the
// fastest and slowest repetition reported beside the median.
inline benchmark::internal::Benchmark *withRange(benchmark::internal::Benchmark *bench, int repetitions)
{
    return bench->Repetitions(repetitions)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}

// The command line with the repetitions of the different benchmarks taken in
// turns, so that a change in the load falls on the measured one and its
// reference alike; the same flag given on the command line still wins.
inline std::vector<char *> interleavedArguments(int argc, char **argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), interleave);
    return arguments;
}
