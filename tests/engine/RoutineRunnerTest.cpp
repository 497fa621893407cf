/*
 * Checks how the engine's runner starts, suspends, wakes and stops coroutine routines. The small
 * routines at the top append named steps to a Trace owned by the test, and the tests compare those
 * steps after running a chosen number of frames. A wait given in seconds thus becomes an exact
 * frame count to check against. The routines keep plain pointers to traces and handles, so these
 * have to outlive the frames a test runs.
 */
#include "engine/RoutineRunner.h"

#include "support/EngineTest.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::Wait;

engine::RoutineRunner& Runner() { return engine::Engine::Instance().Routines(); }
long long Frame() { return engine::Engine::Instance().GetTime().FrameCount(); }

/// What a routine did, and on which frame it last woke.
struct Trace {
    std::vector<std::string> steps;
    // Stays -1 until a wait has ended; the time scale test reads -1 as "never woke".
    long long wokeAt = -1;
};

Routine WaitOnce(Trace* trace, float seconds)
{
    trace->steps.push_back("before");
    co_await Wait(seconds);
    trace->wokeAt = Frame();
    trace->steps.push_back("after");
}

Routine TwoWaits(Trace* trace)
{
    trace->steps.push_back("one");
    co_await Wait(0.1f);
    trace->steps.push_back("two");
    co_await Wait(0.1f);
    trace->steps.push_back("three");
}

// Takes a pointer to the handle because Start returns the handle only after the first step has
// run. Reading it before the first wait would still give NO_ROUTINE; after the wait the test has
// filled it in.
Routine StopsItself(Trace* trace, const RoutineHandle* self)
{
    trace->steps.push_back("one");
    co_await Wait(0.1f);
    Runner().Stop(*self);
    trace->steps.push_back(Runner().IsRunning(*self) ? "still running" : "stopped");
    // Stopping itself does not cut off the step in progress. The routine is dropped when it
    // reaches this wait, so "after stop" must not appear.
    co_await Wait(0.1f);
    trace->steps.push_back("after stop");
}

Routine Stops(Trace* trace, const RoutineHandle* victim)
{
    // Gives the test time to store the victim's handle, which does not exist yet when this routine
    // starts.
    co_await Wait(0.1f);
    Runner().Stop(*victim);
    trace->steps.push_back("stopped other");
}

Routine Inner(Trace* trace)
{
    trace->steps.push_back("inner first");
    // Even a wait of zero suspends, so the second half belongs to a later frame.
    co_await Wait(0.0f);
    trace->wokeAt = Frame();
    trace->steps.push_back("inner second");
}

Routine Outer(Trace* trace, Trace* inner)
{
    trace->steps.push_back("outer first");
    co_await Wait(0.1f);
    Runner().Start(Inner(inner));
    trace->steps.push_back("outer after start");
    trace->wokeAt = Frame();
}

// A throw in a coroutine body goes to its promise, not straight to the caller. With `atOnce` it
// happens while Start is still running the first step, otherwise while a frame resumes the
// routine.
Routine Throws(Trace* trace, bool atOnce)
{
    trace->steps.push_back("before");
    if (atOnce) {
        throw std::runtime_error("boom at once");
    }
    co_await Wait(0.1f);
    throw std::runtime_error("boom");
}

} // namespace

class RoutineRunner : public EngineTest {};

TEST_F(RoutineRunner, RunsAtOnceUpToItsFirstWait)
{
    Trace trace;
    RoutineHandle handle = Runner().Start(WaitOnce(&trace, 0.5f));

    EXPECT_EQ(trace.steps, std::vector<std::string>{"before"});
    EXPECT_TRUE(Runner().IsRunning(handle));
}

TEST_F(RoutineRunner, ZeroWaitEndsOnNextFrame)
{
    Trace trace;
    RoutineHandle handle = Runner().Start(Inner(&trace));
    EXPECT_EQ(trace.steps, std::vector<std::string>{"inner first"});
    Run(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"inner first", "inner second"}));
    EXPECT_FALSE(Runner().IsRunning(handle));
    EXPECT_EQ(Runner().Count(), 0u);
}

struct WaitCase {
    float wait;
    float dt;
    int framesBefore; // frames run before the routine starts
    int framesToWake; // frames after the start on which the wait ends
};

void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.wait << " s at " << c.dt << " s frames after " << c.framesBefore << " frames";
}

class RoutineWait : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

// Runs to one frame short of the expected wake, checks that only "before" is there, then runs the
// last frame. For 0.02 s at 1/60 s, one frame gives 0.0167 s and two give 0.0333 s, so the wait
// ends on frame 2.
TEST_P(RoutineWait, EndsOnFirstFrameAtOrPastItsTime)
{
    const WaitCase c = GetParam();
    Run(c.framesBefore, c.dt);
    Trace trace;
    long long started = Frame();
    Runner().Start(WaitOnce(&trace, c.wait));

    Run(c.framesToWake - 1, c.dt);
    EXPECT_EQ(trace.steps.size(), 1u) << "woke a frame early";
    Run(1, c.dt);
    EXPECT_EQ(trace.wokeAt - started, c.framesToWake);
}

