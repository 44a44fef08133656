#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Adds the statistic "min" to a benchmark run with repetitions; the ratios
// are taken from it.
benchmark::internal::Benchmark* withMinimum(benchmark::internal::Benchmark* b);

// The console report, then for each pair of benchmarks the ratios of their
// real and CPU times: what the program runs against the fastest bare
// statement that gives the same result. The embedded engine works in the
// calling thread, so on a busy machine the CPU ratio is the steadier one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string measured, bare;
    };
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Times {
        double real = 0, cpu = 0;  // seconds
    };
    std::vector<Pair> pairs_;
    std::map<std::string, Times> times_;
};
