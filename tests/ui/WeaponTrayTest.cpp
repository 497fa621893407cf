// Arrival, picking, dragging and merging on the open main screen, with the physics pile.

#include "TrayFixture.h"

#include "core/InstantiateMgr.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "model/Tray.h"
#include "support/WeaponRef.h"
#include "ui/WeaponTrayView.h"

#include <set>

namespace {

// The parameter is the frame time handed to TrayFixture, so each TEST_P body runs once per value
// listed at the end of the file. Steps that depend on time must use m_dt, not a fixed step, or the
// two runs would stop differing.
class WeaponTrayTest : public TrayFixture, public ::testing::WithParamInterface<float> {
protected:
    WeaponTrayTest() : TrayFixture(GetParam()) {}

    /// Two resting weapons of these kinds, dropped one after the other.
    std::pair<WeaponRef, WeaponRef> Pair(FloorType a, int levelA, FloorType b,
                                                                             int levelB)
    {
        // Order matters here. Last() is read straight after its own Arrive, before the next
        // arrival replaces it. Unblock() between the two frees the columns held by the first
        // entry, and the single Settle() at the end brings both weapons to rest, which picking
        // requires.
        Arrive(a, levelA);
        auto first = Last();
        Unblock();
        Arrive(b, levelB);
        auto second = Last();
        Settle();
        return {first, second};
    }
};

} // namespace

TEST_P(WeaponTrayTest, AnArrivingWeaponShowsItsLevelEntersAtItsColumnAndFallsOntoTheFloor)
{
    Arrive(FloorType::Shield, 2);
    ASSERT_EQ(Tray::Instance().Weapons().size(), 1u);
    const WeaponRef shield = Last();
    EXPECT_EQ(shield->itemGO->Name(), "imgShield(Clone)");
    EXPECT_TRUE(shield->itemGO->ActiveSelf());
    EXPECT_EQ(ShownLevel(shield), 2);
    const std::optional<TrayGrid::Place> place = Tray::Instance().Grid().PlaceOf(shield.id);
    ASSERT_TRUE(place.has_value());
    // The grid place names the weapon's leftmost column, and that column alone selects the entry
    // x, even for a shield that is two columns wide.
    const float entryX = WeaponTrayView::WeaponPos[static_cast<size_t>(place->column)];
    // Checked before the first Tick below, while the weapon still hangs at its exact entry height.
    EXPECT_EQ(shield->trans->LocalPosition(), engine::Vec3(entryX, -730.0f, 0.0f));
    EXPECT_FLOAT_EQ(shield->trans->LocalScale().x, 0.8502502f);
    // The children of a weapon are its level images in level order, so child 2 is the image shown
    // for level 2.
    const auto* image = shield->trans->GetChild(2)->gameObject().GetComponent<engine::UIRect>();
    EXPECT_FLOAT_EQ(image->AnchoredPosition().x, 102.8f);
    EXPECT_FLOAT_EQ(image->AnchoredPosition().y, 101.7f);
    // An entry blocks every column the shape covers: a shield placed at column 3 blocks 3 and 4.
    EXPECT_EQ(Tray::Instance().Grid().checkPosList, (std::vector<int>{place->column, place->column + 1}));

    // Two frames of falling are enough at either frame time to exceed PICK_SPEED, the limit from
    // which a weapon cannot be picked.
    Eng().Tick(m_dt);
    Eng().Tick(m_dt);
    EXPECT_GT(shield->itemGO->GetComponent<engine::Body2D>()->Speed(), WeaponTrayView::PICK_SPEED) << "falling";
    Settle();
    EXPECT_NEAR(shield->trans->LocalPosition().y, FLOOR_Y, 3.0f);
    EXPECT_NEAR(shield->trans->LocalPosition().x, entryX, 0.5f) << "rotation fixed, no drift";
    Unblock();
    EXPECT_TRUE(Tray::Instance().Grid().checkPosList.empty()) << "unblocked after a second";
}

