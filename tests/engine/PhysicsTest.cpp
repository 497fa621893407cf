/*
 * Checks trigger reports, raycasts and camera rays against colliders at known positions. Make
 * gives an object a collider and a log of its OnTriggerEnter calls; the trigger tests change the
 * scene, run frames and compare the logs, while the ray tests query without running a frame. A
 * table of change cases brings a still box into a trigger and out again in different ways.
 * CrowdTest makes random changes and compares each step's reports with its own check of every
 * pair.
 */
#include "engine/ActivationStamp.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

#include "support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Collider;
using engine::ColliderShape;
using engine::GameObject;
using engine::Vec3;

/// Notes the object name of every collider it is told about.
class EnterLog : public engine::Component {
public:
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().Name()); }
    // In order of arrival with repeats kept, so tests can check sequence and count.
    std::vector<std::string> entered;
};

class PhysicsTest : public EngineTest {
protected:
    /// An object at x with a unit collider and an EnterLog.
    GameObject* Make(const std::string& name, float x, bool trigger, ColliderShape shape = ColliderShape::Box)
    {
        GameObject* object = GetScene().CreateObject(name);
        object->GetTransform().SetPosition(Vec3(x, 0.0f, 0.0f));
        auto* collider = object->AddComponent<Collider>();
        collider->SetShape(shape);
        collider->SetTrigger(trigger);
        logs[name] = object->AddComponent<EnterLog>();
        return object;
    }

    // Pointers to components of the current scene, which go stale when the engine is reset.
    // Indexing with a name that Make was not given inserts a null pointer.
    std::map<std::string, EnterLog*> logs;
};

/// Trigger tests run at 1/60 s and 1/30 s frames.
class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<float> {
protected:
    // Passes on the frame time under test; a bare Run would use its default whatever the
    // parameter.
    void Frames(int frames) { Run(frames, GetParam()); }
};

TEST_P(TriggerTest, TriggerReportsOneEnterPerNewOverlapToBothObjects)
{
    GameObject* gate = Make("Gate", 0.0f, true);
    GameObject* cart = Make("Cart", 5.0f, false, ColliderShape::Sphere);
    Frames(1);
    EXPECT_TRUE(logs["Gate"]->entered.empty());

    // The gate's box ends at x = 0.5 and the cart's sphere of radius 0.5 begins at 0.1, so they
    // overlap. Five frames of that must give a single report.
    cart->GetTransform().SetPosition(Vec3(0.6f, 0.0f, 0.0f));
    Frames(5);
    EXPECT_EQ(logs["Gate"]->entered, std::vector<std::string>{"Cart"});
    EXPECT_EQ(logs["Cart"]->entered, std::vector<std::string>{"Gate"});

    cart->GetTransform().SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    // This frame lets a step see the two apart; without it the cart would go from one overlap
    // straight to another.
    Frames(1);
    cart->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(logs["Gate"]->entered.size(), 2u) << "an overlap that ends and begins again reports again";
    (void)gate;
}

TEST_P(TriggerTest, ReactivatedObjectReportsAgainOnItsNextOverlap)
{
    Make("Floor", 0.0f, true);
    GameObject* horse = Make("Horse", 0.0f, true);
    Frames(2);
    ASSERT_EQ(logs["Floor"]->entered.size(), 1u);

    // Switched off and on between two steps, still overlapping.
    horse->SetActive(false);
    // No step sees the horse inactive, so by geometry the overlap never broke; the new activation
    // alone makes it count as new.
    horse->SetActive(true);
    Frames(2);
    EXPECT_EQ(logs["Floor"]->entered.size(), 2u);

    // Off for a frame: its overlap is forgotten and reported when it is back.
    horse->SetActive(false);
    Frames(2);
    EXPECT_EQ(logs["Floor"]->entered.size(), 2u) << "an inactive collider reports nothing";
    horse->SetActive(true);
    Frames(2);
    EXPECT_EQ(logs["Floor"]->entered.size(), 3u);
}

