// World labels: the rule that keeps a label inside the screen's safe area while its object
// shows there and hides it while the object does not, and the placement that turns the
// rule's pixels into a world offset for a perspective camera.

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshShape.h"
#include "engine/ScreenBox.h"
#include "engine/WorldLabel.h"

#include "support/EngineTest.h"

#include <optional>
#include <string>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::WorldLabel;

// x from 10 to 530, y from 100 to 800 (window pixels, y downward).
const Rect SAFE{Vec2(10.0f, 100.0f), Vec2(520.0f, 700.0f)};
const Vec2 LABEL_SIZE(60.0f, 30.0f);
const Vec2 OBJECT_SIZE(100.0f, 80.0f);

TEST(WorldLabelRule, KeepsTheLabelInsideWhileItsObjectShowsAndHidesItOtherwise)
{
    struct Case {
        std::string name;
        Vec2 label;
        std::optional<Vec2> object;
        std::optional<Vec2> shift;
    };
    const Case cases[] = {
        {"inside", Vec2(200, 300), Vec2(180, 330), Vec2(0, 0)},
        {"partly out at the left", Vec2(-20, 300), Vec2(-50, 330), Vec2(30, 0)},
        {"partly out at the right", Vec2(500, 300), Vec2(480, 330), Vec2(-30, 0)},
        {"partly out at the top", Vec2(200, 80), Vec2(180, 90), Vec2(0, 20)},
        {"partly out at the bottom", Vec2(200, 790), Vec2(180, 760), Vec2(0, -20)},
        {"partly out at a corner", Vec2(-20, 80), Vec2(-50, 90), Vec2(30, 20)},
        {"object inside, label over the edge", Vec2(480, 300), Vec2(420, 330), Vec2(-10, 0)},
        {"off at the left", Vec2(-90, 300), Vec2(-100, 330), std::nullopt},
        {"off at the right", Vec2(540, 300), Vec2(535, 330), std::nullopt},
        {"behind the top bar", Vec2(200, 10), Vec2(180, 20), std::nullopt},
        {"under the panel", Vec2(200, 810), Vec2(180, 805), std::nullopt},
        {"touching the left edge from outside", Vec2(-60, 300), Vec2(-90, 330), std::nullopt},
        {"object not seen", Vec2(200, 300), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Rect> object =
            c.object ? std::optional<Rect>(Rect{*c.object, OBJECT_SIZE}) : std::nullopt;
        const std::optional<Vec2> shift = WorldLabel::Shift(Rect{c.label, LABEL_SIZE}, object, SAFE);
        ASSERT_EQ(shift.has_value(), c.shift.has_value()) << c.name;
        if (shift) {
            EXPECT_EQ(*shift, *c.shift) << c.name;
        }
    }
}

TEST(WorldLabelRule, CentresALabelLargerThanTheArea)
{
    const Rect wide{Vec2(-100.0f, 300.0f), Vec2(600.0f, 30.0f)};
    const std::optional<Vec2> shift = WorldLabel::Shift(wide, Rect{Vec2(200.0f, 300.0f), OBJECT_SIZE}, SAFE);
    ASSERT_TRUE(shift.has_value());
    EXPECT_FLOAT_EQ(wide.Center().x + shift->x, SAFE.Center().x);
    EXPECT_FLOAT_EQ(shift->y, 0.0f);
}

// A crate in front of a camera that looks along +z, with a board label above it.
class WorldLabelPlacement : public EngineTest {
protected:
    WorldLabelPlacement()
    {
        engine::GameObject* eye = GetScene().CreateObject("Main Camera");
        m_camera = eye->AddComponent<engine::Camera>();
        m_crate = GetScene().CreateObject("Crate");
        m_crate->AddComponent<engine::MeshShape>()->SetSize(Vec3(2.0f));
        m_board = GetScene().CreateObject("Board", &m_crate->GetTransform());
        m_board->GetTransform().SetLocalPosition(Vec3(0.0f, 1.6f, 0.0f));
        m_board->AddComponent<engine::MeshShape>()->SetSize(Vec3(2.4f, 0.8f, 0.05f));
        WorldLabel::Attach(m_board, &m_crate->GetTransform());
        Eng().GetScreen().SetSize(540, 960);
        Eng().GetScreen().SetSafeArea(SAFE);
    }

    /// The board's placement with the crate at `x` (world units, 20 in front of the camera).
    std::optional<Vec3> PlaceAt(float x)
    {
        m_crate->GetTransform().SetPosition(Vec3(x, 0.0f, 20.0f));
        return m_board->GetComponent<WorldLabel>()->Placement(*m_camera, Eng().GetScreen().SafeArea());
    }

    /// The board's screen box when drawn at `offset` from its place.
    Rect BoardBoxAt(const Vec3& offset)
    {
        engine::Transform& board = m_board->GetTransform();
        const Vec3 home = board.Position();
        board.SetPosition(home + offset);
        const std::optional<Rect> box = engine::ScreenBox::Of(board, *m_camera);
        board.SetPosition(home);
        return box.value_or(Rect{});
    }

    engine::Camera* m_camera = nullptr;
    engine::GameObject* m_crate = nullptr;
    engine::GameObject* m_board = nullptr;
};

TEST_F(WorldLabelPlacement, StaysWhereItIsWhileInside)
{
    const std::optional<Vec3> offset = PlaceAt(0.0f);
    ASSERT_TRUE(offset.has_value());
    EXPECT_EQ(*offset, Vec3(0.0f));
}

TEST_F(WorldLabelPlacement, MovesInsideTheAreaWhileTheObjectIsPartlyOut)
{
    // At this depth the picture is 13 world units wide: the crate's edge crosses the area's.
    for (float x : {-6.5f, 6.5f}) {
        const std::optional<Vec3> offset = PlaceAt(x);
        ASSERT_TRUE(offset.has_value()) << x;
        EXPECT_NE(*offset, Vec3(0.0f)) << x;
        EXPECT_LT(offset->x * x, 0.0f) << "moved back toward the middle, at " << x;
        const Rect box = BoardBoxAt(*offset);
        EXPECT_GE(box.min.x, SAFE.min.x - 0.5f) << x;
        EXPECT_LE(box.Max().x, SAFE.Max().x + 0.5f) << x;
    }
}

TEST_F(WorldLabelPlacement, HiddenWhileTheObjectIsOutOfTheArea)
{
    for (float x : {-40.0f, 40.0f}) {
        EXPECT_FALSE(PlaceAt(x).has_value()) << x;
    }
    m_crate->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -20.0f));
    EXPECT_FALSE(m_board->GetComponent<WorldLabel>()->Placement(*m_camera, SAFE).has_value()) << "behind the camera";
}

TEST_F(WorldLabelPlacement, ALabelOfItsOwnIsItsOwnObject)
{
    WorldLabel::Attach(m_board, nullptr);
    // The board alone partly out at the right, then wholly out.
    const std::optional<Vec3> partly = PlaceAt(6.5f);
    ASSERT_TRUE(partly.has_value());
    EXPECT_NE(*partly, Vec3(0.0f));
    EXPECT_LE(BoardBoxAt(*partly).Max().x, SAFE.Max().x + 0.5f);
    EXPECT_FALSE(PlaceAt(8.0f).has_value());
}

} // namespace
