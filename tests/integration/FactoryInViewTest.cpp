// The shipped factory as a player sees it: after the start framing and while dragging as
// far as the pan goes in every direction, at 1/60 s and 1/30 s frames in two window shapes,
// the factory stays in view, every world label that shows lies inside the safe area, and
// building a floor glides to it without leaving the factory.

#include "camera/CameraMgr.h"
#include "core/LocalSave.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScreenBox.h"
#include "engine/WorldLabel.h"
#include "game/Launch.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "ui/BattleWindow.h"

#include "support/GameTest.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

constexpr const char* FLOORS[] = {"Floor_Sword", "Floor_Axe", "Floor_Shield", "Floor_Dagger", "Floor_Ring"};

void CollectLabels(const engine::Transform& node, std::vector<const engine::WorldLabel*>& labels)
{
    if (!node.gameObject().ActiveSelf()) {
        return;
    }
    if (const auto* label = node.gameObject().GetComponent<engine::WorldLabel>()) {
        labels.push_back(label);
    }
    for (const engine::Transform* child : node.Children()) {
        CollectLabels(*child, labels);
    }
}

/// Frame time, window width, window height.
class FactoryInView : public GameTest, public ::testing::WithParamInterface<std::tuple<float, int, int>> {
protected:
    float Dt() const { return std::get<0>(GetParam()); }

    void StartGame(int builtFloors)
    {
        for (int i = 0; i < builtFloors; ++i) {
            LocalSave::SetInt(FLOORS[i], 1);
        }
        LocalSave::SetInt("IsOnTeach", 0);
        Eng().GetScreen().SetSize(std::get<1>(GetParam()), std::get<2>(GetParam()));
        Eng().GetScene().Instantiate(Eng().GetAssets().LoadPrefab("Prefab/Camera/Main Camera").get());
        Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
        Run(1, Dt());
        m_camera = engine::Camera::Main();
        ASSERT_NE(m_camera, nullptr);
        ASSERT_NE(FactoryViewMgr::Instance().currentFactoryView(), nullptr);
    }

    Rect Safe() { return Eng().GetScreen().SafeArea(); }

    /// What is wrong with the picture this frame, or empty: the factory's screen box holds
    /// the safe area's middle, and every label shown lies inside the safe area.
    std::string Fault()
    {
        const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
        if (view == nullptr) {
            return "no factory is shown";
        }
        if (!SafeMiddleSees(*m_camera, view->SiteOutline())) {
            return "the factory left the middle of the view";
        }
        std::vector<const engine::WorldLabel*> labels;
        for (const engine::Transform* root : Eng().GetScene().Roots()) {
            CollectLabels(*root, labels);
        }
        for (const engine::WorldLabel* label : labels) {
            if (std::string fault = LabelFault(*label); !fault.empty()) {
                return fault;
            }
        }
        return {};
    }

    std::string LabelFault(const engine::WorldLabel& label)
    {
        const std::optional<Vec3> offset = label.Placement(*m_camera, Safe());
        if (!offset) {
            return {};
        }
        engine::Transform& node = label.transform();
        const Vec3 home = node.Position();
        node.SetPosition(home + *offset);
        const std::optional<Rect> box = engine::ScreenBox::Of(node, *m_camera);
        node.SetPosition(home);
        constexpr float SLACK = 1.0f;
        if (box && (box->min.x < Safe().min.x - SLACK || box->min.y < Safe().min.y - SLACK ||
                    box->Max().x > Safe().Max().x + SLACK || box->Max().y > Safe().Max().y + SLACK)) {
            return "label " + label.gameObject().Name() + " crosses the safe area's edge";
        }
        return {};
    }

    /// Drags from the safe area's middle by `reach` pixels in `steps` moves, one a frame,
    /// then holds for a second; the first fault seen on the way, or empty.
    std::string DragFar(const Vec2& reach, int steps = 30)
    {
        const Vec2 from = Safe().Center();
        Eng().GetInput().PointerDownAt(from);
        Eng().Tick(Dt());
        for (int step = 1; step <= steps; ++step) {
            Eng().GetInput().PointerMoveTo(from + reach * (static_cast<float>(step) / static_cast<float>(steps)));
            Eng().Tick(Dt());

            if (std::string fault = Fault(); !fault.empty()) {
                return fault;
            }
        }
        for (float t = 0.0f; t < 1.0f; t += Dt()) {
            Eng().Tick(Dt());
            if (std::string fault = Fault(); !fault.empty()) {
                return fault;
            }
        }
        Eng().GetInput().PointerUpAt(from + reach);
        Eng().Tick(Dt());
        return Fault();
    }

    engine::Camera* m_camera = nullptr;
};

INSTANTIATE_TEST_SUITE_P(FramesAndWindows, FactoryInView,
                         ::testing::Values(std::tuple{1.0f / 60.0f, 540, 960}, std::tuple{1.0f / 30.0f, 540, 960},
                                           std::tuple{1.0f / 60.0f, 768, 1024}, std::tuple{1.0f / 30.0f, 768, 1024}));

