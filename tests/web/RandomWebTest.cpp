// The engine's random draws in the browser build, compiled with em++ and run under node:
// a seed must give the same numbers as on the desktop (tests/engine/RandomSequence.cpp).
// Prints "N passed, N failed"; exits 1 on any failure.
#include "../engine/RandomSequence.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

template <typename T>
void CheckSame(const std::vector<T>& drawn, const std::vector<T>& pinned, const std::string& what)
{
    if (drawn == pinned) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAILED: %s:", what.c_str());
    for (const T& value : drawn) {
        std::printf(" %s", std::to_string(value).c_str());
    }
    std::printf("\n");
}

} // namespace

int main()
{
    const RandomDraws drawn = DrawRandomSequence();
    const RandomDraws pinned = PinnedRandomSequence();
    CheckSame(drawn.reference, pinned.reference, "reference generator");
    CheckSame(drawn.raw, pinned.raw, "seed 1 raw");
    CheckSame(drawn.oreKinds, pinned.oreKinds, "RangeInclusive(1, 8)");
    CheckSame(drawn.columns, pinned.columns, "Range(0, 5)");
    CheckSame(drawn.offsets, pinned.offsets, "Range(-0.25, 0.25)");
    CheckSame(drawn.wholeIntRange, pinned.wholeIntRange, "RangeInclusive(INT_MIN, INT_MAX)");
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