TEST_P(WeaponTrayTest, TwoArrivalsWithinASecondNeverShareAColumn)
{
    const FloorType types[] = {FloorType::Sword, FloorType::Axe, FloorType::Ring, FloorType::Dagger, FloorType::Shield};
    for (int trial = 0; trial < 20; ++trial) {
        // Seeding with the trial number makes a failure repeatable from the number printed in its
        // message.
        Eng().GetRandom().Seed(static_cast<uint32_t>(trial));
        // The two indices differ by 2 modulo 5, so the kinds are never equal: trial 3 drops a
        // dagger and then, as (3 + 2) % 5 is 0, a sword. Twenty trials go through the five
        // pairings four times.
        Arrive(types[trial % 5], 0);
        auto first = Last();
        // Half a second is well inside the one-second block, so the second weapon has to choose
        // while the first one's columns are still taken.
        RunSeconds(0.5f, m_dt);
        Arrive(types[(trial + 2) % 5], 0);
        auto second = Last();
        auto a = Tray::Instance().Grid().PlaceOf(first.id);
        auto b = Tray::Instance().Grid().PlaceOf(second.id);
        ASSERT_TRUE(a && b);
        // The whole width counts, not just the starting column: a two-column weapon at 2 fills the
        // set with 2 and 3, and a neighbour starting at 3 fails the check.
        std::set<int> columnsA;
        for (int k = 0; k < WeaponShape::Of(first->floorType).columns; ++k) {
            columnsA.insert(a->column + k);
        }
        for (int k = 0; k < WeaponShape::Of(second->floorType).columns; ++k) {
            EXPECT_EQ(columnsA.count(b->column + k), 0u) << "trial " << trial;
        }
        // Each trial must begin with an empty grid and no blocked column, or leftovers would
        // narrow the choice for the next one.
        ClearTray();
        Unblock();
    }
}

TEST_P(WeaponTrayTest, AColumnIsBlockedForOneSecondAfterAnEntry)
{
    Arrive(FloorType::Ring, 0);
    const int column = Tray::Instance().Grid().PlaceOf(Last().id)->column;
    // The two waits add up to 1.05 s and so fall on either side of the one-second limit, with at
    // least a whole frame to spare even at 1/30 s.
    RunSeconds(0.9f, m_dt);
    EXPECT_TRUE(Tray::Instance().Grid().IsBlocked(column));
    RunSeconds(0.15f, m_dt);
    EXPECT_FALSE(Tray::Instance().Grid().IsBlocked(column));
}

TEST_P(WeaponTrayTest, AFullTrayDropsTheArrivingWeaponAndTakesNothingFromThePool)
{
    // One ring arrives for each cell of the grid, and unblocking after each keeps the entry delay
    // from turning the next one away.
    for (int column = 0; column < TrayGrid::COLUMN_COUNT; ++column) {
        for (int row = 0; row < TrayGrid::ROW_COUNT; ++row) {
            Arrive(FloorType::Ring, 0);
            Unblock();
        }
    }
    ASSERT_EQ(Tray::Instance().Weapons().size(), 56u);
    // Taken after the tray is full and before the extra arrival. An equal count afterwards shows
    // that the room check comes before an object is fetched from the pool.
    const size_t idle = InstantiateMgr::Instance().IdleCount("imgRing");
    Arrive(FloorType::Ring, 1);
    EXPECT_TRUE(Tray::Instance().Grid().isFull);
    EXPECT_EQ(Tray::Instance().Weapons().size(), 56u);
    EXPECT_EQ(InstantiateMgr::Instance().IdleCount("imgRing"), idle);
}

TEST_P(WeaponTrayTest, ALevelOutsideTheTrayRangeIsRefused)
{
    // These are the nearest values outside the valid range 0 to 4, one at each end.
    for (int level : {-1, 5}) {
        Arrive(FloorType::Sword, level);
    }
    EXPECT_TRUE(Tray::Instance().Weapons().empty());
    EXPECT_EQ(m_log.Count("GetWeapon: level 5 is outside 0 to 4, weapon dropped"), 1);
}

