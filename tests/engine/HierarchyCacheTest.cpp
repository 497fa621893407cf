// The flags and matrices a node keeps for its subtree: active in hierarchy and the world
// matrix, checked against a fresh walk of the parents after each kind of change, and the
// derived data (collider boxes, spline lengths) that follows the world version; and the
// answers kept for lookups: an object's component of a type, the main camera, the stretch
// of a path a follower is on.

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SplinePath.h"

#include "support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Mat4;
using engine::Transform;
using engine::Vec3;

// The reference answer, worked out without any kept flag: an object is active if it is not
// destroyed and its own switch and that of each ancestor are on. The destroyed check covers just
// the object itself; ancestors count through ActiveSelf.
bool WalkedActive(const GameObject& object)
{
    if (object.Destroyed()) {
        return false;
    }
    for (const Transform* node = &object.GetTransform(); node != nullptr; node = node->Parent()) {
        if (!node->gameObject().ActiveSelf()) {
            return false;
        }
    }
    return true;
}

// The reference matrix, rebuilt from local values on each call. It climbs from the node to its
// root, so each parent's matrix goes on the left: for a leaf under a root the result is root *
// leaf.
Mat4 WalkedWorld(const Transform& node)
{
    Mat4 world(1.0f);
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        Mat4 local = glm::translate(Mat4(1.0f), at->LocalPosition()) * glm::mat4_cast(at->LocalRotation());
        // glm::scale multiplies on the right, which makes the local matrix translation * rotation
        // * scale; a point is scaled first and moved last.
        world = glm::scale(local, at->LocalScale()) * world;
    }
    return world;
}

// Compares with an absolute tolerance of 1e-4 per element, because the kept matrix and the walked
// one may be multiplied in a different order and round differently.
bool Near(const Mat4& a, const Mat4& b)
{
    for (int column = 0; column < 4; ++column) {
        if (!glm::all(glm::epsilonEqual(a[column], b[column], 1e-4f))) {
            return false;
        }
    }
    return true;
}

} // namespace

class HierarchyCache : public EngineTest {
protected:
    GameObject* Create(const std::string& name, GameObject* parent = nullptr)
    {
        GameObject* object = GetScene().CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
        // Objects made through Create are covered by both walk checks; one made directly in the
        // scene would be skipped.
        m_all.push_back(object);
        return object;
    }
    void ExpectFlagsMatchWalk(const std::string& step)
    {
        for (const GameObject* object : m_all) {
            EXPECT_EQ(object->ActiveInHierarchy(), WalkedActive(*object)) << object->Name() << " after " << step;
        }
    }
    void ExpectMatricesMatchWalk(const std::string& step)
    {
        for (const GameObject* object : m_all) {
            // Reading the matrix here also brings the kept one up to date, so the next change
            // starts from fresh matrices throughout the tree.
            EXPECT_TRUE(Near(object->GetTransform().LocalToWorldMatrix(), WalkedWorld(object->GetTransform())))
                << object->Name() << " after " << step;
        }
    }

    // Not owned, and entries stay after Destroy: the last step of the active flag test still reads
    // the destroyed branch, with no frame run in between.
    std::vector<GameObject*> m_all;
};

