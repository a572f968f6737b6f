#pragma once

// The benchmarks' common frame: the project's code and its floor (the bare library or a peer
// client doing the same work) run alternately in one process, so both see the same machine;
// unmeasured warm-up rounds come first; every round checks its result. Each benchmark prints
// rows "BENCH<TAB>measure<TAB>project<TAB>floor<TAB>ratio" that scripts/bench.sh gathers into
// one table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A round whose result is wrong: the benchmark fails instead of reporting a figure. A view, so
// that checks in a spinning loop cost no allocation of their message.
inline void check(bool ok, std::string_view what) {
    if (!ok) {
        throw std::runtime_error("wrong result: " + std::string(what));
    }
}

struct Samples {
    std::vector<double> ms;

    double quantile(double q) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const double at = q * double(sorted.size() - 1);
        const auto low = static_cast<size_t>(at);
        const size_t high = std::min(low + 1, sorted.size() - 1);
        return sorted[low] + (sorted[high] - sorted[low]) * (at - double(low));
    }
    double median() const { return quantile(0.5); }
    // Half the interquartile range: how far a typical round lies from the median.
    double spread() const { return (quantile(0.75) - quantile(0.25)) / 2; }
};

// The milliseconds `work` takes. A round that times itself (a peer process reporting its own
// clock) returns its figure from `work` instead.
inline double timeMs(const std::function<void()>& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
}

struct Paired {
    Samples project;
    Samples floor;
};

// `warmups` unmeasured rounds of each, then `rounds` measured ones, the two alternating.
// Each function runs one round and returns its milliseconds.
inline Paired paired(int warmups, int rounds, const std::function<double()>& project,
                     const std::function<double()>& floor) {
    for (int i = 0; i < warmups; ++i) {
        project();
        floor();
    }
    Paired result;
    for (int i = 0; i < rounds; ++i) {
        // Alternate which goes first so that neither always runs on a warmer cache.
        if (i % 2 == 0) {
            result.project.ms.push_back(project());
            result.floor.ms.push_back(floor());
        } else {
            result.floor.ms.push_back(floor());
            result.project.ms.push_back(project());
        }
    }
    return result;
}

inline std::string figure(const Samples& samples) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f ms ± %.2f", samples.median(), samples.spread());
    return text;
}

// One row: the measure, the project's median and spread, the floor's (named), and the ratio
// of the medians scaled by `scale` (per-item comparisons of different sizes) against `goal`
// (0 for none).
inline void row(const std::string& measure, const Samples& project, const std::string& floorName,
                const Samples& floor, double goal, double scale = 1) {
    const double ratio = project.median() / floor.median() * scale;
    char verdict[96] = "";
    if (goal > 0) {
        std::snprintf(verdict, sizeof verdict, " (goal ≤ %.1fx%s)", goal,
                      ratio <= goal ? "" : ", MISSED");
    }
    std::printf("BENCH\t%s\t%s\t%s %s\t%.2fx%s\n", measure.c_str(), figure(project).c_str(),
                floorName.c_str(), figure(floor).c_str(), ratio, verdict);
    std::printf("  project rounds:");
    for (double ms : project.ms) {
        std::printf(" %.2f", ms);
    }
    std::printf("\n  floor rounds:  ");
    for (double ms : floor.ms) {
        std::printf(" %.2f", ms);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The body of a benchmark's main: a failure (a wrong result, a peer that did not answer) is
// printed and fails the run.
inline int run(const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "benchmark failed: %s\n", failure.what());
        return 1;
    }
}

}  // namespace bench
