#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, then for each pair of benchmarks the ratio of their
// real times: what the program runs against the fastest bare statement that
// gives the same result.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string measured, bare;
    };
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> seconds_;
};