TEST_F(HierarchyCache, ActiveFlagFollowsReparentingAndNestedSetActive)
{
    GameObject* off = Create("Off");
    GameObject* on = Create("On");
    GameObject* branch = Create("Branch", on);
    GameObject* leaf = Create("Leaf", branch);
    GameObject* twig = Create("Twig", leaf);
    // The start is Off, inactive and empty, beside the chain On, Branch, Leaf, Twig, so moving
    // Branch takes three objects along.
    off->SetActive(false);

    struct Step {
        std::string name;
        std::function<void()> apply;
    };
    const std::vector<Step> steps{
        {"branch under an inactive root", [&] { branch->GetTransform().SetParent(&off->GetTransform()); }},
        {"that root switched on", [&] { off->SetActive(true); }},
        {"leaf off, then its root off and on", [&] {
             // The leaf's own switch is off while its root goes off and on. Turning the root on
             // must reach the branch but stop at the leaf, and so leave the twig off too.
             leaf->SetActive(false);
             off->SetActive(false);
             off->SetActive(true);
         }},
        {"inactive leaf moved to the scene root", [&] { leaf->GetTransform().SetParent(nullptr); }},
        {"leaf switched on at the root", [&] { leaf->SetActive(true); }},
        {"leaf back under an inactive branch", [&] {
             // The leaf is on by itself yet must turn inactive through its new parent, and so must
             // the twig below it, whose parent did not change.
             branch->SetActive(false);
             leaf->GetTransform().SetParent(&branch->GetTransform(), false);
         }},
        {"twig moved out from under the inactive branch", [&] { twig->GetTransform().SetParent(&on->GetTransform()); }},
        {"branch on again", [&] { branch->SetActive(true); }},
        {"branch destroyed", [&] { GetScene().Destroy(branch); }},
    };
    ExpectFlagsMatchWalk("creation");
    for (const Step& step : steps) {
        // The steps build on each other, so their order matters: each starts from the tree the one
        // before left.
        step.apply();
        ExpectFlagsMatchWalk(step.name);
    }
    EXPECT_FALSE(leaf->ActiveInHierarchy()) << "a descendant of a destroyed object stays off";
    // The twig was moved under On two steps before the branch was destroyed, so the destruction
    // must not reach it.
    EXPECT_TRUE(twig->ActiveInHierarchy());
}

TEST_F(HierarchyCache, WorldMatrixFollowsEveryChangeAboveIt)
{
    GameObject* root = Create("Root");
    GameObject* middle = Create("Middle", root);
    GameObject* leaf = Create("Leaf", middle);
    GameObject* other = Create("Other");
    leaf->GetTransform().SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
    other->GetTransform().SetLocalPosition(Vec3(-4.0f, 0.0f, 1.0f));
    // Besides checking, this reads each matrix once, so the first change below has to make kept
    // matrices stale.
    ExpectMatricesMatchWalk("creation");

    struct Change {
        std::string name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"root moved", [&] { root->GetTransform().SetLocalPosition(Vec3(5.0f, 0.0f, -2.0f)); }},
        {"root turned", [&] { root->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f)); }},
        {"middle scaled", [&] { middle->GetTransform().SetLocalScale(Vec3(2.0f, 1.0f, 0.5f)); }},
        {"middle placed in world space", [&] { middle->GetTransform().SetPosition(Vec3(0.0f, 3.0f, 0.0f)); }},
        {"middle turned in world space",
         [&] { middle->GetTransform().SetRotation(glm::angleAxis(0.5f, Vec3(1.0f, 0.0f, 0.0f))); }},
        {"leaf moved under the other root, keeping world",
         [&] { leaf->GetTransform().SetParent(&other->GetTransform()); }},
        {"the other root moved", [&] { other->GetTransform().SetLocalPosition(Vec3(0.0f, -1.0f, 0.0f)); }},
        {"leaf back under middle, keeping local",
         [&] { leaf->GetTransform().SetParent(&middle->GetTransform(), false); }},
        {"root moved again", [&] { root->GetTransform().SetLocalPosition(Vec3(1.0f, 1.0f, 1.0f)); }},
        {"leaf moved, then root turned with nothing read between",
         [&] {
             // The leaf is already stale when the root turns. Marking the subtree must still reach
             // it and give it a new version, and the next read must take in both changes.
             leaf->GetTransform().SetLocalPosition(Vec3(2.0f, 0.0f, 1.0f));
             root->GetTransform().SetLocalEulerAngles(Vec3(30.0f, 0.0f, 0.0f));
         }},
        {"middle moved, then root scaled with nothing read between",
         [&] {
             // Here the stale node is in the middle of the chain, so the scale on the root must
             // not stop there and miss the leaf.
             middle->GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
             root->GetTransform().SetLocalScale(Vec3(3.0f));
         }},
    };
    for (const Change& change : changes) {
        // Read before the change and compared after it. The version must differ even when the leaf
        // is moved under another root while keeping its world place, where the matrix itself comes
        // out the same but for rounding.
        unsigned leafVersion = leaf->GetTransform().WorldVersion();
        change.apply();
        EXPECT_NE(leaf->GetTransform().WorldVersion(), leafVersion) << change.name;
        ExpectMatricesMatchWalk(change.name);
    }
}

