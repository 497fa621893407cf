/*
 * Resets the engine singleton before and after each test, so no state carries over, and turns
 * seconds into whole ticks.
 */
#include "support/EngineTest.h"

#include <cmath>

EngineTest::EngineTest()
{
    engine::Engine::Reset();
    Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
}

EngineTest::~EngineTest() { engine::Engine::Reset(); }

void EngineTest::Run(int frames, float dt)
{
    for (int i = 0; i < frames; ++i) {
        Eng().Tick(dt);
    }
}

void EngineTest::RunSeconds(float seconds, float dt)
{
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Run(frames, dt);
}
