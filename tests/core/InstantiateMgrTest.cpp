/*
 * Checks the object pool through its visible effects: which object a take returns, how many stay
 * idle and how many objects the scene gains. Takes come from the head of a list kept per name and
 * returns go to its end. A take that finds fewer than two idle objects first makes more copies.
 * Play has to be started before the pool has a root object to parent its copies.
 */
#include "core/InstantiateMgr.h"

#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include "support/GameTest.h"

#include <string>
#include <vector>

namespace {

constexpr const char* PATH = "Ore";
constexpr const char* NAME = "Ingot3";

} // namespace

class Pool : public GameTest {
protected:
    Pool() { Eng().GetAssets().SetRoot(FORGEYARD_TEST_FIXTURE_DIR); }

    InstantiateMgr& Mgr() { return InstantiateMgr::Instance(); }
    engine::GameObject* Take() { return Mgr().GetFromObjectPool(PATH, NAME); }
    size_t Idle() { return Mgr().IdleCount(NAME); }
    size_t Objects() { return Eng().GetScene().ObjectCount(); }
    // Init alone leaves PoolRoot null. The game start message then creates the root and empties
    // the lists, so objects taken earlier are no longer tracked.
    void StartPlay()
    {
        Mgr().Init();
        Send::SendMsg(SendType::OnGameStart);
    }
};

TEST_F(Pool, FirstTakeMakesTwoAndKeepsOneSecondTakeMakesTwoMore)
{
    StartPlay();
    size_t before = Objects();
    engine::GameObject* first = Take();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Ingot3(Clone)");
    EXPECT_FALSE(first->ActiveSelf()) << "handed out unchanged: the caller activates it";
    EXPECT_EQ(Idle(), 1u);
    // One copy may consist of several scene objects, such as its Mesh child. The first take made
    // two copies, so half the growth is the size of one.
    size_t perCopy = (Objects() - before) / 2;

    engine::GameObject* second = Take();
    EXPECT_NE(second, first);
    // One idle object plus two new copies, less the one handed out, leaves two.
    EXPECT_EQ(Idle(), 2u);
    EXPECT_EQ(Objects() - before, 4 * perCopy);

    Take();
    EXPECT_EQ(Idle(), 1u) << "two idle objects: no refill";
    EXPECT_EQ(Objects() - before, 4 * perCopy);
}