TEST_P(WeaponTrayTest, TwoRestingSwordsMergeIntoOneOfTheNextLevelInTheTargetsPlace)
{
    auto [held, target] = Pair(FloorType::Sword, 0, FloorType::Sword, 0);
    const engine::Vec3 targetAt = target->trans->Position();
    // Saved before the drag because the merge clears held->itemGO, after which the pooled object
    // could no longer be reached through the weapon.
    engine::GameObject* heldObject = held->itemGO;
    Drag(ScreenOf(held), ScreenOf(target));

    ASSERT_EQ(Tray::Instance().Weapons().size(), 1u);
    // The target itself survives with its level raised; it is not replaced by a new weapon, so
    // references to it stay good.
    EXPECT_EQ(WeaponRef::Listed()[0], target);
    EXPECT_EQ(target->level, 1);
    EXPECT_EQ(ShownLevel(target), 1);
    EXPECT_LT(glm::distance(target->trans->Position(), targetAt), 0.01f);
    EXPECT_FALSE(heldObject->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(held->itemGO, nullptr) << "the tray view forgot it";
    EXPECT_FALSE(Tray::Instance().Grid().PlaceOf(held.id).has_value());
    EXPECT_EQ(window->HeldWeapon(), nullptr);
    // Counts the target's id over every cell of the grid. A sword covers three cells, so 3 means
    // the merge neither freed the target's cells nor added those of the held sword.
    int covered = 0;
    for (const auto& [column, cells] : Tray::Instance().Grid().posInfoDic) {
        covered += static_cast<int>(std::count(cells.begin(), cells.end(), target.id));
    }
    EXPECT_EQ(covered, 3);
}

TEST_P(WeaponTrayTest, AMergeHidesTheDragHint)
{
    engine::GameObject* finger = window->gameObject().Find("Root/OrderBG/imgFinger");
    ASSERT_NE(finger, nullptr);
    // Switched on by hand so that finding it hidden afterwards can only come from the merge.
    finger->SetActive(true);
    // Two weapons of level 3 make level 4, the highest merge the range allows.
    auto [held, target] = Pair(FloorType::Ring, 3, FloorType::Ring, 3);
    Drag(ScreenOf(held), ScreenOf(target));
    EXPECT_EQ(target->level, 4);
    EXPECT_FALSE(finger->ActiveSelf());
}

TEST_P(WeaponTrayTest, DropsThatDoNotMergeSpringBack)
{
    struct Case {
        const char* name;
        FloorType heldType;
        int heldLevel;
        FloorType targetType;
        int targetLevel;
    };
    // Each case breaks one condition for a merge: a level above 4 would be needed, the types
    // differ, or the levels differ.
    const Case cases[] = {
        {"level 4 on level 4", FloorType::Ring, 4, FloorType::Ring, 4},
        {"sword on axe, same level", FloorType::Sword, 1, FloorType::Axe, 1},
        {"equal type, other level", FloorType::Dagger, 0, FloorType::Dagger, 1},
    };
    for (const Case& c : cases) {
        auto [held, target] = Pair(c.heldType, c.heldLevel, c.targetType, c.targetLevel);
        // The image is measured because it is what follows the pointer during a drag. Its child
        // index is the held level.
        const engine::Vec3 imageAt = held->trans->GetChild(c.heldLevel)->Position();
        Drag(ScreenOf(held), ScreenOf(target));
        EXPECT_EQ(Tray::Instance().Weapons().size(), 2u) << c.name;
        EXPECT_EQ(held->level, c.heldLevel) << c.name;
        EXPECT_EQ(target->level, c.targetLevel) << c.name;
        EXPECT_EQ(ShownLevel(target), c.targetLevel) << c.name;
        EXPECT_LT(glm::distance(held->trans->GetChild(c.heldLevel)->Position(), imageAt), 0.5f)
            << c.name << ": back where it was";
        // A pick moves the weapon under "Root", so a spring back must also restore its parent.
        EXPECT_EQ(held->trans->Parent()->gameObject().Name(), "Weapon") << c.name;
        EXPECT_EQ(window->HeldWeapon(), nullptr) << c.name;
        ClearTray();
        Unblock();
    }
}

TEST_P(WeaponTrayTest, ADropOnEmptySpaceOrOnItselfSpringsBack)
{
    auto [held, other] = Pair(FloorType::Axe, 0, FloorType::Ring, 0);
    const engine::Vec2 from = ScreenOf(held);
    const engine::Vec2 image = ImageScreenCentre(held);
    // The second target is the press point itself, which puts the weapon under its own drop; it
    // must not count as a merge partner. Both drags start from the same point, so the second also
    // relies on the first having returned the weapon.
    for (const engine::Vec2& to : {engine::Vec2(270.0f, 20.0f), from}) {
        Drag(from, to);
        EXPECT_EQ(Tray::Instance().Weapons().size(), 2u);
        EXPECT_LT(glm::distance(ScreenOf(held), from), 0.01f);
        EXPECT_LT(glm::distance(ImageScreenCentre(held), image), 0.5f);
    }
}

TEST_P(WeaponTrayTest, AFallingWeaponCannotBePicked)
{
    Arrive(FloorType::Sword, 0);
    auto resting = Last();
    Unblock();
    Settle();
    // The falling sword matches the resting one in type and level. Had the press picked it up, the
    // release over the resting sword would merge them and leave one weapon of level 1.
    Arrive(FloorType::Sword, 0);
    auto falling = Last();
    RunSeconds(0.1f, m_dt);
    ASSERT_GE(falling->itemGO->GetComponent<engine::Body2D>()->Speed(), WeaponTrayView::PICK_SPEED);
    Press(ScreenOf(falling));
    EXPECT_EQ(window->HeldWeapon(), nullptr);
    Release(ScreenOf(resting));
    EXPECT_EQ(Tray::Instance().Weapons().size(), 2u);
    EXPECT_EQ(resting->level, 0);
}

TEST_P(WeaponTrayTest, APressWhileAnotherWindowIsOpenPicksNothing)
{
    auto [held, target] = Pair(FloorType::Ring, 0, FloorType::Ring, 0);
    // Set directly, without opening a window. The two rings would otherwise merge, so an unchanged
    // tray shows that the press was refused.
    WindowMgr::Instance().SetMainScreenInput(false);
    Drag(ScreenOf(held), ScreenOf(target));
    EXPECT_EQ(Tray::Instance().Weapons().size(), 2u);
    EXPECT_EQ(target->level, 0);
}

TEST_P(WeaponTrayTest, APressUnderACardAboveTheMainScreenPicksNothing)
{
    auto [held, target] = Pair(FloorType::Ring, 0, FloorType::Ring, 0);
    auto overlayTemplate = Eng().GetAssets().LoadPrefab("ui/Prefab/AdOverlay");
    ASSERT_NE(overlayTemplate, nullptr);
    engine::GameObject* overlay = Eng().GetScene().Instantiate(overlayTemplate.get());
    engine::Transform* card = overlay->GetTransform().Find("Card");
    ASSERT_NE(card, nullptr);
    card->gameObject().SetActive(true);
    Drag(ScreenOf(held), ScreenOf(target));
    EXPECT_EQ(Tray::Instance().Weapons().size(), 2u) << "the ad card takes the pointer";
    EXPECT_EQ(target->level, 0);
}

TEST_P(WeaponTrayTest, AWeaponAlreadyTakenOffTheListCanBeNeitherPickedNorMergedOnto)
{
    auto [listed, gone] = Pair(FloorType::Ring, 0, FloorType::Ring, 0);
    Tray::Instance().Unlist(gone.id); // as an order does when it takes a weapon
    // Unlisting leaves the object on screen, so the weapon still has a position to press. Both
    // roles are tried: first as the weapon picked, then as the drop target.
    Press(ScreenOf(gone));
    EXPECT_EQ(window->HeldWeapon(), nullptr);
    Release(ScreenOf(gone));

    Drag(ScreenOf(listed), ScreenOf(gone));
    EXPECT_EQ(listed->level, 0);
    EXPECT_EQ(ShownLevel(gone), 0);
    // The one left is the listed ring; the other was removed by Unlist, not by a merge.
    EXPECT_EQ(Tray::Instance().Weapons().size(), 1u);
}

TEST_P(WeaponTrayTest, TheHeldImageFollowsThePointerAboveTheTray)
{
    auto [held, other] = Pair(FloorType::Dagger, 0, FloorType::Sword, 0);
    // Grabbing off centre gives an offset that must stay the same at every pointer position. An
    // image that jumped to centre itself on the pointer would fail here.
    const engine::Vec2 grab = ScreenOf(held) + engine::Vec2(12.0f, -5.0f);
    const engine::Vec2 grabOffset = ImageScreenCentre(held) - grab;
    Press(grab);
    ASSERT_EQ(window->HeldWeapon(), held->trans);
    EXPECT_EQ(held->trans->Parent()->gameObject().Name(), "Root") << "drawn above the order panel";
    for (const engine::Vec2& to : {engine::Vec2(100.0f, 300.0f), engine::Vec2(400.0f, 700.0f)}) {
        MoveTo(to);
        EXPECT_NEAR(glm::distance(ImageScreenCentre(held) - to, grabOffset), 0.0f, 0.5f);
    }
    EXPECT_NEAR(held->itemGO->GetComponent<engine::Body2D>()->Speed(), 0.0f, 0.01f) << "the body stays";
    Release(engine::Vec2(400.0f, 700.0f));
    EXPECT_EQ(held->trans->Parent()->gameObject().Name(), "Weapon");
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, WeaponTrayTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