TEST_P(TriggerTest, TwoSolidCollidersAndAnInactiveParentReportNothing)
{
    // A spans -0.5 to 0.5 and B -0.3 to 0.7. They overlap, but a pair needs at least one trigger
    // to report.
    Make("A", 0.0f, false);
    Make("B", 0.2f, false);
    GameObject* parent = GetScene().CreateObject("Parent");
    GameObject* hidden = Make("Hidden", 0.0f, true);
    // The parent stands at the origin, so Hidden stays on top of A and B and only the inactive
    // parent keeps it silent.
    hidden->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    Frames(2);
    EXPECT_TRUE(logs["A"]->entered.empty());
    EXPECT_TRUE(logs["Hidden"]->entered.empty());

    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(logs["Hidden"]->entered, (std::vector<std::string>{"A", "B"}));
}

TEST_P(TriggerTest, ScaledAndRotatedVolumesFollowTheTransform)
{
    Make("Trigger", 0.0f, true);
    GameObject* rod = Make("Rod", 2.3f, false);
    // Lying down, the rod spans x = 0.3 to 4.3 and reaches the trigger, which ends at 0.5. Turned
    // 90 degrees about z, it spans only 2.2 to 2.4.
    rod->GetComponent<Collider>()->SetSize(Vec3(4.0f, 0.2f, 0.2f));
    rod->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    Frames(1);
    EXPECT_TRUE(logs["Trigger"]->entered.empty()) << "upright, the rod is 1.8 away; lying down it reaches 0.3";
    rod->GetTransform().SetLocalEulerAngles(Vec3(0.0f));
    Frames(1);
    EXPECT_EQ(logs["Trigger"]->entered.size(), 1u);

    // Only the y scale grows, yet the ball must reach further along x: a sphere's radius follows
    // the largest axis scale.
    GameObject* ball = Make("Ball", -4.0f, false, ColliderShape::Sphere);
    ball->GetTransform().SetLocalScale(Vec3(1.0f, 8.0f, 1.0f)); // radius 0.5 x 8 reaches x = 0
    Frames(1);
    EXPECT_EQ(logs["Ball"]->entered, std::vector<std::string>{"Trigger"});
}

TEST_F(PhysicsTest, RaycastFindsTheNearestActiveCollider)
{
    Make("Far", 10.0f, false);
    Make("Near", 4.0f, true, ColliderShape::Sphere);
    GameObject* off = Make("Off", 2.0f, false);
    off->SetActive(false);

    // The direction has length 2, but the distance is in world units: the near side of the sphere
    // is at 4 - 0.5 = 3.5, not 1.75. Near is a trigger, so rays hit triggers too, and Off is
    // passed over because it is inactive.
    auto hit = Eng().GetPhysics().Raycast(Vec3(0.0f), Vec3(2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 3.5f, 1e-4f);

    // A limit of 3 stops short of the surface at 3.5; the ray after it points away from both
    // colliders.
    EXPECT_FALSE(Eng().GetPhysics().Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 3.0f).has_value());
    EXPECT_FALSE(Eng().GetPhysics().Raycast(Vec3(0.0f), Vec3(-1.0f, 0.0f, 0.0f)).has_value());
}

