// The generated assets agree with the floor types' description the game reads: every
// described type has its belt and shop signs on the floor template, its tray template with
// the described footprint and image offset, its sprites, its forged weapons, its ore line
// and its line in the upgrade window.

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "refdata/RefFloorType.h"
#include "support/GameTest.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

// Offers two views of an asset: Instantiate builds the prefab in the scene, so nodes can be found
// by path, and Component reads the prefab's JSON, where the generated numbers can be compared
// directly.
class FloorTypeAssetsTest : public GameTest {
protected:
    engine::GameObject* Instantiate(const std::string& path)
    {
        auto prefab = Eng().GetAssets().LoadPrefab(path);
        // A prefab that does not load gives null, which the caller must check before use.
        return prefab != nullptr ? Eng().GetScene().Instantiate(prefab.get()) : nullptr;
    }
    static const nlohmann::json* Component(const nlohmann::json& node, const std::string& type)
    {
        // The node must have a "components" array, because operator[] on const JSON does not add a
        // missing key. The result points into the caller's tree and is valid only as long as that
        // tree.
        for (const nlohmann::json& component : node["components"]) {
            if (component["type"] == type) {
                return &component;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(FloorTypeAssetsTest, EveryDescribedTypeHasItsGeneratedAssets)
{
    // The last entry of FLOOR_TYPE_NAMES is not a described type, so six names go with a count of
    // 5.
    ASSERT_EQ(RefFloorType::Count(), static_cast<int>(FLOOR_TYPE_NAMES.size()) - 1);
    engine::GameObject* floor = Instantiate("Prefab/Floor/Floor");
    engine::GameObject* factory = Instantiate("Prefab/Factory/Factory_1");
    engine::GameObject* upgrade = Instantiate("ui/Win_UpgradeWindow");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(factory->Find("OreLine"), nullptr);
    // An exact count, so an ore line left over from a removed type fails as well as a missing one.
    EXPECT_EQ(factory->Find("OreLine")->GetTransform().ChildCount(), RefFloorType::Count());
    for (const RefFloorType& type : RefFloorType::All()) {
        SCOPED_TRACE(type.name);
        EXPECT_NE(floor->Find(type.belt), nullptr);
        // Signs are numbered from 0 to 3, while the forged weapons below run from 1 to 4 and the
        // sprites from 1 to 5.
        for (int sign = 0; sign < 4; ++sign) {
            EXPECT_NE(floor->Find("House/ShopSign/" + type.name + "-LV" + std::to_string(sign)), nullptr) << sign;
        }
        for (int level = 1; level <= 4; ++level) {
            EXPECT_NE(Eng().GetAssets().LoadPrefab("Prefab/Weapon/" + type.name + "-LV" + std::to_string(level)), nullptr)
                << level;
        }
        for (int level = 1; level <= 5; ++level) {
            EXPECT_NE(Eng().GetAssets().LoadSprite("Atlas/UI/order/" + type.name + "-" + std::to_string(level)), nullptr);
            auto sprite = Eng().GetAssets().LoadSprite("Atlas/UI/weapon/" + type.name + "-" + std::to_string(level));
            ASSERT_NE(sprite, nullptr) << level;
            // Compares width / height with columns / rows by cross-multiplying, which avoids
            // rounding integer division. For 2 rows and 1 column, a 64 by 128 sprite passes: 64 *
            // 2 = 128 * 1.
            EXPECT_EQ(sprite->width * type.rows, sprite->height * type.columns) << "drawn for its footprint";
        }
        EXPECT_NE(upgrade->Find("Root/background/BuildScroll View/imgBuilding/Content/" + type.name), nullptr);

        // Held in a variable because rect and imageRect point into its JSON.
        auto tray = Eng().GetAssets().LoadPrefab("Prefab/UI/img" + type.name);
        ASSERT_NE(tray, nullptr);
        const nlohmann::json* rect = Component(tray->Root(), "UIRect");
        ASSERT_NE(rect, nullptr);
        const auto width = (*rect)["sizeDelta"][0].get<float>();
        const auto height = (*rect)["sizeDelta"][1].get<float>();
        EXPECT_FLOAT_EQ(width * static_cast<float>(type.rows), height * static_cast<float>(type.columns));
        // Every direct child counts as an image and must carry the described offset, so a child
        // added for another purpose would fail here.
        for (const nlohmann::json& image : tray->Root()["children"]) {
            const nlohmann::json* imageRect = Component(image, "UIRect");
            ASSERT_NE(imageRect, nullptr);
            EXPECT_FLOAT_EQ((*imageRect)["anchoredPosition"][0].get<float>(), type.imageOffset.x);
            EXPECT_FLOAT_EQ((*imageRect)["anchoredPosition"][1].get<float>(), type.imageOffset.y);
        }
    }
}
