// zentrova-bench: run from the project root. After Google Benchmark's own table it prints every
// result as a ratio of the three floors, taking the median when the benchmarks are repeated
// (--benchmark_repetitions), and the targets of the two busiest layers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

void register_layer_fixturemarks();

namespace {

// These must match the registered names letter for letter, because results are looked up by them.
constexpr const char* kRandFloor = "floor/rand 76800";
constexpr const char* kNoiseFloor = "floor/noise generator 76800";
constexpr const char* kCopyFloor = "floor/frame copy";

// The layers that touch every pixel, and how far below one rand() per pixel they must stay.
struct Target {
    // The full registered name, "layer/" prefix included; a name that matches no result prints no
    // target line.
    const char* name;
    double most;  // times the rand() floor
};
constexpr Target kTargets[] = {
    {"layer/static pass", 0.15},
    {"layer/dissolve, all blocks unfinished", 0.20},
    {"layer/dissolve, middle", 0.20},
};

// Takes a copy because it sorts. An odd count gives the middle value, an even one the mean of the
// middle two: {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. The list must not be empty; collect() passes
// only lists that received at least one push_back.
double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Passes every run on to the console table and keeps its times by benchmark name, so that
// print_ratios() can compare them once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour is used only on a terminal, which keeps escape codes out of redirected output.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Repetitions may come one at a time (random interleaving) or together; aggregates only
    // when the repetitions themselves are not reported.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A failed run has no usable time, but the console reporter below still shows it.
            if (run.error_occurred) {
                continue;
            }
            // The run name carries no aggregate suffix, so a median lands under the same key as
            // its repetitions.
            const std::string name = run.run_name.str();
            // The multiplier is the number of units in a second: for microseconds 1e9 / 1e6 =
            // 1000, so 2.5 us is stored as 2500 ns.
            const double to_ns = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const Time time{run.GetAdjustedRealTime() * to_ns, run.GetAdjustedCPUTime() * to_ns};
            if (run.run_type == Run::RT_Iteration) {
                repetitions_[name].push_back(time);
            } else if (run.aggregate_name == "median") {
                reported_medians_[name] = {time, static_cast<std::size_t>(run.repetitions)};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const {
        const std::map<std::string, Result> results = collect();
        const auto rand_floor = results.find(kRandFloor);
        const auto noise_floor = results.find(kNoiseFloor);
        const auto copy_floor = results.find(kCopyFloor);
        // Every row divides by all three floors, so one left out by the filter means no table at
        // all.
        if (rand_floor == results.end() || noise_floor == results.end() ||
            copy_floor == results.end()) {
            std::printf("\n(ratios need every floor: include \"floor/\" in the filter)\n");
            return;
        }
        const Time rand_time = rand_floor->second.time, noise_time = noise_floor->second.time,
                   copy_time = copy_floor->second.time;
        std::printf(
            "\nmedians per iteration; ratios of wall time to the floors' (the CPU time ratio to\n"
            "the rand() floor, less disturbed by other programs on the machine, in brackets)\n");
        std::printf("%-46s %10s %10s %5s %8s %8s %8s %9s\n", "benchmark", "wall (us)", "cpu (us)",
                    "reps", "x rand", "(cpu)", "x noise", "x copy");
        for (const auto& [name, result] : results) {
            const Time& time = result.time;
            std::printf("%-46s %10.1f %10.1f %5zu %8.3f %8.3f %8.2f %9.2f\n", name.c_str(),
                        time.wall / 1000.0, time.cpu / 1000.0, result.repetitions,
                        time.wall / rand_time.wall, time.cpu / rand_time.cpu,
                        time.wall / noise_time.wall, time.wall / copy_time.wall);
        }
        std::printf("\n");
        for (const Target& target : kTargets) {
            const auto found = results.find(target.name);
            if (found != results.end()) {
                // Wall time alone decides the verdict; the CPU ratio is printed for comparison. A
                // layer at 30 us against a floor of 300 us gives 0.100, which meets a target of
                // 0.15.
                const double ratio = found->second.time.wall / rand_time.wall;
                std::printf("%-46s %6.3f x rand (cpu %.3f), target <= %.2f: %s\n", target.name,
                            ratio, found->second.time.cpu / rand_time.cpu, target.most,
                            ratio <= target.most ? "met" : "NOT MET");
            }
        }
    }

  private:
    struct Time {
        double wall;  // ns per iteration
        double cpu;
    };
    struct Result {
        Time time;
        std::size_t repetitions;
    };

    // Wall and CPU medians are taken separately, so the two may come from different repetitions.
    static Time median(std::vector<Time> times) {
        std::vector<double> wall, cpu;
        for (const Time& time : times) {
            wall.push_back(time.wall);
            cpu.push_back(time.cpu);
        }
        return {median_of(wall), median_of(cpu)};
    }

    std::map<std::string, Result> collect() const {
        std::map<std::string, Result> results;
        for (const auto& [name, times] : repetitions_) {
            results[name] = {median(times), times.size()};
        }
        for (const auto& [name, result] : reported_medians_) {
            // Adds a reported median only where no repetitions were kept under that name; a median
            // worked out above stays.
            results.try_emplace(name, result);
        }
        return results;
    }

    std::map<std::string, std::vector<Time>> repetitions_;
    std::map<std::string, Result> reported_medians_;
};

}  // namespace

int main(int argc, char** argv) {
    register_layer_fixturemarks();
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows, so whatever remains is a mistake and ends the
    // program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, which is what fills the reporter.
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