TEST_F(PhysicsTest, CameraRayThroughAScreenPointHitsWhatItShowsThere)
{
    GameObject* eye = GetScene().CreateObject("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    eye->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    ASSERT_EQ(engine::Camera::Main(), camera);

    GameObject* right = Make("Right", 3.0f, false);
    Vec3 screen = camera->WorldToScreenPoint(right->GetTransform().Position());
    const auto& size = Eng().GetScreen();
    EXPECT_GT(screen.x, size.Width() * 0.5f) << "world +x shows on the right";
    EXPECT_NEAR(screen.y, size.Height() * 0.5f, 1e-2f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);

    // Going to Vec2 drops the depth, so the ray has to be rebuilt from the screen point alone.
    engine::Ray ray = camera->ScreenPointToRay(engine::Vec2(screen));
    auto hit = Eng().GetPhysics().Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Right");

    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

} // namespace

TEST_P(TriggerTest, OverlapsAreFoundAsCollidersPassEachOtherAndComeAndGo)
{
    // More new colliders at once than the sweep's cheap reorder takes, then a mover that
    // overtakes them one by one, so the sweep order changes every few frames.
    std::vector<std::string> expected;
    // Posts stand at x = 0, 2, ... 38 and are 1 wide, so neighbours leave a gap of 1 and do not
    // report each other, though they are triggers.
    for (int i = 0; i < 20; ++i) {
        std::string name = "Post" + std::to_string(i);
        Make(name, static_cast<float>(2 * i), true);
        expected.push_back(name);
    }
    GameObject* mover = Make("Mover", -3.0f, false);
    GameObject* late = nullptr;
    // The mover travels from x = -3 to -3 + 0.5 x 89 = 41.5, past the last post.
    for (int frame = 0; frame < 90; ++frame) {
        mover->GetTransform().SetPosition(Vec3(-3.0f + 0.5f * static_cast<float>(frame), 0.0f, 0.0f));
        // The mover is at x = 12 now. Post15, at 30, is still ahead, so it goes before it is met
        // and Late takes its exact place.
        if (frame == 30) {
            logs["Post15"]->gameObject().SetActive(false);
            late = Make("Late", 30.0f, true);
        }
        Frames(1);
    }
    // Reports come in order of x, so Late, though made last, belongs where Post15 stood.
    std::replace(expected.begin(), expected.end(), std::string("Post15"), std::string("Late"));
    EXPECT_EQ(logs["Mover"]->entered, expected);
    EXPECT_EQ(logs["Late"]->entered, std::vector<std::string>{"Mover"});
    (void)late;
}

namespace {

/// One way a still box is brought into a trigger's volume and out again.
struct ChangeCase {
    const char* name;
    /// Sets the box up, out of the gate's volume.
    std::function<void(engine::Scene&, GameObject& box)> setUp;
    // Makes the box, or an object added for the case, overlap the gate. The test calls it twice,
    // so it must work again after part.
    std::function<void(engine::Scene&, GameObject& box)> bring;
    // Undoes bring, so that the next bring starts a new overlap.
    std::function<void(engine::Scene&, GameObject& box)> part;
};

Collider& BoxCollider(GameObject& box) { return *box.GetComponent<Collider>(); }

void Place(GameObject& object, float x) { object.GetTransform().SetPosition(Vec3(x, 0.0f, 0.0f)); }

// Hangs the box on a new root at x = 4, clear of the gate. Passing false keeps the local position
// and not the world one; zeroing it then puts the box exactly at the carrier, so whatever moves
// the carrier moves the box.
void Carry(engine::Scene& scene, GameObject& box)
{
    GameObject* carrier = scene.CreateObject("Carrier");
    Place(*carrier, 4.0f);
    box.GetTransform().SetParent(&carrier->GetTransform(), false);
    box.GetTransform().SetLocalPosition(Vec3(0.0f));
}

// Needs Carry to have run in the same scene, since the result of the lookup is dereferenced.
void MoveCarrier(engine::Scene& scene, float x) { Place(*scene.FindRoot("Carrier"), x); }

// Distances are chosen against the gate, a unit box at the origin that ends at x = 0.5. In
// "grows", for example, the box stands at 2: with size 1 it begins at 1.5 and misses, with size 4
// it begins at 0 and overlaps.
const ChangeCase CHANGE_CASES[] = {
    {"moves", [](engine::Scene&, GameObject& box) { Place(box, 4.0f); },
     [](engine::Scene&, GameObject& box) { Place(box, 0.4f); },
     [](engine::Scene&, GameObject& box) { Place(box, 4.0f); }},
    {"its parent moves", Carry, [](engine::Scene& scene, GameObject&) { MoveCarrier(scene, 0.4f); },
     [](engine::Scene& scene, GameObject&) { MoveCarrier(scene, 4.0f); }},
    {"is activated", [](engine::Scene&, GameObject& box) { box.SetActive(false); },
     [](engine::Scene&, GameObject& box) { box.SetActive(true); },
     [](engine::Scene&, GameObject& box) { box.SetActive(false); }},
    {"its parent is activated",
     [](engine::Scene& scene, GameObject& box) {
         Carry(scene, box);
         // Already on the gate before it is switched off, so activation alone makes the overlap.
         MoveCarrier(scene, 0.0f);
         scene.FindRoot("Carrier")->SetActive(false);
     },
     [](engine::Scene& scene, GameObject&) { scene.FindRoot("Carrier")->SetActive(true); },
     [](engine::Scene& scene, GameObject&) { scene.FindRoot("Carrier")->SetActive(false); }},
    {"is enabled", [](engine::Scene&, GameObject& box) { BoxCollider(box).SetEnabled(false); },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetEnabled(true); },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetEnabled(false); }},
    {"grows", [](engine::Scene&, GameObject& box) { Place(box, 2.0f); },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetSize(Vec3(4.0f)); },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetSize(Vec3(1.0f)); }},
    {"moves its centre", [](engine::Scene&, GameObject& box) { BoxCollider(box).SetCenter(Vec3(4.0f, 0.0f, 0.0f)); },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetCenter(Vec3(0.0f)); },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetCenter(Vec3(4.0f, 0.0f, 0.0f)); }},
    {"becomes a sphere that reaches",
     [](engine::Scene&, GameObject& box) {
         // The unit box begins at 0.9 and misses the gate; a sphere of radius 1 begins at 0.4 and
         // reaches it. The radius must therefore count only once the shape changes.
         Place(box, 1.4f);
         BoxCollider(box).SetRadius(1.0f);
     },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetShape(ColliderShape::Sphere); },
     [](engine::Scene&, GameObject& box) { BoxCollider(box).SetShape(ColliderShape::Box); }},
    {"is turned into the gate",
     [](engine::Scene&, GameObject& box) {
         Place(box, 1.4f);
         // Half the length is 1, so lying flat the box begins at 0.4 and overlaps; turned upright
         // it begins at 1.3.
         BoxCollider(box).SetSize(Vec3(2.0f, 0.2f, 0.2f));
         box.GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
     },
     [](engine::Scene&, GameObject& box) { box.GetTransform().SetLocalEulerAngles(Vec3(0.0f)); },
     [](engine::Scene&, GameObject& box) { box.GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f)); }},
    {"is re-parented under a parent beside the gate",
     [](engine::Scene& scene, GameObject& box) {
         Carry(scene, box);
         Place(*scene.CreateObject("Dock"), 0.0f);
     },
     [](engine::Scene& scene, GameObject& box) {
         // The box keeps its local position of zero, so changing parents carries it from x = 4 to
         // the dock at 0.
         box.GetTransform().SetParent(&scene.FindRoot("Dock")->GetTransform(), false);
     },
     [](engine::Scene& scene, GameObject& box) {
         box.GetTransform().SetParent(&scene.FindRoot("Carrier")->GetTransform(), false);
     }},
    {"is destroyed and another appears",
     [](engine::Scene&, GameObject& box) { Place(box, 4.0f); },
     [](engine::Scene& scene, GameObject&) {
         // Created at the origin, inside the gate, while the box itself stays at x = 4. Its second
         // appearance is a new object and has to be reported as one.
         GameObject* late = scene.CreateObject("Late");
         late->AddComponent<Collider>();
     },
     [](engine::Scene& scene, GameObject&) { scene.Destroy(scene.FindRoot("Late")); }},
};

} // namespace