// 1.25 s at 1/30 s is 37.5 frames and rounds up to 38. Five float steps of 0.02 add up to slightly
// less than 0.1f, yet the wake is expected on frame 5, so rounding must not cost a frame. Nonzero
// `framesBefore` values check that the clock's reading at the start does not matter.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWait,
                         ::testing::Values(WaitCase{0.02f, 1.0f / 60.0f, 0, 2}, WaitCase{0.02f, 1.0f / 30.0f, 0, 1},
                                           WaitCase{0.1f, 1.0f / 60.0f, 0, 6}, WaitCase{0.1f, 1.0f / 30.0f, 0, 3},
                                           WaitCase{1.25f, 1.0f / 60.0f, 0, 75},
                                           WaitCase{1.25f, 1.0f / 30.0f, 0, 38},
                                           WaitCase{0.1f, 1.0f / 60.0f, 7, 6}, WaitCase{0.1f, 1.0f / 30.0f, 11, 3},
                                           WaitCase{1.25f, 1.0f / 60.0f, 1000, 75},
                                           WaitCase{0.1f, 0.02f, 0, 5}, WaitCase{0.5f, 0.1f, 3, 5}));

// The second wait counts from the wake on frame 6, so it ends on frame 12: 6 + 5 + 1.
TEST_F(RoutineRunner, ConsecutiveWaitsAddUp)
{
    Trace trace;
    Runner().Start(TwoWaits(&trace));
    Run(6);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"one", "two"}));
    Run(5);
    EXPECT_EQ(trace.steps.size(), 2u);
    Run(1);
    EXPECT_EQ(trace.steps.back(), "three");
}

TEST_F(RoutineRunner, StoppedByHandleBeforeItsWaitEndsRunsNoFurtherStep)
{
    Trace trace;
    RoutineHandle handle = Runner().Start(TwoWaits(&trace));
    Run(3);
    Runner().Stop(handle);

    EXPECT_FALSE(Runner().IsRunning(handle));
    Run(60);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"one"});
    EXPECT_EQ(Runner().Count(), 0u);
}

TEST_F(RoutineRunner, StoppedByAnotherWakingOnTheSameFrameRunsNoFurtherStep)
{
    Trace stopper;
    Trace victim;
    RoutineHandle handle = engine::NO_ROUTINE;
    // Started before the victim, and both waits end on frame 6. The expected steps hold only if
    // the stopper resumes first and the victim is then skipped within the same pass.
    Runner().Start(Stops(&stopper, &handle));
    handle = Runner().Start(WaitOnce(&victim, 0.1f));

    Run(6);
    EXPECT_EQ(stopper.steps, std::vector<std::string>{"stopped other"});
    EXPECT_EQ(victim.steps, std::vector<std::string>{"before"});
    Run(60);
    EXPECT_EQ(victim.steps, std::vector<std::string>{"before"});
}

TEST_F(RoutineRunner, StoppingItselfEndsAtItsNextWait)
{
    Trace trace;
    RoutineHandle self = engine::NO_ROUTINE;
    self = Runner().Start(StopsItself(&trace, &self));

    Run(60);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"one", "stopped"}));
    EXPECT_FALSE(Runner().IsRunning(self));
    EXPECT_EQ(Runner().Count(), 0u);
}

TEST_F(RoutineRunner, StartedFromInsideAnotherRunsAtOnceAndWakesNextFrame)
{
    Trace outer;
    Trace inner;
    Runner().Start(Outer(&outer, &inner));
    Run(6);
    EXPECT_EQ(outer.steps, (std::vector<std::string>{"outer first", "outer after start"}));
    EXPECT_EQ(inner.steps, std::vector<std::string>{"inner first"}) << "a zero wait must not end in the same pass";

    // Outer wakes on frame 6 and starts Inner there; Inner's zero wait ends on frame 7.
    Run(1);
    EXPECT_EQ(inner.steps.back(), "inner second");
    EXPECT_EQ(inner.wokeAt, outer.wokeAt + 1);
}

TEST_F(RoutineRunner, ErrorInsideRoutineIsLoggedAndEndsOnlyThatRoutine)
{
    Trace failing;
    Trace failingAtOnce;
    Trace bystander;
    Runner().Start(WaitOnce(&bystander, 0.2f));
    RoutineHandle atOnce = Runner().Start(Throws(&failingAtOnce, true));
    RoutineHandle later = Runner().Start(Throws(&failing, false));

    EXPECT_FALSE(Runner().IsRunning(atOnce));
    EXPECT_TRUE(m_log.Contains("Routine failed: boom at once"));
    Run(6);
    EXPECT_TRUE(m_log.Contains("Routine failed: boom"));
    EXPECT_FALSE(Runner().IsRunning(later));

    // The bystander's 0.2 s wait needs 12 frames, so it spans both failures and must still end on
    // time.
    Run(6);
    EXPECT_EQ(bystander.steps, (std::vector<std::string>{"before", "after"}));
}

struct ScaleCase {
    float timeScale;
    int framesToWake; // for a 0.1 s wait at 1/60 s frames; 0 = never
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << "time scale " << c.timeScale; }

class RoutineTimeScale : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScale, WaitsCountScaledGameTime)
{
    const ScaleCase c = GetParam();
    Eng().GetTime().SetTimeScale(c.timeScale);
    Trace trace;
    Runner().Start(WaitOnce(&trace, 0.1f));
    Run(120);
    if (c.framesToWake == 0) {
        EXPECT_EQ(trace.wokeAt, -1);
    } else {
        // Compared without subtracting a start frame, so the frame counter has to be 0 when the
        // routine starts. At scale 0.5 each 1/60 s frame adds 1/120 s, which makes 12 frames for
        // 0.1 s.
        EXPECT_EQ(trace.wokeAt, c.framesToWake);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 6}, ScaleCase{0.5f, 12}, ScaleCase{2.0f, 3},
                                           ScaleCase{0.0f, 0}));
