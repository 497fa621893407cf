/*
 * Follows the mine's cart train through its cycle of waiting, filling, driving and unloading, and
 * through upgrades that arrive in the middle of it. Pieces are counted twice: SetGetNum reserves
 * room for pieces on their way, and AddNum records one that has landed. Reservations decide when a
 * cart stops taking more, landed pieces when the train may leave. Fleet saves a level and builds
 * the chain, after which tests drive the carts directly and run a few frames where a state needs
 * them. Tests that build several fleets reset the game and drop the view between passes.
 */
#include "scene/Minecar.h"

#include "ChainFixture.h"
#include "core/LocalSave.h"
#include "engine/SplineFollower.h"
#include "engine/TextMesh.h"
#include "scene/TracmcarInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reserves the pieces first and then lands them one by one, the order in which a real delivery
// reaches a cart. The last AddNum can already send the train off, without a frame in between.
void Deliver(Minecar& cart, int pieces)
{
    cart.SetGetNum(pieces);
    for (int i = 0; i < pieces; ++i) {
        cart.AddNum();
    }
}

} // namespace

class MinecarFleet : public ChainFixture {
protected:
    // The level has to be saved before Build, which creates the fleet from it. The fleet and its
    // carts come from that build, so references to them are not used after m_view has been reset.
    TracmcarInfo& Fleet(int level)
    {
        LocalSave::SetInt("Minecar", level);
        return *Build().tracmcarInfo();
    }
};

TEST_F(MinecarFleet, CapacityFollowsTheLevelOneCartPerStep)
{
    struct Case {
        int level;
        int cart0;
        int cart1;
        bool cart1Shown;
    };
    // A level is worth ten pieces and a cart takes up to 50, so the first cart grows up to level 5
    // and the second appears at level 6. Level 9 gives 90 pieces: 50 in the first cart and 40 in
    // the second.
    for (const Case c : {Case{1, 10, 0, false}, Case{5, 50, 0, false}, Case{6, 50, 10, true}, Case{9, 50, 40, true}}) {
        GameReset::ResetAll();
        // The asset root is set again after each reset, before anything is built from the assets.
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        TracmcarInfo& fleet = Fleet(c.level);
        EXPECT_EQ(fleet.GetMinecar(0)->MaxNum(), c.cart0) << "level " << c.level;
        EXPECT_EQ(fleet.GetMinecar(1)->MaxNum(), c.cart1) << "level " << c.level;
        EXPECT_EQ(fleet.GetMinecar(1)->ItemGO()->ActiveSelf(), c.cart1Shown) << "level " << c.level;
        EXPECT_EQ(fleet.GetMinecarNum(), c.level * 10);
        m_view.reset();
    }
}

TEST_F(MinecarFleet, FullByReservationDepartsOnlyWhenTheLastPieceLands)
{
    TracmcarInfo& fleet = Fleet(1);
    // The cart reaches its waiting state in the first frame, so the tests run one before loading
    // it.
    Run(1);
    Minecar& cart = *fleet.GetMinecar(0);
    ASSERT_EQ(cart.minecarState(), MinecarState::Wait);
    EXPECT_EQ(fleet.GetMinecarTarget(), &cart);
    // Reservations add up: 4 and 6 reach the capacity of 10 that a cart has at level 1, and the
    // cart is no longer offered as a target although nothing has landed yet.
    cart.SetGetNum(4);
    cart.SetGetNum(6);
    EXPECT_EQ(cart.minecarState(), MinecarState::Full) << "reservations reached the capacity";
    EXPECT_EQ(fleet.GetMinecarTarget(), nullptr);
    for (int i = 0; i < 9; ++i) {
        cart.AddNum();
    }
    // A few frames with nine of ten pieces landed show that time alone does not make the cart
    // leave.
    Run(3);
    EXPECT_EQ(cart.minecarState(), MinecarState::Full) << "one piece still in flight";
    // No frame is run before the checks below, so the landing itself must start the departure.
    cart.AddNum();
    EXPECT_TRUE(cart.IsFullFinish());
    EXPECT_EQ(cart.minecarState(), MinecarState::Move) << "departs on the frame the last piece lands";
    EXPECT_FLOAT_EQ(cart.SpFollow()->FollowSpeed(), Minecar::MOVE_SPEED);
}

