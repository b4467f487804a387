#pragma once
// What every benchmark program prints after its table: each figure, its target, and whether it is met.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sched.h>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// One core, the one we are on, so that the figures are a single core's and the scheduler does not
// move us mid-run.
inline void pinToOneCore() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// The core we are on and the next one we may use; nothing when there is no second to be had.
inline std::optional<std::pair<int, int>> coreAndNext() {
    const int cpu = sched_getcpu();
    cpu_set_t allowed;
    if (cpu < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    for (int step = 1; step < CPU_SETSIZE; ++step)
        if (const int other = (cpu + step) % CPU_SETSIZE; CPU_ISSET(other, &allowed))
            return std::pair{cpu, other};
    return std::nullopt;
}

// Keeps one thread (0: the calling one) to one core.
inline bool pinThread(pid_t thread, int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(thread, sizeof set, &set) == 0;
}

// The q-quantile (0 to 1) of samples, nearest rank.
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

inline double mean(const std::vector<double>& samples) {
    double sum = 0.0;
    for (double s : samples)
        sum += s;
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

struct Figure {
    std::string name;
    std::string value;  // as printed, with its unit
    std::string target; // empty when it has none
    bool met = true;
    std::string key; // the figure's name for tools; empty: printed only
    double number = 0.0, goal = 0.0;
    bool atMost = true;
};

inline std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

class Summary {
  public:
    void info(std::string name, std::string value) {
        Figure f;
        f.name = std::move(name);
        f.value = std::move(value);
        figures_.push_back(std::move(f));
    }
    void target(std::string name, std::string value, std::string target, bool met) {
        Figure f;
        f.name = std::move(name);
        f.value = std::move(value);
        f.target = std::move(target);
        f.met = met;
        figures_.push_back(std::move(f));
    }
    // A figure with a numeric target, also written for tools under `key` (see writeFigures). `fmt`
    // prints the number (and the goal) with its unit.
    void atMost(std::string name, std::string key, double number, const char* fmt, double goal) {
        keyed(std::move(name), std::move(key), number, fmt, goal, true);
    }
    void atLeast(std::string name, std::string key, double number, const char* fmt, double goal) {
        keyed(std::move(name), std::move(key), number, fmt, goal, false);
    }
    // Prints every figure; the number of targets missed.
    int print(const char* title) const {
        int missed = 0;
        std::printf("\n== %s ==\n", title);
        for (const Figure& f : figures_) {
            if (f.target.empty()) {
                std::printf("  %-34s %s\n", f.name.c_str(), f.value.c_str());
                continue;
            }
            missed += !f.met;
            std::printf("  %-34s %-22s target %-12s %s\n", f.name.c_str(), f.value.c_str(), f.target.c_str(),
                        f.met ? "met" : "MISSED");
        }
        std::printf("\n");
        std::fflush(stdout);
        writeFigures();
        return missed;
    }

  private:
    void keyed(std::string name, std::string key, double number, const char* fmt, double goal, bool atMost) {
        const bool met = atMost ? number <= goal : number >= goal;
        Figure f;
        f.name = std::move(name);
        f.value = format(fmt, number);
        f.target = (atMost ? "<= " : ">= ") + format(fmt, goal);
        f.met = met;
        f.key = std::move(key);
        f.number = number;
        f.goal = goal;
        f.atMost = atMost;
        figures_.push_back(std::move(f));
    }
    // Appends "key<TAB>value<TAB>target" lines, plain numbers, to the file $LONGSHOT_BENCH_FIGURES
    // names (scripts/bench.sh collects every program's there).
    void writeFigures() const {
        const char* path = std::getenv("LONGSHOT_BENCH_FIGURES");
        if (!path || !*path) return;
        std::FILE* out = std::fopen(path, "a");
        if (!out) return;
        for (const Figure& f : figures_)
            if (!f.key.empty())
                std::fprintf(out, "%s\t%.6g\t%s%.6g\n", f.key.c_str(), f.number,
                             f.atMost ? "<=" : ">=", f.goal);
        std::fclose(out);
    }

    std::vector<Figure> figures_;
};

// Runs the benchmarks the command line asks for; false when it names something unknown.
inline bool runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

} // namespace bench
