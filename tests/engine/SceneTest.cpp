/*
 * Checks the object tree: lookup by path, copying templates, parenting, sibling order, active
 * flags, component hooks and destruction. The fixture points the assets at the test fixtures and
 * registers TreeProbe, so that templates can name that component by type. Tests build trees
 * through Create or Copy, step frames with Run, and read the results from transforms or from the
 * counters a TreeProbe keeps. The last test feeds malformed template text through parsing, copying
 * and one frame.
 */
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"

#include "support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

/// Counts its hooks and notes what the object looked like when it woke.
class TreeProbe : public engine::Component {
public:
    void Awake() override
    {
        // The child count is taken here and not later, because it shows whether the tree was
        // already complete at the moment of waking.
        ++awakes;
        childCountAtAwake = transform().ChildCount();
    }
    void Start() override { ++starts; }
    void Update() override
    {
        // Latches on the first update that comes before Start, so a later Start cannot hide the
        // wrong order.
        if (starts == 0) {
            updatedBeforeStart = true;
        }
        ++updates;
        if (spawnOnUpdate) {
            // Cleared before the add, so one request yields one new component. The new probe has
            // its own flag, false by default, and does not spawn in turn.
            spawnOnUpdate = false;
            spawned = gameObject().AddComponent<TreeProbe>();
        }
    }

    int awakes = 0;
    int starts = 0;
    int updates = 0;
    // -1 means Awake has not run, which differs from waking with no children.
    int childCountAtAwake = -1;
    bool updatedBeforeStart = false;
    bool spawnOnUpdate = false;
    TreeProbe* spawned = nullptr;
};

// Compares each component with an absolute tolerance of 1e-4, enough for the rounding left by
// rotations. Tests that expect untouched defaults compare exactly instead.
void ExpectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

// Names come in sibling order, so comparing the result checks both which children exist and how
// they are ordered.
std::vector<std::string> ChildNames(const Transform& parent)
{
    std::vector<std::string> names;
    for (const Transform* child : parent.Children()) {
        names.push_back(child->gameObject().Name());
    }
    return names;
}

} // namespace

class Scene : public EngineTest {
protected:
    Scene()
    {
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_FIXTURE_DIR);
        // Runs for each test while the registry is a shared instance, so registering the same name
        // repeatedly has to be harmless.
        engine::ComponentRegistry::Instance().Register<TreeProbe>("TreeProbe");
    }

    GameObject* Create(const std::string& name, GameObject* parent = nullptr)
    {
        return GetScene().CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }
    // Instantiate gives null for a null template, which is why callers assert on the result before
    // using it.
    GameObject* Copy(const std::string& path, GameObject* parent = nullptr)
    {
        auto prefab = Eng().GetAssets().LoadPrefab(path);
        return GetScene().Instantiate(prefab.get(), parent != nullptr ? &parent->GetTransform() : nullptr);
    }
};

