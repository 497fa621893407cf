#include "support/GameTest.h"

#include "game/GameComponents.h"
#include "core/GameReset.h"

#include <cmath>
#include <memory>

GameTest::GameTest()
{
    GameReset::ResetAll();
    Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
    Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    GameComponents::RegisterAll();
}

GameTest::~GameTest() { GameReset::ResetAll(); }

engine::MemoryPreferenceStore& GameTest::Store()
{
    return static_cast<engine::MemoryPreferenceStore&>(Eng().Preferences());
}

void GameTest::Run(int frames, float dt)
{
    for (int i = 0; i < frames; ++i) {
        Eng().Tick(dt);
    }
}

void GameTest::RunSeconds(float seconds, float dt)
{
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Run(frames, dt);
}