TEST_F(HierarchyCache, WorldVersionKeepsStillWhenNothingAboveChanged)
{
    GameObject* root = Create("Root");
    GameObject* leaf = Create("Leaf", root);
    GameObject* sibling = Create("Sibling", root);
    root->GetTransform().SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
    // Reading both matrices settles the move of the root above, so the versions noted next belong
    // to a tree with nothing pending.
    leaf->GetTransform().LocalToWorldMatrix();
    root->GetTransform().LocalToWorldMatrix();
    unsigned leafVersion = leaf->GetTransform().WorldVersion();
    unsigned rootVersion = root->GetTransform().WorldVersion();

    // The same position as before, so this must count as no change; neither may the sibling's move
    // nor the active flag touch the leaf's version.
    root->GetTransform().SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
    sibling->GetTransform().SetLocalPosition(Vec3(0.0f, 7.0f, 0.0f));
    leaf->SetActive(false);
    EXPECT_EQ(leaf->GetTransform().WorldVersion(), leafVersion) << "same value, a sibling, the active flag";

    leaf->GetTransform().SetLocalScale(Vec3(3.0f));
    EXPECT_NE(leaf->GetTransform().WorldVersion(), leafVersion);
    EXPECT_EQ(root->GetTransform().WorldVersion(), rootVersion) << "a child's change does not reach up";
}

TEST_F(HierarchyCache, ColliderBoxAndSplineLengthFollowTheParentAndTheirSettings)
{
    GameObject* root = Create("Root");
    GameObject* holder = Create("Holder", root);
    auto* box = holder->AddComponent<engine::Collider>();
    auto* path = holder->AddComponent<engine::SplinePath>();
    // With smoothing off the length is the plain distance between the points, which makes the
    // expected numbers easy to work out.
    path->SetSmooth(false);
    path->SetPoints({Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f)});

    // The default box reaches 0.5 from its centre, so it is one unit wide.
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 0.5f);
    EXPECT_FLOAT_EQ(path->Length(), 1.0f);

    root->GetTransform().SetLocalScale(Vec3(4.0f));
    // The parent's scale of 4 applies to both: 0.5 * 4 = 2 for the box and 1 * 4 = 4 for the path.
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 2.0f);
    EXPECT_FLOAT_EQ(path->Length(), 4.0f);

    root->GetTransform().SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
    // The box edge is 10 + 2 = 12, and the path's end at local x 1 lands on 10 + 4 = 14.
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 12.0f);
    EXPECT_FLOAT_EQ(path->Evaluate(1.0).x, 14.0f);

    box->SetSize(Vec3(2.0f));
    // Size 2 has a half extent of 1, scaled to 4, so the edge is 14. No transform changed, so the
    // setter itself has to make the kept box stale.
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 14.0f);
    box->SetShape(engine::ColliderShape::Sphere);
    box->SetRadius(0.25f);
    // The radius is scaled as well: 0.25 * 4 = 1, so the edge is 11. The centre set next adds 1 *
    // 4, giving 15.
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 11.0f);
    box->SetCenter(Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 15.0f);

    // Another reader makes the matrix fresh before them: the change still shows.
    root->GetTransform().SetLocalPosition(Vec3(20.0f, 0.0f, 0.0f));
    // This read leaves the holder's matrix fresh, so a box or path that only asked whether the
    // matrix is stale would miss the move. The edge must be 20 + 4 + 1 = 25 and the path's end 20
    // + 4 = 24.
    holder->GetTransform().LocalToWorldMatrix();
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 25.0f);
    EXPECT_FLOAT_EQ(path->Evaluate(1.0).x, 24.0f);
    // Two changes with no read between them.
    root->GetTransform().SetLocalPosition(Vec3(30.0f, 0.0f, 0.0f));
    root->GetTransform().SetLocalScale(Vec3(2.0f));
    // Position 30, centre 1 * 2 and radius 0.25 * 2 add up to 32.5; taking in just one of the two
    // changes would give another number.
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 32.5f);
    EXPECT_FLOAT_EQ(path->Length(), 2.0f);
    EXPECT_FLOAT_EQ(path->Evaluate(1.0).x, 32.0f);
}