TEST_F(MinecarFleet, TrainLeavesOnlyWhenEveryActiveCartIsReallyFull)
{
    TracmcarInfo& fleet = Fleet(6);
    Run(1);
    Minecar& first = *fleet.GetMinecar(0);
    Minecar& second = *fleet.GetMinecar(1);
    Deliver(first, 50);
    // The first cart is completely loaded here, yet it has to wait, because the second active cart
    // is still empty.
    Run(2);
    EXPECT_EQ(first.minecarState(), MinecarState::Full);
    EXPECT_EQ(second.minecarState(), MinecarState::Wait);
    EXPECT_EQ(fleet.GetMinecarTarget(), &second) << "miners go on filling the next cart";
    Deliver(second, 10);
    // The piece that fills the second cart sets both moving at once, again without a frame in
    // between.
    EXPECT_EQ(first.minecarState(), MinecarState::Move);
    EXPECT_EQ(second.minecarState(), MinecarState::Move);
    EXPECT_EQ(fleet.GetMinecar(2)->minecarState(), MinecarState::Hide) << "inactive carts are not part of the train";
}

TEST_F(MinecarFleet, UnloadsAtTheSendTriggerAndStopsTheRestOfTheTrain)
{
    TracmcarInfo& fleet = Fleet(6);
    Run(1);
    Minecar& first = *fleet.GetMinecar(0);
    Minecar& second = *fleet.GetMinecar(1);
    Deliver(first, 50);
    Deliver(second, 10);
    engine::GameObject* other = Eng().GetScene().CreateObject("Other");
    // The trigger is called by hand, so no cart has to drive to the unloading place. The object
    // has no matching tag yet and must be ignored.
    first.OnTriggerEnter(other);
    EXPECT_EQ(first.minecarState(), MinecarState::Move) << "only the Send tag unloads";
    other->SetTag("Send");
    first.OnTriggerEnter(other);
    EXPECT_EQ(first.minecarState(), MinecarState::Fall);
    // The cart at the trigger unloads while the one behind it stops and keeps its load.
    EXPECT_EQ(second.minecarState(), MinecarState::Stop);
    // Ten seconds are ample for 50 pieces: even at six frames a piece, the pace expected of level
    // 1 in the next test, they take 5 seconds.
    RunSeconds(10.0f);
    EXPECT_EQ(first.CurNum(), 0);
    EXPECT_NE(first.minecarState(), MinecarState::Fall) << "an empty cart moves on";
    EXPECT_FALSE(first.IsFullFinish());
    EXPECT_EQ(first.GetNum(), 0);
    // Puts the empty cart back in motion by hand, to show that the same trigger has no hold on a
    // cart without load.
    first.ChangeMinecarState(MinecarState::Move);
    first.OnTriggerEnter(other);
    EXPECT_EQ(first.minecarState(), MinecarState::Move) << "an empty cart passing the trigger again does not stop";
}

TEST_F(MinecarFleet, UnloadingIntervalShortensWithTheFleetLevel)
{
    struct Case {
        int level;
        int framesPerPiece;
    };
    // Frames per unloaded piece at 60 frames per second: from 6 at level 1 down to a single frame
    // at level 40.
    for (const Case c : {Case{1, 6}, Case{10, 5}, Case{40, 1}}) {
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        // A stored level starts at most at the line's highest (20); upgrades go on from there.
        TracmcarInfo& fleet = Fleet(std::min(c.level, 20));
        // Level 40 is reached by building at 20 and upgrading twenty times.
        while (fleet.level() < c.level) {
            fleet.Upgrade();
        }
        Run(1);
        Minecar& cart = *fleet.GetMinecar(0);
        Deliver(cart, cart.MaxNum());
        cart.ChangeMinecarState(MinecarState::Fall);
        Run(1);
        // Counting starts after the first unloading frame and covers five whole intervals, so the
        // moment of the first piece does not matter. At level 10 that means 25 frames for 5
        // pieces.
        const int afterFirst = cart.CurNum();
        Run(c.framesPerPiece * 5);
        EXPECT_EQ(afterFirst - cart.CurNum(), 5) << "level " << c.level;
        m_view.reset();
    }
}

