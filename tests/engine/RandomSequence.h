#pragma once
// The random draws pinned for every platform: the engine test and the browser build's test
// (tests/web, under node) both compare what the generator gives with the same numbers.

#include <cstdint>
#include <vector>

struct RandomDraws {
    /// Raw outputs of the reference generator's own example (state 42, stream 54).
    std::vector<uint32_t> reference;
    /// Seed 1: raw outputs, then draws of the kinds the game makes, in this order.
    std::vector<uint32_t> raw;
    std::vector<int> oreKinds;       // RangeInclusive(1, 8)
    std::vector<int> columns;        // Range(0, 5)
    std::vector<float> offsets;      // Range(-0.25f, 0.25f)
    std::vector<int> wholeIntRange;  // RangeInclusive(INT_MIN, INT_MAX)
};

/// What the engine's generator draws now.
RandomDraws DrawRandomSequence();
/// What it must draw on every platform.
RandomDraws PinnedRandomSequence();
