// The camera controller driven by scripted pointer input over explicit frame times.

#include "support/GameTest.h"

#include "camera/CameraMgr.h"
#include "game/GameStateMgr.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float DT = 1.0f / 60.0f;
const Vec3 START(-15.0f, 25.2f, -28.0f);

// Stands in for Launch: ticks the camera inside the frame, before input is cleared.
class CameraTicker : public engine::Component {
public:
    void Update() override { CameraMgr::Instance().OnUpdate(); }
};

class CameraMgrTest : public GameTest {
protected:
    CameraMgrTest()
    {
        engine::Scene& scene = Eng().GetScene();
        m_camera = scene.CreateObject("Main Camera");
        m_camera->AddComponent<engine::Camera>();
        m_camera->GetTransform().SetPosition(START);
        scene.CreateObject("Ticker")->AddComponent<CameraTicker>();
        CameraMgr::Instance().Init();
    }

    Vec3 CameraPos() const { return m_camera->GetTransform().Position(); }

    /// Presses at `from`, moves to `to` and holds for `seconds` (the pointer stays down).
    void Drag(const Vec2& from, const Vec2& to, float seconds = 0.5f)
    {
        Eng().GetInput().PointerDownAt(from);
        Eng().Tick(DT);
        Eng().GetInput().PointerMoveTo(to);
        RunSeconds(seconds, DT);
    }

    void Release(const Vec2& at)
    {
        Eng().GetInput().PointerUpAt(at);
        Eng().Tick(DT);
    }

    /// A panel covering the bottom quarter of the canvas.
    void AddPanel()
    {
        engine::GameObject* canvas = Eng().GetScene().CreateObject("Canvas");
        canvas->AddComponent<engine::UIRoot>();
        engine::GameObject* panel = Eng().GetScene().CreateObject("Panel", &canvas->GetTransform());
        auto* rect = panel->AddComponent<engine::UIRect>();
        rect->SetAnchorMin(Vec2(0.0f));
        rect->SetAnchorMax(Vec2(1.0f, 0.25f));
        rect->SetSizeDelta(Vec2(0.0f));
        rect->SetAnchoredPosition(Vec2(0.0f));
        panel->AddComponent<engine::Image>();
    }

    engine::GameObject* m_camera = nullptr;
};

TEST_F(CameraMgrTest, HorizontalDragMovesTheTargetAlongBothAxes)
{
    const float width = static_cast<float>(Eng().GetScreen().Width());
    const float height = static_cast<float>(Eng().GetScreen().Height());
    // A drag of a quarter screen width to the left (inside the limits).
    Drag(Vec2(400.0f, 400.0f), Vec2(400.0f - width * 0.25f, 400.0f));

    const float along = 15.0f * 0.25f * std::cos(glm::radians(45.0f));
    const Vec3 target = CameraMgr::Instance().TargetPos();
    EXPECT_NEAR(target.x, START.x + along, 1e-3f);
    EXPECT_NEAR(target.z, START.z - along * width / height, 1e-3f);
    EXPECT_FLOAT_EQ(target.y, START.y);
}

TEST_F(CameraMgrTest, VerticalDragUpTheScreenMovesTheTargetBack)
{
    const float height = static_cast<float>(Eng().GetScreen().Height());
    const float width = static_cast<float>(Eng().GetScreen().Width());
    Drag(Vec2(270.0f, 600.0f), Vec2(270.0f, 600.0f - height * 0.1f));

    // Screen-up (0, h/10) turned by -45 degrees: (+, +) components of h/10 * cos 45.
    const float component = height * 0.1f * std::cos(glm::radians(45.0f));
    const Vec3 target = CameraMgr::Instance().TargetPos();
    EXPECT_NEAR(target.x, START.x - component / width * 15.0f, 1e-3f);
    EXPECT_NEAR(target.z, START.z - component / height * 15.0f, 1e-3f);
}

TEST_F(CameraMgrTest, DragFarBeyondTheLimitsStopsAtThemAndTheCameraEasesThere)
{
    struct Case {
        Vec2 to;
        float x;
        float z;
    };
    // Far left and far right of the press at (270, 480), in window pixels.
    const Case cases[] = {{Vec2(270.0f - 20000.0f, 480.0f), 4.0f, -40.0f},
                          {Vec2(270.0f + 20000.0f, 480.0f), -40.0f, -11.0f}};
    for (const Case& c : cases) {
        Drag(Vec2(270.0f, 480.0f), c.to, 1.5f);
        const Vec3 target = CameraMgr::Instance().TargetPos();
        EXPECT_FLOAT_EQ(target.x, c.x);
        EXPECT_FLOAT_EQ(target.z, c.z);
        EXPECT_NEAR(CameraPos().x, c.x, 0.05f);
        EXPECT_NEAR(CameraPos().z, c.z, 0.05f);
        Release(c.to);
    }
}

