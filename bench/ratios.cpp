#include "ratios.h"

#include <algorithm>
#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        // With repetitions the fastest stands for the benchmark when it has
        // the statistic (withMinimum; reported after the mean), else the mean:
        // on a shared machine the slower runs carry the neighbours' work.
        const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
        if (!single && r.aggregate_name != "min" && r.aggregate_name != "mean") continue;
        std::string name = r.run_name.str();
        const std::string suffix = "/real_time";
        if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
        const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
        times_[name] = {r.GetAdjustedRealTime() / unit, r.GetAdjustedCPUTime() / unit};
    }
}

benchmark::internal::Benchmark* withMinimum(benchmark::internal::Benchmark* b) {
    return b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const Pair& p : pairs_) {
        const auto m = times_.find(p.measured), b = times_.find(p.bare);
        if (m == times_.end() || b == times_.end() || b->second.real <= 0 || b->second.cpu <= 0)
            continue;
        if (!header) {
            std::printf("\n%-30s %9s %9s %6s %9s %9s %6s\n", "measured / bare", "real", "bare",
                        "ratio", "cpu", "bare", "ratio");
            header = true;
        }
        const Times& x = m->second;
        const Times& y = b->second;
        std::printf("%-30s %7.1fms %7.1fms %6.2f %7.1fms %7.1fms %6.2f\n", p.measured.c_str(),
                    x.real * 1e3, y.real * 1e3, x.real / y.real, x.cpu * 1e3, y.cpu * 1e3,
                    x.cpu / y.cpu);
    }
}
