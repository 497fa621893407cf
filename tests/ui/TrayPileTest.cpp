// The grid model and the physical pile agree: after any sequence of arrivals, removals
// and merges, once the bodies rest every weapon lies in the cells the model gives it.

#include "TrayFixture.h"

#include "core/InstantiateMgr.h"
#include "model/Tray.h"
#include "support/WeaponRef.h"
#include "ui/WeaponTrayView.h"

#include <random>

namespace {

// Runs once per frame time in the suite's value list. The value goes to TrayFixture as the length
// of each tick, so the pile has to come to rest in the model's cells at either rate.
class TrayPileTest : public TrayFixture, public ::testing::WithParamInterface<float> {
protected:
    TrayPileTest() : TrayFixture(GetParam()) {}

    /// Where the model puts a weapon: x of its left column, y of its bottom row's floor.
    static engine::Vec2 ModelPosition(FloorType type, const TrayGrid::Place& place)
    {
        // Rows count downwards and the last one lies on the floor. A shape two rows high placed at
        // row 3 has its bottom in row 3 + 2 - 1 = 4; with row 6 on the floor that is two cells up,
        // so y = -1276 + 2 * 91 = -1094.
        const int bottom = place.row + WeaponShape::Of(type).rows - 1;
        return {WeaponTrayView::WeaponPos[static_cast<size_t>(place.column)],
                FLOOR_Y + static_cast<float>(TrayGrid::ROW_COUNT - 1 - bottom) * CELL};
    }

    // A body may be off by a quarter of a cell, 22.75 units, which allows for physical contact but
    // not for a weapon lying one row too high or too low.
    void ExpectPileMatchesModel(int step)
    {
        for (const WeaponRef& info : Listed()) {
            const std::optional<TrayGrid::Place> place = Tray::Instance().Grid().PlaceOf(info.id);
            ASSERT_TRUE(place.has_value()) << "step " << step;
            const engine::Vec2 want = ModelPosition(info->floorType, *place);
            const engine::Vec3 at = info->trans->LocalPosition();
            ASSERT_NEAR(at.x, want.x, 0.25f * CELL) << "step " << step << " " << ToString(info->floorType);
            ASSERT_NEAR(at.y, want.y, 0.25f * CELL)
                << "step " << step << " " << ToString(info->floorType) << " column " << place->column << " row "
                << place->row;
        }
        // The check also runs the other way, from cells to weapons, since a removed weapon is no
        // longer in Listed() and the loop above would miss cells it still holds.
        for (const auto& [column, cells] : Tray::Instance().Grid().posInfoDic) {
            for (const TrayGrid::Cell cell : cells) {
                ASSERT_TRUE(cell == TrayGrid::NO_WEAPON || Tray::Instance().Listed(cell))
                    << "step " << step << ": a covered cell of a weapon that left";
            }
        }
    }

    /// Two listed weapons of one type and level below 4, or nothing.
    std::optional<std::pair<size_t, size_t>> MergePair(std::mt19937& random) const
    {
        // The caller uses the returned indices on Listed(), so both lists must have the same
        // order. The first index is the weapon dragged, the second the one it lands on.
        const std::vector<WeaponInfo>& list = Weapons();
        const size_t start = list.empty() ? 0 : random() % list.size();
        for (size_t n = 0; n < list.size(); ++n) {
            const size_t i = (start + n) % list.size();
            for (size_t j = 0; j < list.size(); ++j) {
                if (j != i && list[i].floorType == list[j].floorType && list[i].level == list[j].level &&
                    list[i].level < WeaponTrayView::MAX_WEAPON_LEVEL) {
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
        // Rolls 0 to 4 bring a weapon, 5 and 6 remove one, 7 to 9 merge. A removal roll on an
        // empty tray falls through to the merge branch, finds no pair, and the step just settles.
        const unsigned roll = random() % 10;
        const std::vector<WeaponInfo>& list = Weapons();
        if (roll < 5) {
            const size_t before = list.size();
            Arrive(types[random() % 5], static_cast<int>(random() % 3));
            arrivals += list.size() > before ? 1 : 0;
        } else if (roll < 7 && !list.empty()) {
            const WeaponRef gone = Listed()[random() % list.size()];
            window->TrayView().Recycle(gone.id);
            Tray::Instance().Unlist(gone.id);
            ++removals;
        } else if (std::optional<std::pair<size_t, size_t>> pair = MergePair(random)) {
            const size_t before = list.size();
            WeaponRef target = Listed()[pair->second];
            const int level = target->level;
            Drag(ScreenOf(Listed()[pair->first]), ScreenOf(target));
            ASSERT_EQ(list.size(), before - 1) << "step " << step << ": the merge happened";
            ASSERT_EQ(target->level, level + 1);
            ++merges;
        }
        Settle();
        Unblock();
        ExpectPileMatchesModel(step);
    }
    // These minimums keep the test from passing on a run in which hardly anything happened.
    EXPECT_GT(arrivals, 60);
    EXPECT_GT(removals, 20);
    EXPECT_GT(merges, 20);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TrayPileTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