TEST_F(Scene, FindWalksSlashPathAndMissingPartGivesNull)
{
    GameObject* root = Create("Root");
    GameObject* panel = Create("Panel", root);
    GameObject* label = Create("Label", panel);
    // A second "Label" directly under the root: "Panel/Label" must still lead to the one inside
    // the panel.
    Create("Label", root);

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // The path starts at the children of the object asked, so "Root" asked of the root itself
    // finds nothing. A path that goes on below a leaf gives null as well.
    const Case cases[] = {{"Panel", panel},         {"Panel/Label", label}, {"Panel/Missing", nullptr},
                          {"Missing/Label", nullptr}, {"Panel/Label/Deeper", nullptr}, {"Root", nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
    }
}

TEST_F(Scene, TemplateCopyIsNamedCloneAndIndependentOfItsTemplate)
{
    GameObject* first = Copy("Prefab/Test/Crate");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Crate(Clone)");
    EXPECT_EQ(first->Tag(), "Cargo");
    ExpectNear(first->GetTransform().LocalPosition(), Vec3(1, 1, 1));
    ASSERT_NE(first->Find("Lid"), nullptr);

    // Changes the name of a child, the position, the tag and the child list of the first copy. If
    // any of these were shared with the template, the second copy below would show it.
    first->Find("Lid")->SetName("Opened");
    first->GetTransform().SetLocalPosition(Vec3(9, 9, 9));
    first->SetTag("Changed");
    Create("Extra", first);

    GameObject* second = Copy("Prefab/Test/Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Name(), "Crate(Clone)");
    EXPECT_EQ(second->Tag(), "Cargo");
    ExpectNear(second->GetTransform().LocalPosition(), Vec3(1, 1, 1));
    EXPECT_EQ(ChildNames(second->GetTransform()), std::vector<std::string>{"Lid"});
    ExpectNear(second->Find("Lid")->GetTransform().LocalPosition(), Vec3(0, 2, 0));
}

TEST_F(Scene, CopyUnderParentKeepsTemplatePlacementAsLocal)
{
    GameObject* holder = Create("Holder");
    holder->GetTransform().SetLocalPosition(Vec3(100, 0, 0));
    GameObject* copy = Copy("Prefab/Test/Crate", holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
    // The template's own (1, 1, 1) is taken as local, so under a holder at (100, 0, 0) it lands on
    // (101, 1, 1).
    ExpectNear(copy->GetTransform().Position(), Vec3(101, 1, 1));
    EXPECT_EQ(GetScene().Instantiate(nullptr), nullptr);
}

TEST_F(Scene, NestedTemplatesExpandInPlaceWithTheirOverrides)
{
    GameObject* shelf = Copy("Prefab/Test/Shelf");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->Name(), "Shelf(Clone)");
    // Nested entries keep their plain names and their order; only the top object gets the
    // "(Clone)" suffix.
    EXPECT_EQ(ChildNames(shelf->GetTransform()), (std::vector<std::string>{"Top", "Crate", "Hidden"}));

    GameObject* top = shelf->Find("Top");
    EXPECT_EQ(top->Tag(), "Fragile");
    ExpectNear(top->GetTransform().LocalPosition(), Vec3(0, 5, 0));
    ASSERT_NE(shelf->Find("Top/Lid"), nullptr) << "the nested template's children come along";

    // The same nested template without overrides keeps its own tag and position, which shows that
    // the values given for "Top" did not leak into it.
    GameObject* plain = shelf->Find("Crate");
    EXPECT_EQ(plain->Tag(), "Cargo");
    ExpectNear(plain->GetTransform().LocalPosition(), Vec3(1, 1, 1));
    ASSERT_NE(shelf->Find("Crate/Lid"), nullptr);
    EXPECT_FALSE(shelf->Find("Hidden")->ActiveSelf());
}

TEST_F(Scene, TemplateComponentsWakeOnceTheWholeTreeExists)
{
    GameObject* shelf = Copy("Prefab/Test/Shelf");
    ASSERT_NE(shelf, nullptr);
    auto* probe = shelf->GetComponent<TreeProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->awakes, 1);
    // Top, Crate and Hidden are the three children. A smaller number would mean that the probe
    // woke while the tree was still being built.
    EXPECT_EQ(probe->childCountAtAwake, 3);

    auto* hidden = shelf->Find("Hidden")->GetComponent<TreeProbe>();
    ASSERT_NE(hidden, nullptr);
    Run(2);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(hidden->starts, 0) << "an inactive object does not start";
    shelf->Find("Hidden")->SetActive(true);
    // One frame after activation is enough for both Start and the first Update.
    Run(1);
    EXPECT_EQ(hidden->starts, 1);
    EXPECT_EQ(hidden->updates, 1);
}

TEST_F(Scene, SetParentKeepsWorldPlacementOrLocalValues)
{
    struct Case {
        bool worldPositionStays;
        Vec3 expectedWorld;
    };
    // Parent at (10, 0, 0), turned 90 degrees about y, scaled 2: local (1, 2, 3) lands on (16, 4, -2).
    const Case cases[] = {{true, Vec3(1, 2, 3)}, {false, Vec3(16, 4, -2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays ? "keeping world position" : "keeping local values");
        GameObject* parent = Create("Parent");
        parent->GetTransform().SetLocalPosition(Vec3(10, 0, 0));
        parent->GetTransform().SetLocalEulerAngles(Vec3(0, 90, 0));
        parent->GetTransform().SetLocalScale(Vec3(2));
        GameObject* child = Create("Child");
        child->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
        child->GetTransform().SetLocalEulerAngles(Vec3(0, 30, 0));

        child->GetTransform().SetParent(&parent->GetTransform(), c.worldPositionStays);

        EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
        ExpectNear(child->GetTransform().Position(), c.expectedWorld);
        float expectedYaw = c.worldPositionStays ? 30.0f : 120.0f;
        // A yaw beyond 90 degrees can also be written with x and z turned by 180. The test accepts
        // only the form with x and z at zero.
        ExpectNear(engine::VectorMath::EulerAngles(child->GetTransform().Rotation()), Vec3(0, expectedYaw, 0));
        ExpectNear(child->GetTransform().LossyScale(), Vec3(c.worldPositionStays ? 1.0f : 2.0f));

        // Detaching with the world position kept must not move the child, whichever way it was
        // attached.
        child->GetTransform().SetParent(nullptr, true);
        EXPECT_EQ(GetScene().FindRoot("Child"), child);
        ExpectNear(child->GetTransform().Position(), c.expectedWorld);
        // Both objects go away before the next case, which creates the same names again;
        // FindRoot("Child") could otherwise meet the old child.
        GetScene().Destroy(parent);
        GetScene().Destroy(child);
    }
}

// Accepting this would close a loop in which walking up the parents never reaches null. The
// refused call has to leave both links as they were.
TEST_F(Scene, ReparentingIntoOwnDescendantIsRefused)
{
    GameObject* root = Create("Root");
    GameObject* child = Create("Child", root);
    root->GetTransform().SetParent(&child->GetTransform());
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), &root->GetTransform());
}

