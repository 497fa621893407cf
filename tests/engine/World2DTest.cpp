/*
 * Checks 2D body simulation: falling, stacking, sleeping, pooling and following a moved parent.
 * The fixture puts a static floor under a tray object, tests add dynamic boxes beside it, and
 * engine frames advance the world. Positions are read in the tray's local space, so expected
 * heights hold even when the tray moves. Each test runs at two frame times, and its bounds have to
 * hold for both.
 */
#include "engine/World2D.h"

#include "engine/Body2D.h"
#include "engine/GameObject.h"
#include "support/EngineTest.h"

namespace {

class World2DTest : public EngineTest, public ::testing::WithParamInterface<float> {
protected:
    World2DTest()
    {
        // The tray comes first because MakeBody parents every body to it. The floor is 100 high
        // and centred at -50, so its top surface is at y = 0 and it spans x from -500 to 500.
        tray = GetScene().CreateObject("Tray");
        floor = MakeBody("Floor", engine::Body2DType::Static, {0.0f, -50.0f}, {1000.0f, 100.0f});
    }

    engine::Body2D* MakeBody(const char* name, engine::Body2DType type, const engine::Vec2& at, const engine::Vec2& size)
    {
        engine::GameObject* object = GetScene().CreateObject(name, &tray->GetTransform());
        object->GetTransform().SetLocalPosition(engine::Vec3(at, 0.0f));
        auto* body = object->AddComponent<engine::Body2D>();
        body->SetBodyType(type);
        body->SetSize(size);
        // A dynamic body's shape is shifted by half its size, (50, 50) for a 100-unit box, so a
        // box resting on the floor has y = 0. A static body stays centred on its origin.
        body->SetCenter(size * 0.5f * (type == engine::Body2DType::Dynamic ? 1.0f : 0.0f));
        return body;
    }
    /// A 100-unit box whose origin is its bottom-left corner, `height` above the floor.
    engine::Body2D* Box(float height) { return MakeBody("Box", engine::Body2DType::Dynamic, {0.0f, height}, {100.0f, 100.0f}); }
    static float Y(const engine::Body2D* body) { return body->transform().LocalPosition().y; }

    float dt() const { return GetParam(); }

    engine::GameObject* tray = nullptr;
    engine::Body2D* floor = nullptr;
};

} // namespace

TEST_P(World2DTest, ABoxFallsOntoTheFloorAndComesToRestOnIt)
{
    engine::Body2D* box = Box(500.0f);
    engine::Body2D* top = Box(700.0f);
    Run(1, dt());
    // A frame of 1/30 s is split into two substeps, while one of 1/60 s takes a single one.
    EXPECT_EQ(Eng().GetWorld2D().LastSubsteps(), dt() > 0.02f ? 2 : 1);
    EXPECT_LT(Y(box), 500.0f);
    EXPECT_GT(box->Speed(), 1.0f);
    RunSeconds(2.0f, dt());
    EXPECT_NEAR(Y(box), 0.0f, 2.0f);
    EXPECT_NEAR(Y(top), 100.0f, 3.0f) << "stacked";
    EXPECT_NEAR(box->transform().LocalPosition().x, 0.0f, 0.01f);
    EXPECT_LT(box->Speed(), 0.01f);
    EXPECT_EQ(box->transform().LocalEulerAngles(), engine::Vec3(0.0f)) << "rotation is left alone";
}

TEST_P(World2DTest, FreeFallIsMeasuredInWorldUnitsWhateverTheScale)
{
    std::vector<float> fallen;
    for (float unitsPerMetre : {100.0f, 25.0f}) {
        Eng().GetWorld2D().SetUnitsPerMetre(unitsPerMetre);
        // At x = 3000 the box is well past the floor's edge at 500, so nothing interrupts the
        // fall.
        engine::Body2D* box = MakeBody("Box", engine::Body2DType::Dynamic, {3000.0f, 900.0f}, {100.0f, 100.0f});
        RunSeconds(0.3f, dt());
        fallen.push_back(900.0f - Y(box));
        // Takes this box out before the next scale is tried, so the second one falls alone from
        // the same place.
        box->gameObject().SetActive(false);
        Run(1, dt());
    }
    EXPECT_NEAR(fallen[0], fallen[1], 1.0f);
    // Half of g * t * t, with the sign turned because gravity is negative. Stepped motion differs
    // a little from this continuous formula, hence the 10 percent margin.
    const float expected = 0.5f * -engine::World2D::DEFAULT_GRAVITY * 0.3f * 0.3f;
    EXPECT_NEAR(fallen[0], expected, expected * 0.1f);
}

