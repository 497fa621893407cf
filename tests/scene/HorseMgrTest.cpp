/*
 * Runs the horse cart through the shipped factory and records the floors it stops at, along with
 * its animation and the idle horses beside it. Start saves the built floors, initialises the
 * managers and sends OnGameStart; RunStops then ticks engine, factory view and horses in that
 * order and notes a floor id whenever the cart becomes full. The order of the recorded ids is what
 * shows how floors take turns. Tests that run at two frame times reset the game between the
 * passes.
 */
#include "core/InstantiateMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SplineFollower.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "refdata/RefDataMgr.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/FloorView.h"
#include "scene/HorseInfo.h"
#include "scene/HorseMgr.h"
#include "support/GameTest.h"

#include <cmath>

#include <vector>

namespace {

// The shipped factory with some floors built; the cart is started by OnGameStart and
// ticked the way Launch ticks it. Stops are recorded by the floor id they happened at.
class HorseMgrTest : public GameTest {
protected:
    // The floors are saved before the managers are initialised, and OnGameStart goes last because
    // it sets the cart going and needs all of them ready. An empty list gives a factory without
    // built floors.
    void Start(std::initializer_list<const char*> builtFloors)
    {
        for (const char* key : builtFloors) {
            LocalSave::SetInt(key, 1);
        }
        RefDataMgr::Instance().InitBasic();
        InstantiateMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        FactoryMgr::Instance().Init();
        FactoryViewMgr::Instance().Init();
        HorseMgr::Instance().Init();
        Send::SendMsg(SendType::OnGameStart);
    }

    /// A fresh game with no stops recorded, for a second run in one test.
    void ResetGame()
    {
        FreshGame();
        m_stops.clear();
    }

    /// Ticks until `stops` stops have happened (or a time limit), recording each stop's floor.
    void RunStops(size_t stops, float dt, float maxSeconds = 600.0f)
    {
        HorseMgr& horses = HorseMgr::Instance();
        // A stop is counted when the cart turns from not full to full. Starting from the present
        // state keeps a call made during a stop from counting that stop again.
        bool wasFull = horses.IsFull();
        // The target is a total, since m_stops is kept between calls: RunStops(3) followed by
        // RunStops(6) adds three stops. A target that is already reached ticks nothing.
        for (int frame = 0; m_stops.size() < stops && frame * dt < maxSeconds; ++frame) {
            Eng().Tick(dt);
            FactoryViewMgr::Instance().Update();
            horses.Update();
            if (horses.IsFull() && !wasFull) {
                m_stops.push_back(StoppedAt());
            }
            wasFull = horses.IsFull();
        }
    }

    int StoppedAt() const
    {
        // The cart is matched to a floor by x alone, within 1.5 units; ids without a view are
        // skipped, and -1 means that it became full away from the floors checked.
        const float x = HorseMgr::Instance().Horse()->Position().x;
        FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
        for (int id = 0; id < 5; ++id) {
            if (FloorView* floor = view->GetFloorViewWithFloorID(id)) {
                if (std::abs(floor->Trans()->Position().x - x) < 1.5f) {
                    return id;
                }
            }
        }
        return -1;
    }

    std::vector<int> m_stops;
};

TEST_F(HorseMgrTest, SpawnsTwoIdleHorsesAndACartOnTheHorseLine)
{
    Start({"Floor_Sword"});
    HorseMgr& horses = HorseMgr::Instance();
    ASSERT_EQ(horses.HorseList().size(), 2u);
    EXPECT_EQ(horses.HorseList()[0]->ItemGO()->GetTransform().Position(), horses.spawnPos[0]);
    ASSERT_NE(horses.SpFollow(), nullptr);
    EXPECT_EQ(horses.SpFollow()->FollowSpeed(), horses.speed);
    EXPECT_EQ(horses.SpFollow()->Direction(), engine::FollowDirection::Backward);
    for (engine::Transform* crate : horses.Horse()->Find("box")->Children()) {
        EXPECT_TRUE(crate->gameObject().ActiveSelf());
    }
    // The waiting time must be a whole number of seconds from 8 to 14, both ends included.
    for (const auto& idle : horses.HorseList()) {
        EXPECT_GE(idle->WaitTime(), 8.0f);
        EXPECT_LE(idle->WaitTime(), 14.0f);
        EXPECT_EQ(idle->WaitTime(), std::floor(idle->WaitTime()));
    }
}

TEST_F(HorseMgrTest, StopsOncePerTripVisitingFloorsInTheOrderFirstMet)
{
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        ResetGame();
        Start({"Floor_Sword", "Floor_Axe", "Floor_Shield"});
        // Seven stops with three floors are two full rounds and the start of a third, so both the
        // first meeting and the repeated order are covered.
        RunStops(7, dt);
        // The cart meets the floors from the highest id first on its line; once all three
        // were met, one is re-armed per trip in that order.
        ASSERT_EQ(m_stops.size(), 7u);
        EXPECT_EQ(m_stops, (std::vector<int>{2, 1, 0, 2, 1, 0, 2}));
        EXPECT_EQ(HorseMgr::Instance().TriggerList().size(), 3u);
    }
}