TEST_F(Scene, SiblingOrderFollowsFirstLastAndIndex)
{
    GameObject* parent = Create("Parent");
    Create("A", parent);
    Create("B", parent);
    GameObject* c = Create("C");
    c->GetTransform().SetParent(&parent->GetTransform());
    Transform& t = parent->GetTransform();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"A", "B", "C"})) << "a new child goes last";

    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"C", "A", "B"}));
    // The index counts places after the object has been taken out: C, A, B without A is C, B, and
    // place 2 puts A at the end.
    parent->Find("A")->GetTransform().SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"C", "B", "A"}));
    c->GetTransform().SetAsLastSibling();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(c->GetTransform().GetSiblingIndex(), 2);
    // An index past the end is clamped, so B becomes the last of three.
    parent->Find("B")->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"A", "C", "B"}));

    EXPECT_EQ(t.GetChild(0), &parent->Find("A")->GetTransform());
    EXPECT_EQ(t.GetChild(-1), nullptr);
    EXPECT_EQ(t.GetChild(3), nullptr);
}

TEST_F(Scene, ActiveInHierarchyNeedsEveryParentActive)
{
    GameObject* root = Create("Root");
    GameObject* middle = Create("Middle", root);
    GameObject* leaf = Create("Leaf", middle);

    // Only the root's own flag changes. The leaf keeps its flag and is inactive through its
    // ancestor, so switching the root back on restores it.
    root->SetActive(false);
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_FALSE(middle->ActiveInHierarchy());

    root->SetActive(true);
    leaf->SetActive(false);
    EXPECT_TRUE(middle->ActiveInHierarchy());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
}

TEST_F(Scene, StartRunsBeforeFirstUpdateAndUpdateOnlyWhileActive)
{
    GameObject* parent = Create("Parent");
    GameObject* object = Create("Object", parent);
    auto* probe = object->AddComponent<TreeProbe>();
    // Awake runs inside AddComponent, while Start waits for a frame.
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->starts, 0);

    Run(1);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->updates, 1);

    object->SetActive(false);
    Run(3);
    EXPECT_EQ(probe->updates, 1);
    object->SetActive(true);
    // No frame runs between these two calls, so the object, active again itself, gets no update
    // before its parent is switched off.
    parent->SetActive(false);
    Run(3);
    EXPECT_EQ(probe->updates, 1) << "an inactive parent stops its children";
    parent->SetActive(true);
    probe->SetEnabled(false);
    Run(1);
    EXPECT_EQ(probe->updates, 1);
    probe->SetEnabled(true);
    Run(2);
    // One update from the first frame plus two now; the seven frames spent inactive or disabled
    // add none. Start is not repeated on re-enabling.
    EXPECT_EQ(probe->updates, 3);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_FALSE(probe->updatedBeforeStart);
}

