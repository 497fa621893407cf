// The grid model and the physical pile agree: after any sequence of arrivals, removals
// and merges, once the bodies rest every weapon lies in the cells the model gives it.

#include "TrayFixture.h"

#include "core/InstantiateMgr.h"

#include <random>

namespace {

class TrayPileTest : public TrayFixture, public ::testing::WithParamInterface<float> {
protected:
    TrayPileTest() : TrayFixture(GetParam()) {}

    /// Where the model puts a weapon: x of its left column, y of its bottom row's floor.
    static engine::Vec2 ModelPosition(const WeaponInfo& info, const TrayGrid::Place& place)
    {
        const int bottom = place.row + WeaponShape::Of(info.floorType).rows - 1;
        return {BattleWindow::WeaponPos[static_cast<size_t>(place.column)],
                FLOOR_Y + static_cast<float>(TrayGrid::ROW_COUNT - 1 - bottom) * CELL};
    }

    void ExpectPileMatchesModel(int step)
    {
        for (const auto& info : window->weaponList) {
            const std::optional<TrayGrid::Place> place = window->Grid().PlaceOf(*info);
            ASSERT_TRUE(place.has_value()) << "step " << step;
            const engine::Vec2 want = ModelPosition(*info, *place);
            const engine::Vec3 at = info->trans->LocalPosition();
            ASSERT_NEAR(at.x, want.x, 0.25f * CELL) << "step " << step << " " << ToString(info->floorType);
            ASSERT_NEAR(at.y, want.y, 0.25f * CELL)
                << "step " << step << " " << ToString(info->floorType) << " column " << place->column << " row "
                << place->row;
        }
        for (const auto& [column, cells] : window->Grid().posInfoDic) {
            for (const TrayGrid::Cell& cell : cells) {
                ASSERT_TRUE(cell == nullptr || std::count(window->weaponList.begin(), window->weaponList.end(), cell))
                    << "step " << step << ": a covered cell of a weapon that left";
            }
        }
    }

    /// Two listed weapons of one type and level below 4, or nothing.
    std::optional<std::pair<size_t, size_t>> MergePair(std::mt19937& random) const
    {
        const auto& list = window->weaponList;
        const size_t start = list.empty() ? 0 : random() % list.size();
        for (size_t n = 0; n < list.size(); ++n) {
            const size_t i = (start + n) % list.size();
            for (size_t j = 0; j < list.size(); ++j) {
                if (j != i && list[i]->floorType == list[j]->floorType && list[i]->level == list[j]->level &&
                    list[i]->level < BattleWindow::MAX_WEAPON_LEVEL) {
                    return std::make_pair(i, j);
                }
            }
        }
        return std::nullopt;
    }
};

} // namespace

TEST_P(TrayPileTest, AtRestEveryWeaponLiesInTheCellsTheModelGivesIt)
{
    std::mt19937 random(20261223u);
    Eng().GetRandom().Seed(77u);
    const FloorType types[] = {FloorType::Sword, FloorType::Axe, FloorType::Shield, FloorType::Dagger, FloorType::Ring};
    int arrivals = 0;
    int removals = 0;
    int merges = 0;
    for (int step = 0; step < 300; ++step) {
        const unsigned roll = random() % 10;
        auto& list = window->weaponList;
        if (roll < 5) {
            const size_t before = list.size();
            Arrive(types[random() % 5], static_cast<int>(random() % 3));
            arrivals += list.size() > before ? 1 : 0;
        } else if (roll < 7 && !list.empty()) {
            std::shared_ptr<WeaponInfo> gone = list[random() % list.size()];
            std::erase(list, gone);
            window->RemoveWeaponInfo(gone->itemGO);
            InstantiateMgr::Instance().RecoveryObject(gone->itemGO);
            ++removals;
        } else if (std::optional<std::pair<size_t, size_t>> pair = MergePair(random)) {
            const size_t before = list.size();
            std::shared_ptr<WeaponInfo> target = list[pair->second];
            const int level = target->level;
            Drag(ScreenOf(*list[pair->first]), ScreenOf(*target));
            ASSERT_EQ(list.size(), before - 1) << "step " << step << ": the merge happened";
            ASSERT_EQ(target->level, level + 1);
            ++merges;
        }
        Settle();
        Unblock();
        ExpectPileMatchesModel(step);
    }
    EXPECT_GT(arrivals, 60);
    EXPECT_GT(removals, 20);
    EXPECT_GT(merges, 20);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TrayPileTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