TEST_P(TriggerTest, AStillColliderThatChangesIsSeenAtItsNextStep)
{
    for (const ChangeCase& change : CHANGE_CASES) {
        SCOPED_TRACE(change.name);
        // A fresh scene for each case, so FindRoot finds this case's roots. The logs are cleared
        // with it because they point into the old scene, and both must happen before Make.
        engine::Engine::Reset();
        logs.clear();
        Make("Gate", 0.0f, true);
        // Starts on top of the gate, but setUp parts them before a step runs, so no report is due.
        GameObject* box = Make("Box", 0.0f, false);
        change.setUp(GetScene(), *box);
        Frames(3);
        ASSERT_TRUE(logs["Gate"]->entered.empty()) << "set up apart";

        change.bring(GetScene(), *box);
        // Just one frame: a change that is noticed a step late fails here.
        Frames(1);
        EXPECT_EQ(logs["Gate"]->entered.size(), 1u) << "brought together, at once";
        Frames(4);
        EXPECT_EQ(logs["Gate"]->entered.size(), 1u) << "a lasting overlap reports once";

        change.part(GetScene(), *box);
        Frames(2);
        change.bring(GetScene(), *box);
        Frames(2);
        EXPECT_EQ(logs["Gate"]->entered.size(), 2u) << "apart and together again";
    }
}