TEST_F(HierarchyCache, ColliderBoxTurnsWithItsParentAfterMovesAlone)
{
    GameObject* root = Create("Root");
    GameObject* holder = Create("Holder", root);
    auto* box = holder->AddComponent<engine::Collider>();
    box->SetSize(Vec3(4.0f, 2.0f, 2.0f));
    box->SetCenter(Vec3(1.0f, 0.0f, 0.0f));
    // The centre at 1 plus half of the length 4 gives 3; the other end lies at -1.
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 3.0f);

    holder->GetTransform().SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
    // A pure move shifts both ends by 10, from -1 and 3 to 9 and 13.
    EXPECT_FLOAT_EQ(box->WorldBounds().Min().x, 9.0f);
    EXPECT_FLOAT_EQ(box->WorldBounds().Max().x, 13.0f);

    // A move, then a quarter turn above it about z: x goes to y.
    holder->GetTransform().SetLocalPosition(Vec3(20.0f, 0.0f, 0.0f));
    root->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    // Before the turn the box spans 19 to 23 in x and -1 to 1 in y. The turn swaps these, so x now
    // ends at 1 and y at 23. The tolerance covers rounding in the rotation.
    EXPECT_NEAR(box->WorldBounds().Max().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box->WorldBounds().Max().y, 23.0f, 1e-4f);

    box->SetSize(Vec3(2.0f));
    // With the turn still in force, the position 20, the centre 1 and the half extent 1 make 22;
    // clearing the centre then leaves 21.
    EXPECT_NEAR(box->WorldBounds().Max().y, 22.0f, 1e-4f);
    box->SetCenter(Vec3(0.0f));
    EXPECT_NEAR(box->WorldBounds().Max().y, 21.0f, 1e-4f);
    root->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 5.0f));
    // A move after the turn: 5 plus the half extent 1 gives 6 in z.
    EXPECT_NEAR(box->WorldBounds().Max().z, 6.0f, 1e-4f);
}

TEST_F(HierarchyCache, GetComponentAnswerFollowsAttachAndDestroy)
{
    GameObject* object = Create("Holder");
    // Asked before attaching on purpose, so that a kept "not found" answer would show up as a
    // failure after AddComponent.
    EXPECT_EQ(object->GetComponent<engine::Collider>(), nullptr);
    auto* collider = object->AddComponent<engine::Collider>();
    EXPECT_EQ(object->GetComponent<engine::Collider>(), collider) << "a component attached after a miss is found";
    EXPECT_EQ(object->GetComponent<engine::SplinePath>(), nullptr);
    EXPECT_EQ(object->GetComponent<engine::Collider>(), collider) << "asking for another type in between";
    EXPECT_EQ(object->GetComponent<engine::Component>(), collider) << "a base type finds the first component";

    auto* path = object->AddComponent<engine::SplinePath>();
    EXPECT_EQ(object->GetComponent<engine::SplinePath>(), path);
    EXPECT_EQ(object->GetComponent<engine::Component>(), collider) << "a later component does not come first";

    // No frame runs after this, so the lookups must stop returning the components at once,
    // including the one found just before.
    GetScene().Destroy(object);
    EXPECT_EQ(object->GetComponent<engine::SplinePath>(), nullptr) << "the component found was destroyed";
    EXPECT_EQ(object->GetComponent<engine::Collider>(), nullptr);
}

