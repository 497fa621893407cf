/*
 * Checks that a coroutine started through the delegator advances on game time and can be stopped.
 * The routine notes each step in a vector owned by the test, which runs frames and compares the
 * steps reached. Frame counts matter: each half-second wait takes 30 frames.
 */
#include "core/CoDelegator.h"

#include "support/GameTest.h"

#include <string>
#include <vector>

namespace {

// The coroutine keeps only the pointer, so the vector must outlive each step that still runs.
engine::Routine Deliver(std::vector<std::string>* steps)
{
    steps->push_back("fly");
    co_await engine::Wait(0.5f);
    steps->push_back("land");
    co_await engine::Wait(0.5f);
    steps->push_back("pay");
}

} // namespace

class CoDelegatorRunner : public GameTest {};

TEST_F(CoDelegatorRunner, RunsRoutineAtOnceAndResumesItOnGameTime)
{
    std::vector<std::string> steps;
    engine::RoutineHandle handle = CoDelegator::Instance().StartCoroutine(Deliver(&steps));
    EXPECT_EQ(steps, std::vector<std::string>{"fly"});
    Run(30);
    EXPECT_EQ(steps, (std::vector<std::string>{"fly", "land"}));
    Run(30);
    EXPECT_EQ(steps.back(), "pay");
    EXPECT_FALSE(CoDelegator::Instance().IsRunning(handle));
}

TEST_F(CoDelegatorRunner, StoppedByHandleBeforeItsWaitEndsRunsNoLaterStep)
{
    std::vector<std::string> steps;
    std::vector<std::string> other;
    CoDelegator& runner = CoDelegator::Instance();
    engine::RoutineHandle handle = runner.StartCoroutine(Deliver(&steps));
    runner.StartCoroutine(Deliver(&other));
    // One frame short of the 30 that end the first wait, so the stop comes while the routine is
    // still suspended.
    Run(29);
    runner.StopCoroutineEx(handle);
    EXPECT_FALSE(runner.IsRunning(handle));
    Run(120);
    EXPECT_EQ(steps, std::vector<std::string>{"fly"});
    EXPECT_EQ(other.size(), 3u) << "stopping one routine leaves the others";
}

TEST_F(CoDelegatorRunner, StoppingNoRoutineOrAFinishedOneDoesNothing)
{
    std::vector<std::string> steps;
    CoDelegator& runner = CoDelegator::Instance();
    engine::RoutineHandle handle = runner.StartCoroutine(Deliver(&steps));
    Run(60);
    runner.StopCoroutineEx(handle);
    runner.StopCoroutineEx(engine::NO_ROUTINE);
    EXPECT_EQ(steps.size(), 3u);
    // An empty routine has nothing to run and gets no handle.
    EXPECT_EQ(runner.StartCoroutine(engine::Routine()), engine::NO_ROUTINE);
}
