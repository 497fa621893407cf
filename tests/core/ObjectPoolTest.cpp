/*
 * Exercises the pool that hands out copies of prefabs: Get loads a template on first need, copies
 * it under a parent, and later reuses copies that Recycle has taken back. The fixture points the
 * asset root at the test data and makes one parent object. The tests then tell fresh, kept and
 * reused objects apart by pointer, and count log lines to see how often a load was tried.
 */
#include "core/ObjectPool.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include "support/GameTest.h"

#include <filesystem>

class FloorPool : public GameTest {
protected:
    FloorPool()
    {
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_FIXTURE_DIR);
        // The transform belongs to the scene object "Floors"; the fixture only borrows the
        // pointer.
        m_parent = &Eng().GetScene().CreateObject("Floors")->GetTransform();
    }

    engine::Transform* m_parent = nullptr;
};

TEST_F(FloorPool, GetLoadsTheTemplateOnceAndNamesEveryCopyClone)
{
    // The first two arguments are the folder and the prefab name, and the last one asks for the
    // local placement to be reset.
    engine::GameObject* first = ObjectPool::Instance().Get("Floor", "Floor", m_parent, false);
    ASSERT_NE(first, nullptr);
    // Without the assets the second copy can only come from the kept template.
    Eng().GetAssets().SetRoot(std::filesystem::path(FORGEYARD_TEST_FIXTURE_DIR) / "missing");
    engine::GameObject* second = ObjectPool::Instance().Get("Floor", "Floor", m_parent, false);
    ASSERT_NE(second, nullptr);

    EXPECT_NE(first, second);
    for (engine::GameObject* copy : {first, second}) {
        EXPECT_EQ(copy->Name(), "Floor(Clone)");
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), m_parent);
        // The nested child shows that the whole hierarchy was copied, not just the root object.
        EXPECT_NE(copy->Find("Belt/End"), nullptr);
    }
    EXPECT_TRUE(m_log.Texts().empty());
}

TEST_F(FloorPool, ResetPositionZeroesLocalPlacementOtherwiseTheTemplatesStays)
{
    engine::GameObject* kept = ObjectPool::Instance().Get("Floor", "Floor", m_parent, false);
    engine::GameObject* reset = ObjectPool::Instance().Get("Floor", "Floor", m_parent, true);
    // (2, 3, 0) is the template's own placement, which a copy keeps when no reset is asked for.
    EXPECT_EQ(kept->GetTransform().LocalPosition(), engine::Vec3(2, 3, 0));
    EXPECT_EQ(reset->GetTransform().LocalPosition(), engine::Vec3(0.0f));
    EXPECT_EQ(reset->GetTransform().LocalEulerAngles(), engine::Vec3(0.0f));
}

TEST_F(FloorPool, RecycledCopyIsHandedOutAgainActiveUnderTheNewParent)
{
    engine::GameObject* copy = ObjectPool::Instance().Get("Floor", "Floor", m_parent, false);
    // Recycling does not destroy the object: the same pointer comes back and stays usable, only
    // inactive and detached from its parent.
    EXPECT_EQ(ObjectPool::Instance().Recycle(copy, true), copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr) << "no pool root: the scene root";

    engine::Transform* other = &Eng().GetScene().CreateObject("Other")->GetTransform();
    // Getting the same pointer proves reuse, since a fresh copy would have another address.
    EXPECT_EQ(ObjectPool::Instance().Get("Floor", "Floor", other, false), copy);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), other);
}

TEST_F(FloorPool, MissingTemplateLogsOnceAndYieldsNothing)
{
    EXPECT_EQ(ObjectPool::Instance().Get("Floor", "Tower", m_parent, false), nullptr);
    EXPECT_EQ(ObjectPool::Instance().Get("Floor", "Tower", m_parent, false), nullptr);
    // Two failed calls leave one line, because the second finds the remembered failure and does
    // not load again.
    EXPECT_EQ(m_log.Count("Failed Load_UIPrefab from Prefab/Floor/Tower"), 1) << "the failed load is kept too";
    // With an empty folder the path must not gain a double slash.
    EXPECT_EQ(ObjectPool::Instance().Get("", "Gate", m_parent, false), nullptr);
    EXPECT_TRUE(m_log.Contains("Failed Load_UIPrefab from Prefab/Gate")) << "no path: straight under Prefab";
}