TEST_F(CameraMgrTest, CameraEasesWithinAboutTwoTenthsOfASecond)
{
    Drag(Vec2(270.0f, 480.0f), Vec2(170.0f, 480.0f), DT);
    const Vec3 target = CameraMgr::Instance().TargetPos();
    const float start = engine::VectorMath::Distance(CameraPos(), target);
    RunSeconds(0.2f, DT);
    const float after = engine::VectorMath::Distance(CameraPos(), target);
    EXPECT_LT(after, start * 0.5f);
    EXPECT_GT(after, 0.0f) << "eased, not jumped";
    RunSeconds(1.0f, DT);
    EXPECT_NEAR(engine::VectorMath::Distance(CameraPos(), target), 0.0f, 0.01f);
}

TEST_F(CameraMgrTest, DragThatStartsOnTheInterfaceNeverPans)
{
    AddPanel();
    // The panel covers the bottom quarter of the 540 x 960 window (y > 720).
    Drag(Vec2(270.0f, 900.0f), Vec2(20.0f, 100.0f), 1.0f);
    EXPECT_EQ(CameraMgr::Instance().TargetPos(), START);
    EXPECT_NEAR(engine::VectorMath::Distance(CameraPos(), START), 0.0f, 1e-4f);
    Release(Vec2(20.0f, 100.0f));

    // The next drag, starting over the world, pans again.
    Drag(Vec2(270.0f, 300.0f), Vec2(170.0f, 300.0f));
    EXPECT_NE(CameraMgr::Instance().TargetPos(), START);
}

TEST_F(CameraMgrTest, DragsStartingOnTheMainScreensBarsAndPanelNeverPan)
{
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    // Window pixels (540 x 960): the top bar between badge and coins, its far corner, the
    // slot row, the panel's edge beside the slots.
    const Vec2 presses[] = {{330.0f, 12.0f}, {5.0f, 90.0f}, {160.0f, 880.0f}, {3.0f, 950.0f}};
    for (const Vec2& press : presses) {
        const Vec3 before = CameraMgr::Instance().TargetPos();
        Drag(press, Vec2(press.x - 200.0f, 400.0f));
        EXPECT_EQ(CameraMgr::Instance().TargetPos(), before) << press.x << "," << press.y;
        Release(Vec2(press.x - 200.0f, 400.0f));
    }
    Drag(Vec2(270.0f, 450.0f), Vec2(70.0f, 450.0f));
    EXPECT_NE(CameraMgr::Instance().TargetPos(), START) << "the world between the bars pans";
}

TEST_F(CameraMgrTest, ReleasedPointerKeepsTheTargetAndANewDragStartsFromIt)
{
    Drag(Vec2(300.0f, 480.0f), Vec2(250.0f, 480.0f));
    Release(Vec2(250.0f, 480.0f));
    const Vec3 afterFirst = CameraMgr::Instance().TargetPos();
    Eng().GetInput().PointerMoveTo(Vec2(100.0f, 100.0f));
    RunSeconds(0.5f, DT);
    EXPECT_EQ(CameraMgr::Instance().TargetPos(), afterFirst);

    Drag(Vec2(300.0f, 480.0f), Vec2(250.0f, 480.0f));
    const Vec3 afterSecond = CameraMgr::Instance().TargetPos();
    EXPECT_NEAR(afterSecond.x - afterFirst.x, afterFirst.x - START.x, 1e-3f);
}

TEST_F(CameraMgrTest, FloorFocusGlidesToTheViewpointThenEasesToItsHeight)
{
    m_camera->GetTransform().SetPosition(Vec3(-10.0f, 30.0f, -20.0f));
    CameraMgr::Instance().Init();
    CameraMgr::Instance().CamChange(2);
    ASSERT_TRUE(CameraMgr::Instance().IsChange());

    // Pointer input is ignored while gliding.
    Eng().GetInput().PointerDownAt(Vec2(270.0f, 480.0f));
    Eng().Tick(DT);
    Eng().GetInput().PointerMoveTo(Vec2(0.0f, 0.0f));
    int frames = 1;
    while (CameraMgr::Instance().IsChange() && frames < 600) {
        Eng().Tick(DT);
        ++frames;
    }
    ASSERT_FALSE(CameraMgr::Instance().IsChange());
    const Vec3 arrived = CameraPos();
    EXPECT_LE(engine::VectorMath::Distance(arrived, Vec3(-23.25f, arrived.y, -28.45f)), 0.5f);
    EXPECT_EQ(CameraMgr::Instance().TargetPos(), Vec3(-23.25f, 25.2f, -28.45f));
    Release(Vec2(0.0f, 0.0f));

    RunSeconds(2.0f, DT);
    EXPECT_NEAR(engine::VectorMath::Distance(CameraPos(), Vec3(-23.25f, 25.2f, -28.45f)), 0.0f, 0.01f);
}

