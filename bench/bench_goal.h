// Every benchmark states its goal beside its figure: the figure as a counter, and a label that names the
// goal and says whether this run met it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

// `figure` must be at most `goal` (atMost) or at least `goal` (!atMost).
inline void Bench_Goal(benchmark::State& state, const char* figure, double value, double goal,
                       bool atMost = true) {
    state.counters[figure] = value;
    const bool met = atMost ? value <= goal : value >= goal;
    char label[96];
    std::snprintf(label, sizeof label, "goal %s %s %g: %s", figure, atMost ? "<=" : ">=", goal,
                  met ? "met" : "NOT MET");
    state.SetLabel(label);
}

// Seconds per call of `work` over one round of `calls` calls.
template <typename F>
double Bench_SecondsPerCall(F&& work, int calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
        work();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
}