TEST_P(FactoryInView, LabelsLieInsideTheSafeAreaAfterTheStartFraming)
{
    StartGame(5);
    EXPECT_EQ(Fault(), "");
}

TEST_P(FactoryInView, DraggingAsFarAsItGoesNeverLosesTheFactory)
{
    StartGame(5);
    const Vec3 start = CameraMgr::Instance().TargetPos();
    const float far = 4.0f * static_cast<float>(Eng().GetScreen().Height());
    const Vec2 directions[] = {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1),
                               Vec2(1, 1), Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1)};
    float farthest = 0.0f;
    for (const Vec2& direction : directions) {
        // Twice: the second drag starts at the limit the first one reached.
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(DragFar(direction * far), "") << "dragging toward " << direction.x << "," << direction.y;
            farthest = std::max(farthest, engine::VectorMath::Distance(CameraMgr::Instance().TargetPos(), start));
        }
    }
    EXPECT_GT(farthest, 5.0f) << "the drags pan at all";
}

TEST_P(FactoryInView, TheGlideToANewFloorKeepsTheFactoryAndTheViewingDistance)
{
    StartGame(1);
    DragFar(Vec2(4.0f * static_cast<float>(Eng().GetScreen().Width()), 0.0f));
    const float restingHeight = CameraMgr::Instance().TargetPos().y;
    const int floors = static_cast<int>(CameraMgr::FloorPos().size());
    for (int floor = 1; floor < floors; ++floor) {
        CameraMgr::Instance().CamChange(floor);
        for (float t = 0.0f; t < 4.0f && CameraMgr::Instance().IsChange(); t += Dt()) {
            Eng().Tick(Dt());
            ASSERT_EQ(Fault(), "") << "gliding to floor " << floor;
        }
        EXPECT_FALSE(CameraMgr::Instance().IsChange()) << "the glide to floor " << floor << " ends";
        EXPECT_NEAR(CameraMgr::Instance().TargetPos().y, restingHeight, 1e-3f);
    }
}

TEST_P(FactoryInView, AStillCameraFollowsTheRaisedPanelAndComesBackWhenMoved)
{
    StartGame(5);
    BattleWindow* main = BattleWindow::Instance();
    ASSERT_NE(main, nullptr);
    const int second = static_cast<int>(std::lround(1.0f / Dt()));
    const float far = 4.0f * static_cast<float>(Eng().GetScreen().Height());
    int followed = 0;
    for (const Vec2& direction : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
        // At an edge of the factory and still: nothing moves from frame to frame.
        DragFar(direction * far);
        Run(2 * second, Dt());
        const Vec3 resting = m_camera->transform().Position();
        const Vec3 target = CameraMgr::Instance().TargetPos();
        Run(second, Dt());
        EXPECT_EQ(m_camera->transform().Position(), resting);
        // The raised panel moves the safe area's middle: the target follows at once.
        main->OnUPClick();
        for (int frame = 0; frame < second; ++frame) {
            Eng().Tick(Dt());
            ASSERT_EQ(Fault(), "") << "raising the panel, toward " << direction.x << "," << direction.y;
        }
        followed += CameraMgr::Instance().TargetPos() != target ? 1 : 0;
        main->OnUPClick();
        Run(2 * second, Dt());
        EXPECT_EQ(Fault(), "") << "lowering the panel, toward " << direction.x << "," << direction.y;
        // Moved from outside while still: it eases back to its target.
        const Vec3 kept = CameraMgr::Instance().TargetPos();
        m_camera->transform().SetPosition(kept + Vec3(1.0f, 0.0f, -1.0f));
        Run(2 * second, Dt());
        EXPECT_LT(engine::VectorMath::Distance(m_camera->transform().Position(), kept), 0.01f);
    }
    EXPECT_GT(followed, 0) << "some edge is one the raised panel pushes the view off";
}

TEST_P(FactoryInView, TheSafeAreaFollowsTheRaisedPanelAndANewWindowSize)
{
    StartGame(5);
    const Rect lowered = Safe();
    BattleWindow* main = BattleWindow::Instance();
    ASSERT_NE(main, nullptr);
    main->OnUPClick();
    Run(static_cast<int>(std::lround(1.0f / Dt())), Dt());
    EXPECT_LT(Safe().Max().y, lowered.Max().y - 100.0f) << "the raised panel's tab bounds the area";
    main->OnUPClick();
    Run(static_cast<int>(std::lround(1.0f / Dt())), Dt());
    EXPECT_EQ(Safe().Max().y, lowered.Max().y) << "and the lowered one again";
    Eng().GetScreen().SetSize(std::get<1>(GetParam()) + 60, std::get<2>(GetParam()) + 200);
    Eng().Tick(Dt());
    EXPECT_EQ(Safe().Max().x, lowered.Max().x + 60.0f) << "a wider window widens the area at once";
}

} // namespace
