#pragma once
// Starts a fresh game through Launch on an in-memory store with the given saved levels,
// and runs it long enough (game minutes at 1/60 s frames) for every pool to have grown.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

class BenchFactory {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    static void Start(const std::vector<std::pair<std::string, int>>& savedLevels, int warmUpFrames);
    /// Times one frame per iteration and reports the heap allocations per tick.
    static void MeasureTicks(benchmark::State& state);
    static void Stop();
};