namespace {

/// Reports as (receiver, other) object names.
class PairLog : public engine::Component {
public:
    explicit PairLog(std::vector<std::pair<std::string, std::string>>& log) : m_log(log) {}
    void OnTriggerEnter(Collider& other) override { m_log.emplace_back(gameObject().Name(), other.gameObject().Name()); }

private:
    // A reference, so the whole crowd writes to the fixture's one list.
    std::vector<std::pair<std::string, std::string>>& m_log;
};

/// Random changes to a crowd of colliders, checked frame by frame against every pair
/// tested afresh: what overlaps now and had not at the last step, or has since been
/// switched off and on, must be reported, and nothing else.
class CrowdTest : public TriggerTest {
protected:
    using Report = std::pair<std::string, std::string>;

    void SetUpCrowd()
    {
        // Parents come first because AddBody picks from them.
        for (int i = 0; i < 3; ++i) {
            parents.push_back(GetScene().CreateObject("Parent" + std::to_string(i)));
        }
        for (int i = 0; i < 24; ++i) {
            AddBody();
        }
    }

    void AddBody()
    {
        // Numbers are not reused, so a replacement cannot be mistaken in the reports for the body
        // it replaced.
        GameObject* object = GetScene().CreateObject("Body" + std::to_string(nextName++));
        if (Chance(3)) {
            object->GetTransform().SetParent(&Any(parents)->GetTransform(), false);
        }
        // Set after the parent and in world space, so a parent that has moved does not shift the
        // body. With z at 0 the crowd shares an area of 16 by 2, close enough to meet often.
        object->GetTransform().SetPosition(Vec3(Coordinate(8.0f), Coordinate(1.0f), 0.0f));
        auto* collider = object->AddComponent<Collider>();
        collider->SetShape(Chance(3) ? ColliderShape::Sphere : ColliderShape::Box);
        collider->SetTrigger(Chance(2));
        collider->SetSize(Vec3(0.5f + Coordinate(0.4f)));
        object->AddComponent<PairLog>(reports);
        bodies.push_back(collider);
    }

