// zentrova-bench: run from the project root. After Google Benchmark's own table it prints every
// result as a ratio of the two floors, taking the median when the benchmarks are repeated
// (--benchmark_repetitions), and the targets of the two busiest layers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

void register_scene_benchmarks();

namespace {

constexpr const char* kRandFloor = "floor/rand 76800";
constexpr const char* kCopyFloor = "floor/frame copy";

// The layers that touch every pixel, and how close to one rand() per pixel they must stay.
struct Target {
    const char* name;
    double most;  // times the rand() floor
};
constexpr Target kTargets[] = {
    {"layer/static pass", 1.10},
    {"layer/dissolve, all blocks unfinished", 1.25},
    {"layer/dissolve, middle", 1.25},
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Repetitions may come one at a time (random interleaving) or together; aggregates only
    // when the repetitions themselves are not reported.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.str();
            const double ns =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                repetitions_[name].push_back(ns);
            } else if (run.aggregate_name == "median") {
                reported_medians_[name] = {ns, static_cast<std::size_t>(run.repetitions)};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const {
        const std::map<std::string, Result> results = collect();
        const auto rand_floor = results.find(kRandFloor);
        const auto copy_floor = results.find(kCopyFloor);
        if (rand_floor == results.end() || copy_floor == results.end()) {
            std::printf("\n(ratios need both floors: include \"floor/\" in the filter)\n");
            return;
        }
        const double rand_ns = rand_floor->second.ns, copy_ns = copy_floor->second.ns;
        std::printf("\nmedian wall time per iteration, and as a multiple of each floor\n");
        std::printf("%-46s %12s %5s %10s %10s\n", "benchmark", "time (us)", "reps", "x rand",
                    "x copy");
        for (const auto& [name, result] : results) {
            std::printf("%-46s %12.1f %5zu %10.3f %10.2f\n", name.c_str(), result.ns / 1000.0,
                        result.repetitions, result.ns / rand_ns, result.ns / copy_ns);
        }
        std::printf("\n");
        for (const Target& target : kTargets) {
            const auto found = results.find(target.name);
            if (found != results.end()) {
                const double ratio = found->second.ns / rand_ns;
                std::printf("%-46s %6.3f x rand, target <= %.2f: %s\n", target.name, ratio,
                            target.most, ratio <= target.most ? "met" : "NOT MET");
            }
        }
    }

  private:
    struct Result {
        double ns;
        std::size_t repetitions;
    };

    std::map<std::string, Result> collect() const {
        std::map<std::string, Result> results;
        for (const auto& [name, times] : repetitions_) {
            results[name] = {median(times), times.size()};
        }
        for (const auto& [name, result] : reported_medians_) {
            results.try_emplace(name, result);
        }
        return results;
    }

    std::map<std::string, std::vector<double>> repetitions_;  // ns per iteration, each repetition
    std::map<std::string, Result> reported_medians_;
};

}  // namespace

int main(int argc, char** argv) {
    register_scene_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
