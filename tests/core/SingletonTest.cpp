/*
 * Checks two kinds of singleton: plain managers made on first use, and components that live on a
 * scene object. Both are torn down by one global reset and can be made again afterwards. The test
 * managers write their names to a shared list when destroyed, which makes the order of teardown
 * visible.
 */
#include "core/CoDelegator.h"
#include "core/GameReset.h"
#include "core/Singleton.h"
#include "engine/GameObject.h"

#include "support/GameTest.h"

#include <string>
#include <vector>

namespace {

// The list lives outside the managers, so it can still be read after they are destroyed.
std::vector<std::string>& TornDown()
{
    static std::vector<std::string> names;
    return names;
}

class FirstMgr : public Singleton<FirstMgr> {
public:
    // Counts constructions, which shows whether a later Instance call made a new object or
    // returned the old one.
    FirstMgr() { ++made; }
    ~FirstMgr() override { TornDown().push_back("FirstMgr"); }
    static inline int made = 0;
};

class SecondMgr : public Singleton<SecondMgr> {
public:
    ~SecondMgr() override { TornDown().push_back("SecondMgr"); }
};

} // namespace

class Singletons : public GameTest {
protected:
    Singletons()
    {
        // The list and the counter are static and carry over from test to test, so each test
        // starts by clearing them.
        TornDown().clear();
        FirstMgr::made = 0;
    }
    engine::Scene& GetScene() { return Eng().GetScene(); }
};

TEST_F(Singletons, InstanceCreatesOnceOnFirstUse)
{
    // HasInstance only looks; asking does not create the instance.
    EXPECT_FALSE(FirstMgr::HasInstance());
    FirstMgr& first = FirstMgr::Instance();
    EXPECT_EQ(&FirstMgr::Instance(), &first);
    EXPECT_EQ(FirstMgr::made, 1);
}

TEST_F(Singletons, GameResetTearsDownInReverseOrderOfCreation)
{
    FirstMgr::Instance();
    SecondMgr::Instance();
    GameReset::ResetAll();

    // The manager made last goes first, so it may still use earlier ones while it is being
    // destroyed.
    EXPECT_EQ(TornDown(), (std::vector<std::string>{"SecondMgr", "FirstMgr"}));
    EXPECT_FALSE(FirstMgr::HasInstance());
    EXPECT_FALSE(SecondMgr::HasInstance());
    FirstMgr::Instance();
    EXPECT_EQ(FirstMgr::made, 2) << "a fresh instance after the reset";
}

TEST_F(Singletons, ComponentSingletonCreatesAnObjectNamedAfterItsType)
{
    CoDelegator& runner = CoDelegator::Instance();
    // With no component in the scene, the first call makes a root object named after the type and
    // puts the component on it.
    EXPECT_EQ(GetScene().FindRoot("CoDelegator"), &runner.gameObject());
    EXPECT_EQ(&CoDelegator::Instance(), &runner);
    EXPECT_EQ(GetScene().ObjectCount(), 1u);
}

TEST_F(Singletons, ComponentSingletonAdoptsAnExistingComponent)
{
    engine::GameObject* boot = GetScene().CreateObject("Boot");
    auto* runner = boot->AddComponent<CoDelegator>();
    // A component already in the scene becomes the instance, so no second object is made for it.
    EXPECT_EQ(&CoDelegator::Instance(), runner);
    EXPECT_EQ(GetScene().FindRoot("CoDelegator"), nullptr);
    EXPECT_FALSE(boot->Destroyed());
}

TEST_F(Singletons, SecondComponentCopyDestroysItselfAndLogs)
{
    CoDelegator& first = CoDelegator::Instance();
    engine::GameObject* spare = GetScene().CreateObject("Spare");
    spare->AddComponent<CoDelegator>();

    // The whole object that holds the second copy is destroyed, not just the component, so nothing
    // else should share an object with such a singleton.
    EXPECT_TRUE(spare->Destroyed());
    EXPECT_FALSE(first.gameObject().Destroyed());
    EXPECT_EQ(&CoDelegator::Instance(), &first);
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Warning), std::vector<std::string>{"has instance destory CoDelegator"});
}

TEST_F(Singletons, ComponentSingletonIsMadeAgainAfterGameReset)
{
    CoDelegator::Instance();
    GameReset::ResetAll();
    EXPECT_FALSE(CoDelegator::HasInstance());
    CoDelegator& again = CoDelegator::Instance();
    // The new instance has a root object in the scene again, so no stale pointer from before the
    // reset is used.
    EXPECT_EQ(GetScene().FindRoot("CoDelegator"), &again.gameObject());
}