TEST_F(Pool, CopiesStartAtTheOriginWithoutRotation)
{
    StartPlay();
    engine::GameObject* copy = Take();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), engine::Vec3(0.0f));
    EXPECT_EQ(copy->GetTransform().LocalRotation(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NE(copy->Find("Mesh"), nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &Mgr().PoolRoot()->GetTransform());
}

TEST_F(Pool, ReturnedObjectGoesToTheEndOfItsList)
{
    StartPlay();
    engine::GameObject* a = Take();  // list: b
    engine::GameObject* b = Take();  // refill: b c d -> c d
    engine::GameObject* holder = Eng().GetScene().CreateObject("Floor");
    a->GetTransform().SetParent(&holder->GetTransform());
    a->SetActive(true);

    Mgr().RecoveryObject(a);  // c d a
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr) << "returned objects go to the scene root";
    EXPECT_EQ(Idle(), 3u);

    // The list is c d a. Takes from three and then two idle objects make no copies, so c and d
    // come out in order and a is left alone.
    engine::GameObject* c = Take();
    engine::GameObject* d = Take();
    EXPECT_NE(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(Take(), a) << "refilled behind it, the returned object is now at the head";
}

TEST_F(Pool, ReturningAnObjectWithoutAListDoesNothing)
{
    StartPlay();
    engine::GameObject* holder = Eng().GetScene().CreateObject("Holder");
    // The name ends like that of a pooled copy, but no take has made a list for Stray. The return
    // must therefore leave the object active and under its parent, and log nothing.
    engine::GameObject* stray = Eng().GetScene().CreateObject("Stray(Clone)", &holder->GetTransform());
    Mgr().RecoveryObject(stray);
    EXPECT_TRUE(stray->ActiveSelf());
    EXPECT_EQ(stray->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(Mgr().IdleCount("Stray"), 0u);
    EXPECT_TRUE(m_log.Texts().empty());
}

TEST_F(Pool, TakesBeforePlayBeginsHaveNoParentAndThePlayResetForgetsThem)
{
    Mgr().Init();
    EXPECT_EQ(Mgr().PoolRoot(), nullptr);
    engine::GameObject* early = Take();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetTransform().Parent(), nullptr);
    EXPECT_EQ(Idle(), 1u);

    Send::SendMsg(SendType::OnGameStart);
    ASSERT_NE(Mgr().PoolRoot(), nullptr);
    EXPECT_EQ(Mgr().PoolRoot()->Name(), "ObjectPool");
    EXPECT_EQ(Eng().GetScene().FindRoot("ObjectPool"), Mgr().PoolRoot());
    EXPECT_EQ(Idle(), 0u) << "the early spare is forgotten";

    engine::GameObject* later = Take();
    EXPECT_NE(later, early);
    EXPECT_EQ(later->GetTransform().Parent(), &Mgr().PoolRoot()->GetTransform());
    EXPECT_EQ(Idle(), 1u);
}

TEST_F(Pool, MissingTemplateLogsAndYieldsNothing)
{
    StartPlay();
    EXPECT_EQ(Mgr().GetFromObjectPool("Ore", "Ingot99"), nullptr);
    EXPECT_TRUE(m_log.Contains("Failed Load_UIPrefab from Prefab/Ore/Ingot99"));
    // Asking for the object directly fails in the same way, and neither call leaves an idle entry
    // behind.
    EXPECT_EQ(Mgr().GetObject("Ore", "Ingot99"), nullptr);
    EXPECT_EQ(Mgr().IdleCount("Ingot99"), 0u);
}

TEST_F(Pool, AReservedPoolFillsToItsReserveAndStopsGrowingWhileFewerAreInUse)
{
    StartPlay();
    constexpr size_t RESERVE = 6;
    auto take = [this] { return Mgr().GetFromObjectPool(PATH, NAME, RESERVE); };
    const size_t before = Objects();
    std::vector<engine::GameObject*> inUse{take()};
    ASSERT_NE(inUse.front(), nullptr);
    // Six copies are made and one is handed out, so five stay idle.
    EXPECT_EQ(Idle(), RESERVE - 1) << "filled to the reserve on the first take";
    const size_t made = Objects() - before;

    // Up to RESERVE - 1 in use at once, all returned and taken again, round after round.
    for (int round = 0; round < 3; ++round) {
        // Use grows from one object to five while the idle count falls from five to one. The last
        // of these takes still finds two idle objects, so none of them refills.
        while (inUse.size() < RESERVE - 1) {
            inUse.push_back(take());
        }
        for (engine::GameObject* go : inUse) {
            Mgr().RecoveryObject(go);
        }
        // All five are back, making six idle, and one is taken again. The old pointers are
        // replaced together, so the next round returns no object twice.
        inUse.assign(1, take());
    }
    EXPECT_EQ(Objects() - before, made) << "no copy made after the first fill";

    while (inUse.size() < RESERVE - 1) {
        inUse.push_back(take());
    }
    EXPECT_EQ(Idle(), 1u);
    // This take finds a single idle object. The pool fills up to six before handing one out, which
    // leaves five.
    inUse.push_back(take());
    EXPECT_EQ(Idle(), RESERVE - 1) << "running low refills to the reserve, not by two";
    // Five new copies were added. Since made covers exactly six copies, made / RESERVE is the
    // object count of one.
    EXPECT_EQ(Objects() - before, made + made / RESERVE * (RESERVE - 1));
}