TEST_F(HorseMgrTest, AFloorBuiltMidRunIsTheNextStop)
{
    Start({"Floor_Sword", "Floor_Axe"});
    RunStops(3, 1.0f / 60.0f);
    ASSERT_EQ(m_stops, (std::vector<int>{1, 0, 1}));
    // Announces floor 2 as built while the cart is already running; the save entry used by Start
    // is not touched here.
    Send::SendMsg(SendType::OnFloorUpgrade, {2});
    RunStops(6, 1.0f / 60.0f);
    // The new floor is met first; then index 2 re-arms it once more before the turn wraps.
    EXPECT_EQ(m_stops, (std::vector<int>{1, 0, 1, 2, 2, 1}));
    EXPECT_EQ(HorseMgr::Instance().TriggerList().size(), 3u);
}

TEST_F(HorseMgrTest, WaitsAtTheFarEndWhileNoFloorIsBuilt)
{
    Start({});
    HorseMgr& horses = HorseMgr::Instance();
    // No stop is expected, so the limit of 60 seconds is what ends this run.
    RunStops(1, 1.0f / 60.0f, 60.0f);
    EXPECT_TRUE(m_stops.empty());
    EXPECT_EQ(horses.SpFollow()->FollowSpeed(), 0.0f);
    EXPECT_EQ(horses.SpFollow()->Percent(), 1.0);
    auto* anim = horses.Horse()->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->GetBool("isRunning"));
}

TEST_F(HorseMgrTest, TheCartRunsWhileItMovesAndStandsWhileItStops)
{
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        ResetGame();
        Start({"Floor_Sword"});
        HorseMgr& horses = HorseMgr::Instance();
        auto* anim = horses.Horse()->gameObject().GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        RunStops(0, dt);
        // One frame after the start is enough for the animator to show the cart running.
        Eng().Tick(dt);
        horses.Update();
        EXPECT_TRUE(anim->GetBool("isRunning"));
        RunStops(1, dt);
        ASSERT_EQ(m_stops.size(), 1u);
        EXPECT_FALSE(anim->GetBool("isRunning")) << "stopped at the floor";
        // Waits for the cart to leave, for at most 600 frames, which is 10 or 20 seconds depending
        // on the frame time. The limit keeps the test from hanging if the cart stays put; the
        // check below then fails.
        for (int frame = 0; frame < 600 && horses.SpFollow()->FollowSpeed() == 0.0f; ++frame) {
            Eng().Tick(dt);
            horses.Update();
        }
        EXPECT_TRUE(anim->GetBool("isRunning")) << "on its way again";
    }
}

TEST_F(HorseMgrTest, IdleHorsesEatAtTheirOwnIntervals)
{
    Start({});
    HorseInfo& idle = *HorseMgr::Instance().HorseList()[0];
    const float first = idle.WaitTime();
    auto* anim = idle.ItemGO()->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    // The waiting time is in whole seconds, so the cast loses nothing: 8 seconds give 480 frames.
    // The horse must not be eating after 478 frames and must be eating after 482, which leaves two
    // frames for rounding on either side.
    const int frames = static_cast<int>(first * 60.0f);
    for (int i = 0; i < frames - 2; ++i) {
        Eng().Tick(1.0f / 60.0f);
        // Only this horse is updated, not the manager, so its timer moves on once per frame.
        idle.Update();
    }
    EXPECT_NE(anim->CurrentState(), "eat");
    for (int i = 0; i < 4; ++i) {
        Eng().Tick(1.0f / 60.0f);
        idle.Update();
    }
    EXPECT_EQ(anim->CurrentState(), "eat");
    // The timer must have restarted with the meal: the last four frames make up about 0.07
    // seconds, whereas a timer that ran on would be at 8 or more.
    EXPECT_LT(idle.CurTime(), 0.1f);
}

} // namespace
