// Arrival, picking, dragging and merging on the open main screen, with the physics pile.

#include "TrayFixture.h"

#include "core/InstantiateMgr.h"
#include "engine/Image.h"

#include <set>

namespace {

class WeaponTrayTest : public TrayFixture, public ::testing::WithParamInterface<float> {
protected:
    WeaponTrayTest() : TrayFixture(GetParam()) {}

    /// Two resting weapons of these kinds, dropped one after the other.
    std::pair<std::shared_ptr<WeaponInfo>, std::shared_ptr<WeaponInfo>> Pair(FloorType a, int levelA, FloorType b,
                                                                             int levelB)
    {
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
    ASSERT_EQ(window->weaponList.size(), 1u);
    const WeaponInfo& shield = *Last();
    EXPECT_EQ(shield.itemGO->Name(), "imgShield(Clone)");
    EXPECT_TRUE(shield.itemGO->ActiveSelf());
    EXPECT_EQ(ShownLevel(shield), 2);
    const std::optional<TrayGrid::Place> place = window->Grid().PlaceOf(shield);
    ASSERT_TRUE(place.has_value());
    const float entryX = BattleWindow::WeaponPos[static_cast<size_t>(place->column)];
    EXPECT_EQ(shield.trans->LocalPosition(), engine::Vec3(entryX, -730.0f, 0.0f));
    EXPECT_FLOAT_EQ(shield.trans->LocalScale().x, 0.8502502f);
    const auto* image = shield.trans->GetChild(2)->gameObject().GetComponent<engine::UIRect>();
    EXPECT_FLOAT_EQ(image->AnchoredPosition().x, 102.8f);
    EXPECT_FLOAT_EQ(image->AnchoredPosition().y, 101.7f);
    EXPECT_EQ(window->Grid().checkPosList, (std::vector<int>{place->column, place->column + 1}));

    Eng().Tick(m_dt);
    Eng().Tick(m_dt);
    EXPECT_GT(shield.itemGO->GetComponent<engine::Body2D>()->Speed(), BattleWindow::PICK_SPEED) << "falling";
    Settle();
    EXPECT_NEAR(shield.trans->LocalPosition().y, FLOOR_Y, 3.0f);
    EXPECT_NEAR(shield.trans->LocalPosition().x, entryX, 0.5f) << "rotation fixed, no drift";
    Unblock();
    EXPECT_TRUE(window->Grid().checkPosList.empty()) << "unblocked after a second";
}

TEST_P(WeaponTrayTest, TwoArrivalsWithinASecondNeverShareAColumn)
{
    const FloorType types[] = {FloorType::Sword, FloorType::Axe, FloorType::Ring, FloorType::Dagger, FloorType::Shield};
    for (int trial = 0; trial < 20; ++trial) {
        Eng().GetRandom().Seed(static_cast<uint32_t>(trial));
        Arrive(types[trial % 5], 0);
        auto first = Last();
        RunSeconds(0.5f, m_dt);
        Arrive(types[(trial + 2) % 5], 0);
        auto second = Last();
        auto a = window->Grid().PlaceOf(*first);
        auto b = window->Grid().PlaceOf(*second);
        ASSERT_TRUE(a && b);
        std::set<int> columnsA;
        for (int k = 0; k < WeaponShape::Of(first->floorType).columns; ++k) {
            columnsA.insert(a->column + k);
        }
        for (int k = 0; k < WeaponShape::Of(second->floorType).columns; ++k) {
            EXPECT_EQ(columnsA.count(b->column + k), 0u) << "trial " << trial;
        }
        for (const auto& info : {first, second}) {
            window->RemoveWeaponInfo(info->itemGO);
            InstantiateMgr::Instance().RecoveryObject(info->itemGO);
        }
        window->weaponList.clear();
        Unblock();
    }
}

TEST_P(WeaponTrayTest, AColumnIsBlockedForOneSecondAfterAnEntry)
{
    Arrive(FloorType::Ring, 0);
    const int column = window->Grid().PlaceOf(*Last())->column;
    RunSeconds(0.9f, m_dt);
    EXPECT_TRUE(window->Grid().IsBlocked(column));
    RunSeconds(0.15f, m_dt);
    EXPECT_FALSE(window->Grid().IsBlocked(column));
}

TEST_P(WeaponTrayTest, AFullTrayDropsTheArrivingWeaponAndTakesNothingFromThePool)
{
    for (int column = 0; column < TrayGrid::COLUMN_COUNT; ++column) {
        for (int row = 0; row < TrayGrid::ROW_COUNT; ++row) {
            Arrive(FloorType::Ring, 0);
            Unblock();
        }
    }
    ASSERT_EQ(window->weaponList.size(), 56u);
    const size_t idle = InstantiateMgr::Instance().IdleCount("imgRing");
    Arrive(FloorType::Ring, 1);
    EXPECT_TRUE(window->isFull());
    EXPECT_EQ(window->weaponList.size(), 56u);
    EXPECT_EQ(InstantiateMgr::Instance().IdleCount("imgRing"), idle);
}

TEST_P(WeaponTrayTest, ALevelOutsideTheTrayRangeIsRefused)
{
    for (int level : {-1, 5}) {
        Arrive(FloorType::Sword, level);
    }
    EXPECT_TRUE(window->weaponList.empty());
    EXPECT_EQ(m_log.Count("GetWeapon: level 5 is outside 0 to 4, weapon dropped"), 1);
}

TEST_P(WeaponTrayTest, TwoRestingSwordsMergeIntoOneOfTheNextLevelInTheTargetsPlace)
{
    auto [held, target] = Pair(FloorType::Sword, 0, FloorType::Sword, 0);
    const engine::Vec3 targetAt = target->trans->Position();
    Drag(ScreenOf(*held), ScreenOf(*target));

    ASSERT_EQ(window->weaponList.size(), 1u);
    EXPECT_EQ(window->weaponList[0], target);
    EXPECT_EQ(target->level, 1);
    EXPECT_EQ(ShownLevel(*target), 1);
    EXPECT_LT(glm::distance(target->trans->Position(), targetAt), 0.01f);
    EXPECT_FALSE(held->itemGO->ActiveSelf()) << "back in the pool";
    EXPECT_FALSE(window->Grid().PlaceOf(*held).has_value());
    EXPECT_EQ(window->HeldWeapon(), nullptr);
    int covered = 0;
    for (const auto& [column, cells] : window->Grid().posInfoDic) {
        covered += static_cast<int>(std::count(cells.begin(), cells.end(), target));
    }
    EXPECT_EQ(covered, 3);
}

TEST_P(WeaponTrayTest, AMergeHidesTheDragHint)
{
    engine::GameObject* finger = window->gameObject().Find("Root/OrderBG/imgFinger");
    ASSERT_NE(finger, nullptr);
    finger->SetActive(true);
    auto [held, target] = Pair(FloorType::Ring, 3, FloorType::Ring, 3);
    Drag(ScreenOf(*held), ScreenOf(*target));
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
    const Case cases[] = {
        {"level 4 on level 4", FloorType::Ring, 4, FloorType::Ring, 4},
        {"sword on axe, same level", FloorType::Sword, 1, FloorType::Axe, 1},
        {"equal type, other level", FloorType::Dagger, 0, FloorType::Dagger, 1},
    };
    for (const Case& c : cases) {
        auto [held, target] = Pair(c.heldType, c.heldLevel, c.targetType, c.targetLevel);
        const engine::Vec3 imageAt = held->trans->GetChild(c.heldLevel)->Position();
        Drag(ScreenOf(*held), ScreenOf(*target));
        EXPECT_EQ(window->weaponList.size(), 2u) << c.name;
        EXPECT_EQ(held->level, c.heldLevel) << c.name;
        EXPECT_EQ(target->level, c.targetLevel) << c.name;
        EXPECT_EQ(ShownLevel(*target), c.targetLevel) << c.name;
        EXPECT_LT(glm::distance(held->trans->GetChild(c.heldLevel)->Position(), imageAt), 0.5f)
            << c.name << ": back where it was";
        EXPECT_EQ(held->trans->Parent()->gameObject().Name(), "Weapon") << c.name;
        EXPECT_EQ(window->HeldWeapon(), nullptr) << c.name;
        for (const auto& info : {held, target}) {
            window->RemoveWeaponInfo(info->itemGO);
            InstantiateMgr::Instance().RecoveryObject(info->itemGO);
        }
        window->weaponList.clear();
        Unblock();
    }
}

TEST_P(WeaponTrayTest, ADropOnEmptySpaceOrOnItselfSpringsBack)
{
    auto [held, other] = Pair(FloorType::Axe, 0, FloorType::Ring, 0);
    const engine::Vec2 from = ScreenOf(*held);
    const engine::Vec2 image = ImageScreenCentre(*held);
    for (const engine::Vec2& to : {engine::Vec2(270.0f, 20.0f), from}) {
        Drag(from, to);
        EXPECT_EQ(window->weaponList.size(), 2u);
        EXPECT_LT(glm::distance(ScreenOf(*held), from), 0.01f);
        EXPECT_LT(glm::distance(ImageScreenCentre(*held), image), 0.5f);
    }
}

TEST_P(WeaponTrayTest, AFallingWeaponCannotBePicked)
{
    Arrive(FloorType::Sword, 0);
    auto resting = Last();
    Unblock();
    Settle();
    Arrive(FloorType::Sword, 0);
    auto falling = Last();
    RunSeconds(0.1f, m_dt);
    ASSERT_GE(falling->itemGO->GetComponent<engine::Body2D>()->Speed(), BattleWindow::PICK_SPEED);
    Press(ScreenOf(*falling));
    EXPECT_EQ(window->HeldWeapon(), nullptr);
    Release(ScreenOf(*resting));
    EXPECT_EQ(window->weaponList.size(), 2u);
    EXPECT_EQ(resting->level, 0);
}

TEST_P(WeaponTrayTest, APressWhileAnotherWindowIsOpenPicksNothing)
{
    auto [held, target] = Pair(FloorType::Ring, 0, FloorType::Ring, 0);
    window->isOnBattle = false;
    Drag(ScreenOf(*held), ScreenOf(*target));
    EXPECT_EQ(window->weaponList.size(), 2u);
    EXPECT_EQ(target->level, 0);
}

TEST_P(WeaponTrayTest, AWeaponAlreadyTakenOffTheListCanBeNeitherPickedNorMergedOnto)
{
    auto [listed, gone] = Pair(FloorType::Ring, 0, FloorType::Ring, 0);
    std::erase(window->weaponList, gone); // as an order does when it takes a weapon
    Press(ScreenOf(*gone));
    EXPECT_EQ(window->HeldWeapon(), nullptr);
    Release(ScreenOf(*gone));

    Drag(ScreenOf(*listed), ScreenOf(*gone));
    EXPECT_EQ(listed->level, 0);
    EXPECT_EQ(ShownLevel(*gone), 0);
    EXPECT_EQ(window->weaponList.size(), 1u);
}

TEST_P(WeaponTrayTest, TheHeldImageFollowsThePointerAboveTheTray)
{
    auto [held, other] = Pair(FloorType::Dagger, 0, FloorType::Sword, 0);
    const engine::Vec2 grab = ScreenOf(*held) + engine::Vec2(12.0f, -5.0f);
    const engine::Vec2 grabOffset = ImageScreenCentre(*held) - grab;
    Press(grab);
    ASSERT_EQ(window->HeldWeapon(), held->trans);
    EXPECT_EQ(held->trans->Parent()->gameObject().Name(), "Root") << "drawn above the order panel";
    for (const engine::Vec2& to : {engine::Vec2(100.0f, 300.0f), engine::Vec2(400.0f, 700.0f)}) {
        MoveTo(to);
        EXPECT_NEAR(glm::distance(ImageScreenCentre(*held) - to, grabOffset), 0.0f, 0.5f);
    }
    EXPECT_NEAR(held->itemGO->GetComponent<engine::Body2D>()->Speed(), 0.0f, 0.01f) << "the body stays";
    Release(engine::Vec2(400.0f, 700.0f));
    EXPECT_EQ(held->trans->Parent()->gameObject().Name(), "Weapon");
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, WeaponTrayTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
