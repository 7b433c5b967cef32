// What the learning-record benchmarks share: the class tab bar's records tab timed from the tap
// to the screen's first snapshot after the reply, served on 127.0.0.1. Needs the test fixtures.
#pragma once

#include <functional>

#include <benchmark/benchmark.h>

namespace parlivo::bench {

class ScreenBench;

// A student's chart, the reply holding `days` daily rows of his (the first charted). The replies
// alternate in the first day's audio, so each reply shows. `beforeTaps`, when given, runs once
// between the set-up and the first tap.
void timeLearningRecordChart(benchmark::State& state, ScreenBench& bench, int days,
                             const std::function<void()>& beforeTaps = nullptr);

// A teacher's list of the class's `students` students, its first page of ten. The replies
// alternate in the list's total.
void timeTeacherLearningRecordList(benchmark::State& state, ScreenBench& bench, int students);

}  // namespace parlivo::bench
