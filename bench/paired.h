// A benchmark that times the subject and its baseline in turn within every
// round (the order alternating from round to round) and keeps the least
// processor time each side needed. Disturbance from other work on a shared
// machine then falls on both sides alike, and the minimum over many rounds is
// the closest either side gets to its undisturbed cost.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <limits>

namespace paired {

template <typename Action>
double threadNanoseconds(Action& action)
{
    timespec start{}, stop{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    action();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &stop);
    return static_cast<double>(stop.tv_sec - start.tv_sec) * 1e9 + static_cast<double>(stop.tv_nsec - start.tv_nsec);
}

// Counters: subject_ns and baseline_ns (the least time of each side in this
// run) and ratio (their quotient). `tidy` runs untimed after each side, so
// that what one side leaves behind (a heap full of patterns, say) does not
// weigh on the other.
template <typename Subject, typename Baseline, typename Tidy>
void run(benchmark::State& state, Subject subject, Baseline baseline, Tidy tidy)
{
    double bestSubject = std::numeric_limits<double>::infinity();
    double bestBaseline = bestSubject;
    bool subjectFirst = true;
    auto timeSubject = [&] {
        const double t = threadNanoseconds(subject);
        if (t < bestSubject) bestSubject = t;
        tidy();
    };
    auto timeBaseline = [&] {
        const double t = threadNanoseconds(baseline);
        if (t < bestBaseline) bestBaseline = t;
        tidy();
    };
    for (auto _ : state) {
        if (subjectFirst) {
            timeSubject();
            timeBaseline();
        } else {
            timeBaseline();
            timeSubject();
        }
        subjectFirst = !subjectFirst;
    }
    state.counters["subject_ns"] = bestSubject;
    state.counters["baseline_ns"] = bestBaseline;
    state.counters["ratio"] = bestSubject / bestBaseline;
}

template <typename Subject, typename Baseline>
void run(benchmark::State& state, Subject subject, Baseline baseline)
{
    run(state, subject, baseline, [] {});
}

}  // namespace paired
