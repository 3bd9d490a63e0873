// zentrova-bench: run from the project root. After Google Benchmark's own table it prints every
// result as a ratio of the two floors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

void register_scene_benchmarks();

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const {
        const auto rand_floor = times_.find("floor/rand 76800");
        const auto copy_floor = times_.find("floor/frame copy");
        if (rand_floor == times_.end() || copy_floor == times_.end()) {
            return;
        }
        std::printf("\n%-46s %12s %10s %10s\n", "benchmark", "time (us)", "x rand", "x copy");
        for (const auto& [name, time] : times_) {
            std::printf("%-46s %12.1f %10.3f %10.2f\n", name.c_str(), time / 1000.0,
                        time / rand_floor->second, time / copy_floor->second);
        }
    }

  private:
    std::map<std::string, double> times_;  // ns per iteration
};

}  // namespace

int main(int argc, char** argv) {
    register_scene_benchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