TEST_F(MinecarFleet, CartShownLaterTakesTheStateOfCartZero)
{
    struct Case {
        MinecarState cart0;
        MinecarState shown;
    };
    // A cart that appears late must not unload or count as full by itself: next to an unloading
    // cart it stops, and next to a full one it waits for its own load. In the other states it
    // simply copies cart 0.
    for (const Case c : {Case{MinecarState::Wait, MinecarState::Wait}, Case{MinecarState::Move, MinecarState::Move},
                         Case{MinecarState::Fall, MinecarState::Stop}, Case{MinecarState::Stop, MinecarState::Stop},
                         Case{MinecarState::Full, MinecarState::Wait}}) {
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        // Level 5 is the last with one cart, so the single upgrade below brings out the second.
        TracmcarInfo& fleet = Fleet(5);
        Run(1);
        Minecar& first = *fleet.GetMinecar(0);
        // Drives the first cart for 20 frames, so its place on the track differs from the start
        // before the tested state is forced on it.
        first.ChangeMinecarState(MinecarState::Move);
        Run(20);
        first.ChangeMinecarState(c.cart0);
        // Taken before the upgrade, and no frame is run in between, so the new cart must be put at
        // exactly this distance.
        const float distance = first.GetPos();
        fleet.Upgrade();
        Minecar& shown = *fleet.GetMinecar(1);
        EXPECT_TRUE(shown.ItemGO()->ActiveSelf());
        EXPECT_EQ(shown.minecarState(), c.shown) << "cart 0 in state " << static_cast<int>(c.cart0);
        EXPECT_NEAR(shown.GetPos(), distance, 1e-3f) << "placed at cart 0's track position";
        EXPECT_EQ(shown.MaxNum(), 10);
        m_view.reset();
    }
}

TEST_F(MinecarFleet, CapacityChangeLeavesACartOnTheMoveOrStillLoadingInItsState)
{
    // Full is left out on purpose: a larger capacity can turn a full cart back into a waiting one,
    // which the next test covers.
    for (const MinecarState state : {MinecarState::Wait, MinecarState::Move, MinecarState::Stop, MinecarState::Fall}) {
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        TracmcarInfo& fleet = Fleet(1);
        Run(1);
        Minecar& cart = *fleet.GetMinecar(0);
        cart.SetGetNum(4);
        cart.ChangeMinecarState(state);
        // Raises the capacity from 10 to 30 while four pieces are reserved; the new limit must
        // apply without disturbing the state.
        cart.SetData(30);
        EXPECT_EQ(cart.MaxNum(), 30);
        EXPECT_EQ(cart.minecarState(), state) << "state " << static_cast<int>(state);
        m_view.reset();
    }
}

