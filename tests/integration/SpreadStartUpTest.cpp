// The start-up spread over frames (the browser's) against the start-up in one frame (the
// desktop's): one step a tick at any frame time, and the same game once it is over.
#include "app/GameSession.h"
#include "app/PreferenceText.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The game as it stands: every object of the scene (path and whether it is active) and
/// every save row but the wall-clock time of the run.
struct GameState {
    std::vector<std::string> objects;
    std::vector<std::string> rows;

    bool operator==(const GameState&) const = default;
};

void AddObjects(const engine::Transform& transform, const std::string& parent, std::vector<std::string>& out)
{
    const engine::GameObject& object = transform.gameObject();
    const std::string path = parent + "/" + object.Name();
    out.push_back(path + (object.ActiveSelf() ? "" : " (inactive)"));
    for (const engine::Transform* child : transform.Children()) {
        AddObjects(*child, path, out);
    }
}

GameState CurrentState()
{
    GameState state;
    for (const engine::Transform* root : engine::Engine::Instance().GetScene().Roots()) {
        AddObjects(*root, "", state.objects);
    }
    for (const engine::PreferenceEntry& entry : engine::Engine::Instance().Preferences().List()) {
        if (entry.key != "LastRunTime") {
            state.rows.push_back(entry.key + "=" + PreferenceText::Format(entry.value));
        }
    }
    return state;
}

struct StartUpRun {
    /// Ticks until the start-up was over (the tick that ran its last step included).
    int startUpTicks = 0;
    GameState afterStartUp;
    /// After a further game second and a half.
    GameState later;
};

StartUpRun RunGame(bool spread, float delta)
{
    GameSession session({FORGEYARD_TEST_ASSET_DIR, std::make_unique<engine::MemoryPreferenceStore>(), 7u, false});
    if (spread) {
        session.SpreadStartUp();
    }
    StartUpRun run;
    while (!session.StartedUp() && run.startUpTicks < 100) {
        session.Tick(delta);
        ++run.startUpTicks;
    }
    run.afterStartUp = CurrentState();
    for (float time = 0.0f; time < 1.5f; time += delta) {
        session.Tick(delta);
    }
    run.later = CurrentState();
    return run;
}

class SpreadStartUpTest : public ::testing::Test {
protected:
    engine::LogCapture m_log;
};

} // namespace

TEST_F(SpreadStartUpTest, OneStepATickAtEveryFrameTimeAndTheSameGameAsTheStartUpInOneFrame)
{
    const StartUpRun whole = RunGame(false, 1.0f / 60.0f);
    ASSERT_EQ(whole.startUpTicks, 1);
    ASSERT_FALSE(whole.afterStartUp.objects.empty());
    ASSERT_FALSE(whole.afterStartUp.rows.empty());

    // A long frame (a step that took long) is still one tick and one step.
    for (const float delta : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f}) {
        SCOPED_TRACE(delta);
        const StartUpRun spread = RunGame(true, delta);
        EXPECT_EQ(spread.startUpTicks, 8);
        EXPECT_EQ(spread.afterStartUp, whole.afterStartUp);
    }
    // The game goes on the same at both frame rates.
    const StartUpRun at60 = RunGame(true, 1.0f / 60.0f);
    const StartUpRun at30 = RunGame(true, 1.0f / 30.0f);
    const StartUpRun whole30 = RunGame(false, 1.0f / 30.0f);
    EXPECT_EQ(at60.later.objects, whole.later.objects);
    EXPECT_EQ(at60.later.rows, whole.later.rows);
    EXPECT_EQ(at30.later.objects, whole30.later.objects);
    EXPECT_EQ(at30.later.rows, whole30.later.rows);
}
