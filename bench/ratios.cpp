#include "ratios.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        // With repetitions the mean stands for the benchmark.
        const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
        if (!single && r.aggregate_name != "mean") continue;
        std::string name = r.run_name.str();
        const std::string suffix = "/real_time";
        if (name.size() > suffix.size() && name.ends_with(suffix))
            name.resize(name.size() - suffix.size());
        seconds_[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const Pair& p : pairs_) {
        const auto m = seconds_.find(p.measured), b = seconds_.find(p.bare);
        if (m == seconds_.end() || b == seconds_.end() || b->second <= 0) continue;
        if (!header) {
            std::printf("\n%-36s %10s %10s %7s\n", "measured / bare", "measured", "bare", "ratio");
            header = true;
        }
        std::printf("%-36s %8.1fms %8.1fms %7.2f\n", p.measured.c_str(), m->second * 1e3,
                    b->second * 1e3, m->second / b->second);
    }
}
