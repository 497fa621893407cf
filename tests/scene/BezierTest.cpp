/*
 * Checks curve interpolation, the control points built for a path, and the timed flights that move
 * objects along such curves. A flight is added with a target, a height, a duration and a callback;
 * it stays in the in-use list while updates advance it, then its proxy passes to the unused list
 * for a later flight. The flight tests drive the engine and the manager by hand, one step at a
 * time.
 */
#include "scene/Bezier.h"

#include "scene/BezierMgr.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include "support/GameTest.h"

#include <glm/gtc/epsilon.hpp>

#include <vector>

namespace {

bool Near(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f)
{
    return glm::all(glm::epsilonEqual(a, b, eps));
}

} // namespace

TEST(Bezier, InterpHitsTheInnerControlPointsAtTheEnds)
{
    // The outer points only shape the curve, so five points give two segments and t = 0.5 falls on
    // their join, pos[2].
    const std::vector<engine::Vec3> pos = {{-1, 0, 0}, {0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_TRUE(Near(Bezier::Interp(pos, 0.0f), pos[1]));
    EXPECT_TRUE(Near(Bezier::Interp(pos, 0.5f), pos[2]));
    EXPECT_TRUE(Near(Bezier::Interp(pos, 1.0f), pos[3])) << "t = 1 gives the second-to-last point";
}

TEST(Bezier, ClosedPathLoopsSmoothlyThroughItsEndPoint)
{
    const std::vector<engine::Vec3> loop = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {1, 0, -1}, {0, 0, 0}};
    std::vector<engine::Vec3> control;
    Bezier::PathControlPointGenerator(loop, control);
    // One extra point goes on each end of the five. For a closed path they are taken from across
    // the seam.
    ASSERT_EQ(control.size(), 7u);
    EXPECT_EQ(control[0], loop[3]) << "the point before the closing one";
    EXPECT_EQ(control[6], loop[1]);
    const engine::Vec3 before = Bezier::Interp(control, 0.999f);
    const engine::Vec3 after = Bezier::Interp(control, 0.001f);
    EXPECT_TRUE(Near(before - loop[0], loop[0] - after, 2e-3f)) << "same direction on both sides of the seam";
}

class Flights : public GameTest {
protected:
    engine::Transform* Item(const engine::Vec3& at)
    {
        engine::GameObject* object = Eng().GetScene().CreateObject("Ore");
        object->GetTransform().SetPosition(at);
        return &object->GetTransform();
    }
    // The manager is updated once after each engine tick; the step counts below rely on that.
    void Step(float dt = 1.0f / 60.0f)
    {
        Eng().Tick(dt);
        BezierMgr::Instance().Update();
    }
};

TEST_F(Flights, LevelThrowArcsThroughTheRaisedMidpointAndCallsBackOnTime)
{
    engine::Transform* item = Item({0, 0, 0});
    int landed = 0;
    BezierMgr::Instance().AddFollow(item, {2, 0, 0}, 1.0f, 0.5f, [&landed] { ++landed; });
    BezierProxy* flight = BezierMgr::Instance().ListUse().front();
    // A reference into the proxy, read again after landing. It stays valid because a finished
    // proxy is kept in the unused list with its path.
    const std::vector<engine::Vec3>& path = flight->path;
    ASSERT_EQ(path.size(), 10u);
    EXPECT_EQ(path.front(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(path.back(), engine::Vec3(2, 0, 0));
    float top = 0.0f;
    for (const engine::Vec3& p : path) {
        top = std::max(top, p.y);
    }
    EXPECT_GT(top, 0.8f);
    EXPECT_LT(top, 1.2f);
    // At 1/60 s a step, 29 steps make 0.483 s; the thirtieth reaches the 0.5 s duration.
    for (int frame = 0; frame < 29; ++frame) {
        Step();
    }
    EXPECT_EQ(landed, 0);
    Step();
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(item->Position().x, path[8].x, 0.05f) << "ends on the arc's second-to-last point";
    EXPECT_TRUE(BezierMgr::Instance().ListUse().empty());
    EXPECT_EQ(BezierMgr::Instance().ListUnUse().size(), 1u);
}

TEST_F(Flights, FlightEndingMidPassSkipsNoneAndItsProxyIsReused)
{
    std::vector<engine::Transform*> items = {Item({0, 0, 0}), Item({5, 0, 0}), Item({9, 0, 0})};
    std::vector<int> order;
    BezierMgr::Instance().AddFollow(items[0], {1, 0, 0}, 1.0f, 0.1f, [&order] { order.push_back(0); });
    BezierMgr::Instance().AddFollow(items[1], {6, 0, 0}, 1.0f, 0.5f, [&order] { order.push_back(1); });
    BezierMgr::Instance().AddFollow(items[2], {10, 0, 0}, 1.0f, 0.5f, [&order] { order.push_back(2); });
    BezierProxy* first = BezierMgr::Instance().ListUse()[0];
    for (int frame = 0; frame < 6; ++frame) {
        Step();
    }
    ASSERT_EQ(order, std::vector<int>{0});
    EXPECT_FLOAT_EQ(BezierMgr::Instance().ListUse()[0]->curTime, 6.0f / 60.0f);
    // Had the removal of the first flight made the pass skip its neighbour, this would read 5/60.
    EXPECT_FLOAT_EQ(BezierMgr::Instance().ListUse()[1]->curTime, 6.0f / 60.0f) << "the flight after the ended one ran";
    EXPECT_EQ(BezierMgr::Instance().ListUnUse().front(), first);
    BezierMgr::Instance().AddFollow(items[0], {0, 0, 3}, 1.0f, 0.3f, nullptr);
    EXPECT_EQ(BezierMgr::Instance().ListUse().back(), first) << "the free proxy is reused";
    EXPECT_TRUE(BezierMgr::Instance().ListUnUse().empty());
}

TEST_F(Flights, CallbackMayStartTheNextFlight)
{
    engine::Transform* item = Item({0, 0, 0});
    int landings = 0;
    std::function<void()> again;
    // The function captures itself by reference, so it must be declared before it is assigned and
    // must outlive the flights.
    again = [&] {
        if (++landings < 3) {
            BezierMgr::Instance().AddFollow(item, {0, 0, static_cast<float>(landings)}, 1.0f, 0.1f, again);
        }
    };
    BezierMgr::Instance().AddFollow(item, {1, 0, 0}, 1.0f, 0.1f, again);
    // Three flights of six steps need about 18, so 30 leaves room to spare.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
    }
    EXPECT_EQ(landings, 3);
    // The first proxy is still taken while its callback runs, so flight two gets a new one. By the
    // time flight two lands the first is free, and flight three uses it.
    EXPECT_EQ(BezierMgr::Instance().ListUnUse().size(), 2u) << "a flight started from a callback takes a new proxy";
}