    // Draws one of twelve numbers. The small nudge has two of them, so it comes up twice as often
    // as any other change; a change to a parent affects the bodies under it at once.
    void ChangeSomething()
    {
        Collider* collider = Any(bodies);
        GameObject& object = collider->gameObject();
        switch (std::uniform_int_distribution<int>(0, 11)(random)) {
        case 0:
        case 1:
            object.GetTransform().SetPosition(object.GetTransform().Position() + Vec3(Coordinate(0.4f), 0.0f, 0.0f));
            break;
        case 2:
            object.GetTransform().SetPosition(Vec3(Coordinate(8.0f), Coordinate(1.0f), 0.0f));
            break;
        case 3:
            Any(parents)->GetTransform().SetPosition(Vec3(Coordinate(2.0f), Coordinate(0.5f), 0.0f));
            break;
        case 4:
            object.SetActive(!object.ActiveSelf());
            break;
        case 5:
            // Leaves the geometry alone but starts a new activation, so an overlap that lasts is
            // due for another report.
            object.SetActive(false);
            object.SetActive(true);
            break;
        case 6: {
            GameObject* parent = Any(parents);
            parent->SetActive(!parent->ActiveSelf());
            break;
        }
        case 7:
            collider->SetEnabled(!collider->Enabled());
            break;
        case 8:
            // The x size falls between 0.3 and 2.3 and the radius between 0.2 and 1.0, so neither
            // reaches zero.
            collider->SetSize(Vec3(0.3f + Coordinate(1.0f) + 1.0f, 0.8f, 0.8f));
            collider->SetRadius(0.2f + std::abs(Coordinate(0.8f)));
            break;
        case 9:
            collider->SetTrigger(!collider->IsTrigger());
            break;
        case 10:
            // Detaches half the time. The last argument chooses between keeping the world position
            // and the local one, so the body may stay or jump.
            object.GetTransform().SetParent(Chance(2) ? nullptr : &Any(parents)->GetTransform(), Chance(2));
            object.GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, Coordinate(90.0f)));
            break;
        default:
            GetScene().Destroy(&object);
            // The collider must leave the list in the same change, since Expected dereferences
            // each entry. AddBody then brings the crowd back to 24.
            bodies.erase(std::find(bodies.begin(), bodies.end(), collider));
            AddBody();
            break;
        }
    }

    /// What the next step must report, judged from every pair.
    std::vector<Report> Expected()
    {
        // Keys follow the order in bodies. Erasing and appending keep the survivors in order, so a
        // pair has the same key at each step.
        std::map<std::pair<Collider*, Collider*>, std::pair<unsigned, unsigned>> now;
        std::vector<Report> expected;
        for (size_t i = 0; i < bodies.size(); ++i) {
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                Collider* a = bodies[i];
                Collider* b = bodies[j];
                // Overlaps is the engine's own test, so what gets checked is which pairs the step
                // finds and when, not the geometry.
                if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled() || (!a->IsTrigger() && !b->IsTrigger()) ||
                    !a->Overlaps(*b)) {
                    continue;
                }
                std::pair<unsigned, unsigned> stamps{engine::ActivationStamp::Of(a->transform()),
                                                     engine::ActivationStamp::Of(b->transform())};
                auto before = contacts.find({a, b});
                // New if the pair was apart at the last step, or if either stamp has changed
                // because its object was activated again since.
                if (before == contacts.end() || before->second != stamps) {
                    expected.emplace_back(a->gameObject().Name(), b->gameObject().Name());
                    expected.emplace_back(b->gameObject().Name(), a->gameObject().Name());
                }
                now[{a, b}] = stamps;
            }
        }
        // Replaced, not merged: pairs that parted drop out and count as new when they next meet.
        // For this reason Expected must be called exactly once per step.
        contacts = now;
        std::sort(expected.begin(), expected.end());
        return expected;
    }

    // Chance(3) draws 0, 1 or 2 and is true for 0, one time in three.
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(random) == 0; }
    float Coordinate(float reach) { return std::uniform_real_distribution<float>(-reach, reach)(random); }
    template <typename T>
    T* Any(const std::vector<T*>& items)
    {
        // The list must not be empty, or size() - 1 wraps round to a huge index.
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
    }

    // A fixed seed, so both frame times go through the same changes and a failing frame can be
    // reproduced.
    std::mt19937 random{25};
    std::vector<GameObject*> parents;
    std::vector<Collider*> bodies;
    std::vector<Report> reports;
    // Pairs that overlapped at the last step, with the activation stamps their objects had then.
    std::map<std::pair<Collider*, Collider*>, std::pair<unsigned, unsigned>> contacts;
    int nextName = 0;
};

} // namespace

TEST_P(CrowdTest, EveryNewOverlapIsReportedOnceAsCollidersMoveComeAndGo)
{
    SetUpCrowd();
    size_t reported = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (int change = 0; change < 3; ++change) {
            ChangeSomething();
        }
        // Worked out after the changes and before the step, from the state the step will see.
        std::vector<Report> expected = Expected();
        reports.clear();
        Frames(1);
        // Both lists are sorted because the order of reports within a step is not under test.
        std::sort(reports.begin(), reports.end());
        ASSERT_EQ(reports, expected) << "frame " << frame;
        reported += reports.size();
    }
    EXPECT_GT(reported, 100u) << "the crowd meets often enough to test something";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TriggerTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
// A suite of its own: deriving from TriggerTest does not bring that suite's parameters along.
INSTANTIATE_TEST_SUITE_P(FrameTimes, CrowdTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