TEST_F(HierarchyCache, MainCameraIsTheFirstActiveOneInRegistrationOrder)
{
    // This object is created first but gets its camera second, so the test tells the order of
    // components from the order of objects.
    GameObject* late = Create("CameraAddedLate");
    GameObject* first = Create("FirstCamera");
    auto* firstCamera = first->AddComponent<engine::Camera>();
    auto* lateCamera = late->AddComponent<engine::Camera>();
    GameObject* parent = Create("Parent");
    GameObject* child = Create("ChildCamera", parent);
    auto* childCamera = child->AddComponent<engine::Camera>();
    // The plain walk the list stands for: every component of the scene in registration order.
    auto walked = [this]() -> engine::Camera* {
        for (engine::Component* component : GetScene().AllComponents()) {
            // The test covers the camera's own switch and the state of its object, parents
            // included, as the step with the child's parent off needs.
            if (auto* camera = dynamic_cast<engine::Camera*>(component); camera != nullptr && camera->IsActiveAndEnabled()) {
                return camera;
            }
        }
        return nullptr;
    };
    struct Step {
        std::string name;
        std::function<void()> apply;
        // Worked out by hand for each step, so the main camera is checked against more than the
        // walk alone.
        engine::Camera* expected;
    };
    // The steps build on each other. When the first camera is destroyed the late one is still off,
    // so the child's is next; once the late object is back on, it comes before the child again.
    const std::vector<Step> steps = {
        {"at first", [] {}, firstCamera},
        {"first disabled", [&] { firstCamera->SetEnabled(false); }, lateCamera},
        {"late camera's object off", [&] { late->SetActive(false); }, childCamera},
        {"child's parent off", [&] { parent->SetActive(false); }, nullptr},
        {"first enabled again", [&] { firstCamera->SetEnabled(true); }, firstCamera},
        {"first destroyed, parent on", [&] { GetScene().Destroy(first); parent->SetActive(true); }, childCamera},
        {"late camera's object on", [&] { late->SetActive(true); }, lateCamera},
    };
    for (const Step& step : steps) {
        step.apply();
        // Asked after each step with no frame in between, so a kept answer has to notice the
        // change by itself.
        EXPECT_EQ(engine::Camera::Main(), step.expected) << step.name;
        EXPECT_EQ(engine::Camera::Main(), walked()) << step.name;
    }
}

TEST_F(HierarchyCache, SplinePointFromAnyStretchHintIsThePointFoundWithout)
{
    GameObject* holder = Create("Path");
    auto* path = holder->AddComponent<engine::SplinePath>();
    // The third and fourth points are equal, which gives a stretch of no length, a case where
    // finding the place between two samples could divide by zero.
    path->SetPoints({Vec3(0.0f), Vec3(1.0f, 0.0f, 2.0f), Vec3(3.0f, 0.0f, 2.0f), Vec3(3.0f, 0.0f, 2.0f), Vec3(5.0f, 1.0f, 0.0f)});
    auto expectSame = [&](const std::string& step) {
        // Carried from call to call like a follower's own hint: it starts at 0, goes up with the
        // fraction and then serves the walk back.
        size_t kept = 0;
        for (int i = 0; i <= 200; ++i) {
            const double fraction = i / 200.0;
            // The answer without a hint is the reference for the hinted calls at this fraction.
            const Vec3 plain = path->Evaluate(fraction);
            for (size_t hint : {size_t{0}, size_t{1}, size_t{17}, size_t{63}, size_t{64}, size_t{10000}}) {
                // A copy for each call, so that whatever Evaluate does to its argument, the
                // message still prints the hint that was tried.
                size_t stretch = hint;
                // Compared exactly, not within a tolerance: a hint may shorten the search but must
                // not alter the point, even when it is far off or past the end.
                EXPECT_EQ(path->Evaluate(fraction, stretch), plain) << step << ", fraction " << fraction << ", hint " << hint;
            }
            EXPECT_EQ(path->Evaluate(fraction, kept), plain) << step << ", fraction " << fraction << ", walking on";
        }
        // Walking back from the end, as a follower going backward does.
        for (int i = 200; i >= 0; --i) {
            // The hint now tends to lie at or beyond the stretch wanted, so a search that could
            // only go forward from it would fail here.
            EXPECT_EQ(path->Evaluate(i / 200.0, kept), path->Evaluate(i / 200.0)) << step << ", back at " << i;
        }
    };
    expectSame("smooth path with a repeated point");
    path->SetSmooth(false);
    expectSame("straight stretches");
    // Two points replace the five, so a hint that suited the longer path can now point past the
    // last sample.
    path->SetPoints({Vec3(0.0f), Vec3(2.0f, 0.0f, 0.0f)});
    expectSame("fewer samples than the hints reach");
}
