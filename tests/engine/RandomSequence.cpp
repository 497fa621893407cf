/*
 * Fills one RandomDraws from the live generator and another from fixed numbers, for tests to
 * compare. The draws come from a single generator, so their order and count matter: one extra draw
 * shifts those after it.
 */
#include "RandomSequence.h"

#include "engine/Random.h"

#include <climits>

RandomDraws DrawRandomSequence()
{
    RandomDraws draws;
    engine::Random random;
    random.Seed(42u, 54u);
    for (int i = 0; i < 6; ++i) {
        draws.reference.push_back(random.Next());
    }
    // Reseeding starts a new sequence; the later loops carry on from it without seeding again.
    random.Seed(1u);
    for (int i = 0; i < 4; ++i) {
        draws.raw.push_back(random.Next());
    }
    for (int i = 0; i < 8; ++i) {
        draws.oreKinds.push_back(random.RangeInclusive(1, 8));
    }
    for (int i = 0; i < 8; ++i) {
        draws.columns.push_back(random.Range(0, 5));
    }
    for (int i = 0; i < 4; ++i) {
        draws.offsets.push_back(random.Range(-0.25f, 0.25f));
    }
    for (int i = 0; i < 2; ++i) {
        draws.wholeIntRange.push_back(random.RangeInclusive(INT_MIN, INT_MAX));
    }
    return draws;
}

// The lists follow the field order of RandomDraws.
RandomDraws PinnedRandomSequence()
{
    return {
        {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu},
        {0xf063dc4bu, 0xb1241f91u, 0xf842f2c2u, 0xa65b6d95u},
        {2, 8, 6, 3, 3, 7, 2, 5},
        {2, 0, 2, 1, 3, 2, 4, 3},
        {0.132868707f, 0.139293909f, 0.132718652f, -0.0419267565f},
        {383508977, 1108286675},
    };
}
