/*
 * Sets the game up around each test and offers helpers to tick it and to check the camera's view.
 */
#include "support/GameTest.h"

#include "game/GameComponents.h"
#include "core/GameReset.h"
#include "engine/Camera.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

GameTest::GameTest() { FreshGame(); }

void GameTest::FreshGame(std::unique_ptr<engine::MemoryPreferenceStore> store)
{
    // Comes first, because a root, store or registration made earlier would be lost in the
    // teardown.
    GameReset::ResetAll();
    Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
    Eng().SetPreferences(std::move(store));
    GameComponents::RegisterAll();
}

GameTest::~GameTest() { GameReset::ResetAll(); }

engine::MemoryPreferenceStore& GameTest::Store()
{
    // Valid as long as the test has not replaced the store that FreshGame installed.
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
    // Rounds up, less a little for float noise: 0.5 s at 1/60 s stays 30 frames even if the
    // quotient is 30.00001.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Run(frames, dt);
}

bool GameTest::SafeMiddleSees(const engine::Camera& camera, const std::vector<engine::Vec3>& outline)
{
    // Starts inverted so the first point sets both corners; an empty outline therefore gives
    // false.
    engine::Vec2 low(std::numeric_limits<float>::max());
    engine::Vec2 high(std::numeric_limits<float>::lowest());
    for (const engine::Vec3& point : outline) {
        const engine::Vec2 pixel(camera.WorldToScreenPoint(point));
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    const engine::Vec2 middle = Eng().GetScreen().SafeArea().Center();
    constexpr float SLACK = 1.0f;
    return middle.x >= low.x - SLACK && middle.x <= high.x + SLACK && middle.y >= low.y - SLACK &&
        middle.y <= high.y + SLACK;
}
