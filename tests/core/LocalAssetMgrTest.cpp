/*
 * Checks how short asset names become full paths, and what the loader reports when nothing is
 * there. Failures are compared by their exact log text, which includes the resolved path, so a
 * changed folder or prefix shows up here.
 */
#include "core/LocalAssetMgr.h"

#include "engine/Assets.h"
#include "engine/Prefab.h"

#include "support/GameTest.h"

#include <functional>
#include <string>
#include <vector>

class AssetNames : public GameTest {
protected:
    AssetNames() { Eng().GetAssets().SetRoot(FORGEYARD_TEST_FIXTURE_DIR); }
    LocalAssetMgr& Mgr() { return LocalAssetMgr::Instance(); }
};

TEST_F(AssetNames, MissingAssetsLogTheLoadersMessage)
{
    struct Case {
        std::function<bool()> loadsNothing;
        const char* logged;
    };
    const Case cases[] = {
        {[this] { return Mgr().Load_UI("OrderWindow") == nullptr; }, "Failed UIPrb_Local from ui/Win_OrderWindow"},
        {[this] { return Mgr().Load_Prefab("Horse/Horse") == nullptr; }, "Failed Load_UIPrefab from Prefab/Horse/Horse"},
        {[this] { return Mgr().Load_UIPrefab("WindowMask") == nullptr; },
         "Failed Load_UIPrefab from ui/Prefab/WindowMask"},
        {[this] { return Mgr().Load_UISprite("UI", "order/Sword-1") == nullptr; },
         "Load_UISprite: sprite = Atlas/UI/order/Sword-1, failed!"},
    };
    for (const Case& c : cases) {
        // Without this, errors of earlier cases would still be in the log. The comparison below
        // expects exactly one.
        m_log.Clear();
        EXPECT_TRUE(c.loadsNothing()) << c.logged;
        EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), std::vector<std::string>{c.logged});
    }
}

TEST_F(AssetNames, TableLoadCallsBackBeforeReturningEvenWhenMissing)
{
    std::vector<std::string> received;
    // A null asset is noted as "nothing", so a failed load still shows that the callback ran.
    auto record = [&received](const engine::TextAsset* asset) {
        received.push_back(asset != nullptr ? asset->name : "nothing");
    };
    Mgr().Load_RefData("nosuchtable", record);
    // No frame is run in between, so the callback must have come during the call itself.
    EXPECT_EQ(received, std::vector<std::string>{"nothing"});
    EXPECT_TRUE(m_log.Contains("Failed Load_RefData from refdata/nosuchtable"));

    // Switches from the fixtures to the shipped assets, where the units table exists.
    Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
    Mgr().Load_RefData("units", record);
    EXPECT_EQ(received, (std::vector<std::string>{"nothing", "units"}));
}

TEST_F(AssetNames, PrefabNameIsUnderThePrefabFolder)
{
    PrefabRef prefab = Mgr().Load_Prefab("Ore/Ingot3");
    ASSERT_NE(prefab, nullptr);
    // The prefab's own name is the last part of the path, without its folder.
    EXPECT_EQ(prefab->Name(), "Ingot3");
    EXPECT_TRUE(m_log.Texts().empty());
}
