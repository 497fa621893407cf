// The tray end to end: a headless run of the game loop driven by a script drops two swords
// with the debug key W and merges them with a drag; the scene is checked after the run.

#include "app/GameLoop.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scene.h"
#include "model/Tray.h"
#include "support/WeaponRef.h"
#include "ui/BattleWindow.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The tray's container in the scene; the script addresses the swords as its children, by name and
// index.
constexpr const char* TRAY = "UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/OrderBG/Weapon";

// The parameter is the frame time in seconds that Play() hands to the loop.
class TrayScriptTest : public ::testing::TestWithParam<float> {
protected:
    TrayScriptTest()
        : m_session({FORGEYARD_TEST_ASSET_DIR, std::make_unique<engine::MemoryPreferenceStore>(), 11u, true})
    {
    }

    // Parses the script and runs the loop to its end, returning the loop's exit code. The session
    // belongs to the fixture and not to this call, so the scene and the tray can still be examined
    // afterwards. A script that fails to parse marks the test as failed, with the parser's
    // message.
    int Play(const std::string& text)
    {
        Script::ParseResult parsed = Script::Parse(text, "tray.txt");
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        std::ostringstream out;
        ScriptRunner runner(std::move(parsed.script), nullptr, out);
        GameLoop loop(m_session, nullptr, &runner, {std::nullopt, std::nullopt, GetParam()});
        return loop.Run();
    }

    // Declared before the session, so it is built first and destroyed last and also captures what
    // the session logs while starting and closing.
    engine::LogCapture m_log;
    GameSession m_session;
};

} // namespace

TEST_P(TrayScriptTest, TwoSwordsFromKeyWMergeByDragIntoOneOfLevelOne)
{
    const std::string tray = TRAY;
    const std::string script = "frames 30\n"
                               "click UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/OrderBG/btnUP\n"
                               "key W\nwait 0.5\nkey W\nwait 2\n"
                               // The held sword leaves the tray while dragged: the target is
                               // the first one left there.
                               "drag " + tray + "/imgSword(Clone)[1] " + tray + "/imgSword(Clone)[0]\n"
                               "frames 2\n";
    ASSERT_EQ(Play(script), 0) << ::testing::PrintToString(m_log.Texts(engine::LogLevel::Error));

    engine::GameObject* container = engine::Engine::Instance().GetScene().FindRoot("UIRoot2D(Clone)")->Find(
        "NormalCanvas/Win_BattleWindow/Root/OrderBG/Weapon");
    ASSERT_NE(container, nullptr);
    // Only active children count as swords on show; a pooled one may stay in the container while
    // inactive.
    std::vector<engine::GameObject*> shown;
    for (engine::Transform* child : container->GetTransform().Children()) {
        if (child->gameObject().ActiveSelf()) {
            shown.push_back(&child->gameObject());
        }
    }
    // An assertion that ends the test, because shown[0] is used from here on.
    ASSERT_EQ(shown.size(), 1u) << "the dragged sword went back to the pool";
    EXPECT_EQ(shown[0]->Name(), "imgSword(Clone)");
    // The children named "0" and "1" follow the level: at level 1 the second is active and the
    // first is not.
    EXPECT_FALSE(shown[0]->Find("0")->ActiveSelf());
    EXPECT_TRUE(shown[0]->Find("1")->ActiveSelf());

    // The model must agree with the scene: one weapon is listed, and its itemGO is the very object
    // found on show above.
    ASSERT_EQ(Tray::Instance().Weapons().size(), 1u);
    EXPECT_EQ(WeaponRef::Listed()[0]->itemGO, shown[0]);
    EXPECT_EQ(WeaponRef::Listed()[0]->level, 1);
    EXPECT_EQ(WeaponRef::Listed()[0]->floorType, FloorType::Sword);
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TrayScriptTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