TEST_F(CameraMgrTest, FloorIndexOutsideTheTableIsLoggedAndIgnored)
{
    const int past = static_cast<int>(CameraMgr::FloorPos().size());
    for (int index : {-1, past}) {
        CameraMgr::Instance().CamChange(index);
        EXPECT_FALSE(CameraMgr::Instance().IsChange());
    }
    EXPECT_TRUE(m_log.Contains("CameraMgr.CamChange: no viewpoint for floor " + std::to_string(past)));
    Run(30, DT);
    EXPECT_NEAR(engine::VectorMath::Distance(CameraPos(), START), 0.0f, 1e-4f);
}

TEST_F(CameraMgrTest, WithoutACameraNothingHappens)
{
    m_camera->SetActive(false);
    CameraMgr::Instance().Init();
    CameraMgr::Instance().CamChange(1);
    Drag(Vec2(270.0f, 480.0f), Vec2(0.0f, 0.0f));
    EXPECT_TRUE(m_log.Contains("CameraMgr: no main camera"));
    EXPECT_EQ(m_camera->GetTransform().Position(), START);
}

/// A camera at rest (on its target, still) and one change under it; the frame time is the
/// first parameter, the change (an index into RestCase::All) the second.
struct RestCase {
    const char* change;
    /// Whether the change makes the target move (otherwise only the camera moves back).
    bool targetMoves;

    static const RestCase* All();
    static constexpr int COUNT = 3;
};

const RestCase* RestCase::All()
{
    static const RestCase cases[COUNT] = {
        {"the safe area's middle leaves the factory", true},
        {"the factory outline moves away", true},
        {"the camera is moved from outside", false},
    };
    return cases;
}

class CameraRestTest : public CameraMgrTest, public ::testing::WithParamInterface<std::tuple<float, int>> {
protected:
    float Dt() const { return std::get<0>(GetParam()); }
    const RestCase& Case() const { return RestCase::All()[std::get<1>(GetParam())]; }

    /// Makes the change of the case; `outline` is the factory outline from then on.
    void Change(std::vector<Vec3>& outline)
    {
        switch (std::get<1>(GetParam())) {
        case 0:
            Eng().GetScreen().SetSafeArea(engine::Rect{Vec2(0.0f), Vec2(200.0f)});
            break;
        case 1:
            outline = Square(GroundAtMiddle() + Vec3(6.0f, 0.0f, 6.0f));
            CameraMgr::Instance().SetFactoryOutline(outline);
            break;
        default:
            m_camera->GetTransform().SetPosition(START + Vec3(1.0f, 0.0f, -1.0f));
            break;
        }
    }

    /// A 2 x 2 square of ground around `centre`.
    static std::vector<Vec3> Square(const Vec3& centre)
    {
        return {centre + Vec3(-1.0f, 0.0f, -1.0f), centre + Vec3(1.0f, 0.0f, -1.0f), centre + Vec3(1.0f, 0.0f, 1.0f),
                centre + Vec3(-1.0f, 0.0f, 1.0f)};
    }

    /// Where the sight line through the safe area's middle meets the ground.
    Vec3 GroundAtMiddle()
    {
        const engine::Ray ray =
            m_camera->GetComponent<engine::Camera>()->ScreenPointToRay(Eng().GetScreen().SafeArea().Center());
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }

    /// Whether the safe area's middle lies within the screen box of the outline.
    bool MiddleSees(const std::vector<Vec3>& outline)
    {
        return SafeMiddleSees(*m_camera->GetComponent<engine::Camera>(), outline);
    }
};

TEST_P(CameraRestTest, ACameraAtRestStillFollowsEveryChangeOfWhatItKeepsInView)
{
    std::vector<Vec3> outline = Square(GroundAtMiddle());
    CameraMgr::Instance().SetFactoryOutline(outline);
    RunSeconds(0.5f, Dt());
    ASSERT_EQ(CameraPos(), START) << "inside the factory from the start: at rest";
    ASSERT_EQ(CameraMgr::Instance().TargetPos(), START);

    Change(outline);
    Eng().Tick(Dt());
    EXPECT_EQ(CameraMgr::Instance().TargetPos() != START, Case().targetMoves) << Case().change;
    RunSeconds(2.0f, Dt());
    EXPECT_TRUE(MiddleSees(outline)) << Case().change;
    EXPECT_LT(engine::VectorMath::Distance(CameraPos(), CameraMgr::Instance().TargetPos()), 0.01f) << Case().change;
}

INSTANTIATE_TEST_SUITE_P(FrameTimesAndChanges, CameraRestTest,
                         ::testing::Combine(::testing::Values(1.0f / 60.0f, 1.0f / 30.0f),
                                            ::testing::Range(0, RestCase::COUNT)));

} // namespace