TEST_F(Scene, ComponentAddedDuringUpdateStartsBeforeItsOwnFirstUpdate)
{
    auto* probe = Create("Spawner")->AddComponent<TreeProbe>();
    probe->spawnOnUpdate = true;
    Run(1);
    ASSERT_NE(probe->spawned, nullptr);
    // The component is added in the middle of the update pass and must not be updated in that same
    // pass.
    EXPECT_EQ(probe->spawned->updates, 0);
    Run(1);
    EXPECT_EQ(probe->spawned->starts, 1);
    EXPECT_EQ(probe->spawned->updates, 1);
    EXPECT_FALSE(probe->spawned->updatedBeforeStart);
}

TEST_F(Scene, DestroyDetachesAndStopsTheObjectAndItsDescendants)
{
    GameObject* root = Create("Root");
    GameObject* doomed = Create("Doomed", root);
    GameObject* child = Create("Child", doomed);
    auto* doomedProbe = doomed->AddComponent<TreeProbe>();
    auto* childProbe = child->AddComponent<TreeProbe>();
    Run(1);

    GetScene().Destroy(doomed);
    Run(3);
    // The pointers are still read after Destroy and three more frames, so the scene has to keep
    // destroyed objects and their components in memory for that long. Lookups, in contrast, no
    // longer find them.
    EXPECT_TRUE(doomed->Destroyed());
    EXPECT_TRUE(child->Destroyed());
    EXPECT_EQ(root->Find("Doomed"), nullptr);
    EXPECT_EQ(GetScene().FindRoot("Doomed"), nullptr);
    EXPECT_FALSE(doomed->ActiveInHierarchy());
    EXPECT_EQ(doomedProbe->updates, 1);
    EXPECT_EQ(childProbe->updates, 1);
    EXPECT_EQ(doomed->GetComponent<TreeProbe>(), nullptr);
    EXPECT_EQ(GetScene().FindObjectOfType<TreeProbe>(), nullptr);

    GetScene().Destroy(root);
    EXPECT_EQ(GetScene().FindRoot("Root"), nullptr);
    // Destroying an object twice, or passing null, has to do nothing; getting through these calls
    // is the check.
    GetScene().Destroy(root);
    GetScene().Destroy(nullptr);
}

// A template written by hand or damaged on disk: every wrongly typed or out-of-range field
// falls back to its default instead of throwing out of the reader or converting out of range.
TEST_F(Scene, WronglyTypedTemplateFieldsFallBackToDefaults)
{
    struct Case {
        const char* json;
        const char* why;
    };
    // One bad element discards the whole vector: ["a", 1, 2] gives (0, 0, 0) and not (0, 1, 2),
    // and [1, 2] gives a scale of (1, 1, 1). 1e39 is beyond the largest float, about 3.4e38, and
    // 10000000000 is beyond a 32-bit int.
    const Case cases[] = {
        {R"({"components": [3, "Collider", null]})", "a component entry that is not an object"},
        {R"({"components": [{"type": 5}]})", "a component type that is not a string"},
        {R"({"position": ["a", 1, 2], "scale": [1, 2]})", "vectors with a text or a missing part"},
        {R"({"position": 1e300, "rotation": [1e39, 0, 0]})", "numbers beyond a float"},
        {R"({"layer": 10000000000, "active": 1})", "a layer beyond an int, a number for a flag"},
        {R"({"components": [{"type": "Collider", "center": 1e300, "size": ["x"]}]})", "a collider's bad sizes"},
    };
    for (const Case& c : cases) {
        auto prefab = engine::Prefab::Parse("Odd", "Odd", c.json);
        ASSERT_NE(prefab, nullptr) << c.why;
        GameObject* object = nullptr;
        EXPECT_NO_THROW(object = GetScene().Instantiate(prefab.get())) << c.why;
        ASSERT_NE(object, nullptr) << c.why;
        EXPECT_EQ(object->GetTransform().LocalPosition(), Vec3(0.0f)) << c.why;
        EXPECT_EQ(object->GetTransform().LocalScale(), Vec3(1.0f)) << c.why;
        EXPECT_EQ(object->Layer(), 0) << c.why;
        EXPECT_TRUE(object->ActiveSelf()) << c.why;
        // Runs a frame too, so that a bad value surfacing only when components are processed is
        // caught.
        EXPECT_NO_THROW(Run(1)) << c.why;
    }
}