TEST_F(MinecarFleet, NoFleetUpgradeStrandsACartFullByReservation)
{
    // At every level below the top, the newest cart is full by reservation with part of its
    // load still in flight when the upgrade lands; the train must still leave once loaded.
    for (int level = 1; level < 20; ++level) {
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        TracmcarInfo& fleet = Fleet(level);
        Run(1);
        // Fills the active carts from the front and stops at the last one, which is left for the
        // partly landed load. At level 6 the first cart gets its 50 pieces and the second becomes
        // the newest.
        int newest = 0;
        while (fleet.GetMinecar(newest + 1) != nullptr && fleet.GetMinecar(newest + 1)->ItemGO()->ActiveSelf()) {
            Deliver(*fleet.GetMinecar(newest), fleet.GetMinecar(newest)->MaxNum());
            ++newest;
        }
        Minecar& cart = *fleet.GetMinecar(newest);
        const int before = cart.MaxNum();
        // Reserves the full capacity but lands only half: with a capacity of 10, five pieces are
        // in and five still on their way when the upgrade comes.
        cart.SetGetNum(before);
        const int landedBefore = before / 2;
        for (int i = 0; i < landedBefore; ++i) {
            cart.AddNum();
        }
        ASSERT_EQ(cart.minecarState(), MinecarState::Full) << "level " << level;

        fleet.Upgrade();
        // An upgrade either enlarges the newest cart or brings out another one. From level 4 to 5
        // the cart grows from 40 to 50 and must wait for more; from 5 to 6 it stays at 50 and
        // remains full.
        if (cart.MaxNum() > before) {
            EXPECT_EQ(cart.minecarState(), MinecarState::Wait) << "level " << level;
            EXPECT_EQ(fleet.GetMinecarTarget(), &cart) << "miners fill the rest, level " << level;
        } else {
            EXPECT_EQ(cart.minecarState(), MinecarState::Full) << "capacity unchanged, level " << level;
        }
        // The pieces that were on their way during the upgrade land now, and must still count
        // towards the load.
        for (int i = landedBefore; i < before; ++i) {
            cart.AddNum();
        }
        Run(2);
        // Tops up each cart that is still waiting by what it lacks. This covers both the enlarged
        // cart and one that the upgrade has just brought out.
        for (int i = 0; fleet.GetMinecar(i) != nullptr; ++i) {
            Minecar& car = *fleet.GetMinecar(i);
            if (car.ItemGO()->ActiveSelf() && car.minecarState() == MinecarState::Wait) {
                Deliver(car, car.GetNeedNum());
            }
        }
        Run(1);
        // The whole train must now be moving with full loads; a cart left in Full here would have
        // been stranded by the upgrade.
        for (int i = 0; fleet.GetMinecar(i) != nullptr; ++i) {
            const Minecar& car = *fleet.GetMinecar(i);
            if (car.ItemGO()->ActiveSelf()) {
                EXPECT_EQ(car.minecarState(), MinecarState::Move) << "cart " << i << ", level " << level;
                EXPECT_EQ(car.CurNum(), car.MaxNum()) << "cart " << i << ", level " << level;
            }
        }
        m_view.reset();
    }
}

TEST_F(MinecarFleet, LoadDisplayShowsPiecesPercentAndFill)
{
    TracmcarInfo& fleet = Fleet(5);
    Run(1);
    Minecar& cart = *fleet.GetMinecar(0);
    ASSERT_EQ(cart.MaxNum(), 50);
    engine::GameObject* gem = cart.ItemGO()->Find("Tramcar/Gem");
    ASSERT_NE(gem, nullptr);
    ASSERT_EQ(gem->GetTransform().ChildCount(), 5);
    engine::GameObject& piece1 = gem->GetTransform().GetChild(1)->gameObject();
    cart.SetGetNum(12);
    // 11 of 50 pieces fill 1.1 of the five gem steps, so the number of whole steps is already 1
    // before the twelfth piece lands.
    for (int i = 0; i < 11; ++i) {
        cart.AddNum();
    }
    EXPECT_FALSE(piece1.ActiveSelf());
    // Switched on by hand to show that the next landing leaves this piece alone: with n = 1 the
    // pieces before it are shown and those after it are hidden.
    piece1.SetActive(true);
    cart.AddNum();
    EXPECT_TRUE(gem->GetTransform().GetChild(0)->gameObject().ActiveSelf());
    EXPECT_TRUE(piece1.ActiveSelf()) << "the piece at n is left as it was";
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(gem->GetTransform().GetChild(i)->gameObject().ActiveSelf());
    }
    engine::GameObject* text = cart.ItemGO()->Find("capacity/imgBG/txtProgress");
    ASSERT_NE(text, nullptr);
    // 12 of 50 pieces are 24 percent.
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->GetText(), "24%");
}