TEST_P(World2DTest, AnInactiveBodyLeavesTheWorldAndReturnsAtRestWhereItIsPlaced)
{
    engine::Body2D* box = Box(300.0f);
    Run(2, dt());
    // The floor and the box.
    EXPECT_EQ(Eng().GetWorld2D().BodiesInWorld(), 2);
    box->gameObject().SetActive(false);
    Run(1, dt());
    EXPECT_FALSE(box->InWorld());
    EXPECT_EQ(box->Speed(), 0.0f);
    const float parkedAt = Y(box);
    RunSeconds(0.5f, dt());
    EXPECT_EQ(Y(box), parkedAt) << "not simulated while pooled";

    // Stands on the floor where the first box will come down, so that one must stop at 100 instead
    // of 0.
    engine::Body2D* other = Box(0.0f);
    Run(1, dt());
    box->transform().SetLocalPosition(engine::Vec3(0.0f, 400.0f, 0.0f));
    box->gameObject().SetActive(true);
    Run(1, dt());
    EXPECT_TRUE(box->InWorld());
    // A body entering at rest gains about one frame of gravity. Had it kept the speed of its two
    // earlier frames, it would be near three, above the limit of 2.5.
    EXPECT_LT(box->Speed(), -engine::World2D::DEFAULT_GRAVITY * dt() * 2.5f) << "entered at rest";
    RunSeconds(2.0f, dt());
    EXPECT_NEAR(Y(box), 100.0f, 3.0f) << "lands on the box now in the way";
    EXPECT_NEAR(Y(other), 0.0f, 2.0f);
}

TEST_P(World2DTest, ABodyPooledAndTakenWithinOneFrameStartsAgainAtRest)
{
    engine::Body2D* box = Box(800.0f);
    RunSeconds(0.3f, dt());
    ASSERT_GT(box->Speed(), 100.0f);
    // No frame runs between switching off and on, so a check of the active state once per frame
    // would miss the change and keep the old speed.
    box->gameObject().SetActive(false);
    box->transform().SetLocalPosition(engine::Vec3(0.0f, 800.0f, 0.0f));
    box->gameObject().SetActive(true);
    Run(1, dt());
    EXPECT_LT(box->Speed(), -engine::World2D::DEFAULT_GRAVITY * dt() * 1.5f) << "its old fall is forgotten";
}

TEST_P(World2DTest, BodiesFollowTheirParentWhenItIsMoved)
{
    engine::Body2D* box = Box(0.0f);
    RunSeconds(1.0f, dt());
    for (int frame = 0; frame < 30; ++frame) {
        // 30 frames of 20 units lift the tray by 600, and the box has to rise with it rather than
        // be left behind or pushed through the floor.
        tray->GetTransform().SetPosition(tray->GetTransform().Position() + engine::Vec3(0.0f, 20.0f, 0.0f));
        Run(1, dt());
    }
    EXPECT_NEAR(tray->GetTransform().Position().y, 600.0f, 0.01f);
    RunSeconds(1.0f, dt());
    EXPECT_NEAR(Y(box), 0.0f, 2.0f) << "still on the floor in the parent's space";
    EXPECT_NEAR(box->transform().Position().y, 600.0f, 2.0f);
}

TEST_P(World2DTest, AFrameLongerThanTheSubstepsAllowDoesNotCarryItsRestAlong)
{
    Box(500.0f);
    Eng().Tick(1.0f);
    EXPECT_EQ(Eng().GetWorld2D().LastSubsteps(), engine::World2D::MAX_SUBSTEPS);
    // If the time beyond the substep limit were saved up, this ordinary frame would need extra
    // substeps too.
    Eng().Tick(dt());
    EXPECT_EQ(Eng().GetWorld2D().LastSubsteps(), dt() > 0.02f ? 2 : 1);
}

TEST_P(World2DTest, ASettledPileStaysPutAndMovesAgainWhenABodyArrivesIsMovedOrLeaves)
{
    engine::Body2D* box = Box(0.0f);
    engine::Body2D* top = Box(150.0f);
    RunSeconds(3.0f, dt());
    const float boxAt = Y(box);
    const float topAt = Y(top);
    EXPECT_NEAR(topAt, 100.0f, 3.0f);
    RunSeconds(1.0f, dt());
    // Exact equality on purpose: a sleeping body is not stepped, so not even a tiny drift is
    // allowed.
    EXPECT_EQ(Y(box), boxAt) << "asleep";
    EXPECT_EQ(Y(top), topAt);

    engine::Body2D* dropped = MakeBody("Dropped", engine::Body2DType::Dynamic, {400.0f, 600.0f}, {100.0f, 100.0f});
    RunSeconds(2.0f, dt());
    EXPECT_NEAR(Y(dropped), 0.0f, 2.0f) << "a body arriving in a sleeping world falls";

    top->transform().SetLocalPosition(engine::Vec3(-400.0f, 500.0f, 0.0f));
    RunSeconds(2.0f, dt());
    EXPECT_NEAR(Y(top), 0.0f, 2.0f) << "a sleeping body placed in the air falls";

    engine::Body2D* onDropped = Box(0.0f);
    // Box places bodies at x = 0, inside the one already there. Moving it before any frame runs
    // keeps the two from colliding.
    onDropped->transform().SetLocalPosition(engine::Vec3(400.0f, 150.0f, 0.0f));
    RunSeconds(3.0f, dt());
    // An assertion, because the fall checked below means nothing unless the box really rests on
    // the other.
    ASSERT_NEAR(Y(onDropped), 100.0f, 3.0f);
    dropped->gameObject().SetActive(false);
    RunSeconds(2.0f, dt());
    EXPECT_NEAR(Y(onDropped), 0.0f, 2.0f) << "the body below left: the one on it falls";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, World2DTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