TEST_F(MinecarFleet, TheTrainShowsOneLoadLabelForAllItsCarts)
{
    TracmcarInfo& fleet = Fleet(15);
    Run(1);
    std::vector<Minecar*> active;
    for (size_t i = 0; i < fleet.MinecarCount(); ++i) {
        Minecar* car = fleet.GetMinecar(static_cast<int>(i));
        if (car != nullptr && car->ItemGO()->ActiveSelf()) {
            active.push_back(car);
        }
    }
    ASSERT_GE(active.size(), 2u) << "a train of several carts";
    for (Minecar* car : active) {
        if (car->UI() != nullptr) {
            // Each label is forced on, and the following frame has to switch off all but the one
            // on the lead cart.
            car->UI()->SetActive(true);  // as each cart's show animation does
        }
    }
    Run(1);
    int labels = 0;
    int total = 0;
    for (const Minecar* car : active) {
        labels += car->UI() != nullptr && car->UI()->ActiveSelf() ? 1 : 0;
        total += car->MaxNum();
    }
    EXPECT_EQ(labels, 1) << "not one per cart on top of each other";
    EXPECT_TRUE(active.front()->UI()->ActiveSelf()) << "on the lead cart";
    // The load goes into the last cart while the text is read from the first, so a label that
    // counted only its own cart would show 0%. With three carts of 50, 25 pieces out of 150 give
    // 16%, as the integer division drops the rest.
    const int pieces = active.back()->MaxNum() / 2;
    Deliver(*active.back(), pieces);
    engine::GameObject* text = active.front()->ItemGO()->Find("capacity/imgBG/txtProgress");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->GetText(), std::to_string(pieces * 100 / total) + "%")
        << "the whole train's load";
}

// Checks at two frame times that the load label stays at a fixed offset from the cart's body. The
// test measures that offset once, then moves the cart, the body or the label between frames, and
// Misplacement tells how far the label is off after the next one.
class MinecarLabel : public MinecarFleet, public ::testing::WithParamInterface<float> {
protected:
    /// How far the label is from where it belongs: its offset from the body.
    static float Misplacement(const Minecar& cart, const engine::Vec3& offset)
    {
        return engine::VectorMath::Distance(cart.UI()->GetTransform().Position(), cart.Body()->Position() + offset);
    }
    static void Shift(engine::Transform& node, const engine::Vec3& by) { node.SetPosition(node.Position() + by); }
};

TEST_P(MinecarLabel, TheLoadLabelKeepsItsOffsetWhateverMovedSinceTheLastFrame)
{
    const float dt = GetParam();
    TracmcarInfo& fleet = Fleet(1);
    Run(1, dt);
    Minecar& cart = *fleet.GetMinecar(0);
    ASSERT_NE(cart.UI(), nullptr);
    ASSERT_NE(cart.Body(), nullptr);
    // Measured after the first frame, so it is the offset the layout gives before anything has
    // been disturbed.
    const engine::Vec3 offset = cart.UI()->GetTransform().Position() - cart.Body()->Position();

    struct Case {
        const char* moved;
        // A plain function pointer is enough, because the lambdas below capture nothing and get
        // the cart as their argument.
        void (*move)(Minecar& cart);
    };
    const Case cases[] = {
        {"nothing", [](Minecar&) {}},
        {"the cart", [](Minecar& c) { Shift(c.ItemGO()->GetTransform(), {1, 0, 2}); }},
        {"the body alone, as its animation does", [](Minecar& c) { Shift(*c.Body(), {0, 0.5f, 0}); }},
        {"the label", [](Minecar& c) { c.UI()->GetTransform().SetPosition({40, 40, 40}); }},
        {"the label, and back", [](Minecar& c) {
             // Moves the label and undoes it, so its position has been written twice but ends
             // where it was; the label must not be corrected by a move that no longer exists.
             Shift(c.UI()->GetTransform(), {3, 0, 0});
             Shift(c.UI()->GetTransform(), {-3, 0, 0});
         }},
    };
    // The cases share one cart and are not undone, so each starts from where the last one left it.
    // The offset is what has to hold, not a fixed place in the world.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        c.move(cart);
        Run(1, dt);
        EXPECT_LT(Misplacement(cart, offset), 1e-4f);
        // Two more frames show that the correction is not applied again or reversed once the label
        // is back in place.
        Run(2, dt);
        EXPECT_LT(Misplacement(cart, offset), 1e-4f) << "and on the frames after";
    }
}

// Runs the test at 60 and at 30 frames per second, so the label may not depend on the length of a
// frame.
INSTANTIATE_TEST_SUITE_P(FrameTimes, MinecarLabel, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
