// The frame loop's live list: what an Update that switches other components on or off,
// or destroys them, does to the rest of the same frame and to the next one. The loop keeps
// registration order, so a change reaches the components after the one that made it in
// that frame, and those before it from the next frame on.

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include "support/EngineTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Names = std::vector<std::string>;

/// Writes its object's name on every Update and runs an optional action once.
class Recorder : public engine::Component {
public:
    void Start() override { ++starts; }
    void Update() override
    {
        // Logged before the action runs, so an object that disables or destroys itself still
        // appears in that frame's list.
        log->push_back(gameObject().Name());
        if (action) {
            // Moved to a local so that the function stays alive while it runs, whatever it does to
            // this component. The member is then set to nullptr because a moved-from std::function
            // has no specified content.
            auto once = std::move(action);
            action = nullptr;
            once();
        }
    }

    // Update uses this without a check, so it must be set before the first frame; Build does so
    // right after adding the component.
    Names* log = nullptr;
    std::function<void()> action;
    int starts = 0;
};

/// Has a Start but keeps the empty Update.
class StartOnly : public engine::Component {
public:
    void Start() override { ++starts; }
    int starts = 0;
};

} // namespace

// The members are public because the lambdas in the tests reach them through a FrameLoop
// reference, which protected access would refuse from a derived test class.
class FrameLoop : public EngineTest {
public:
    FrameLoop() { Build(); }

    /// A fresh engine with four recording objects A to D, in that order.
    void Build()
    {
        engine::Engine::Reset();
        // These pointers belong to the engine just reset, so they are dropped before new ones are
        // collected. Pointers from At do not outlive the next Build.
        m_recorders.clear();
        for (const char* name : {"A", "B", "C", "D"}) {
            GameObject* object = GetScene().CreateObject(name);
            Recorder* recorder = object->AddComponent<Recorder>();
            // The four recorders share one log, so it shows the order across objects and not just
            // who ran.
            recorder->log = &m_updates;
            m_recorders.push_back(recorder);
        }
    }
    engine::Scene& LoopScene() { return GetScene(); }
    Recorder& At(int index) { return *m_recorders[static_cast<size_t>(index)]; }
    Names Frame()
    {
        // Cleared first, so the result holds the names of this one frame.
        m_updates.clear();
        Run(1);
        return m_updates;
    }

    Names m_updates;
    std::vector<Recorder*> m_recorders;
};

TEST_F(FrameLoop, ChangesMadeDuringAnUpdateReachLaterComponentsThatFrame)
{
    struct Case {
        std::string name;
        // Index of the recorder whose Update runs the action; 0 is A and 3 is D.
        int actor;
        std::function<void(FrameLoop&)> action;
        Names sameFrame;
        Names nextFrame;
    };
    const std::vector<Case> cases{
        {"a later one disabled", 0, [](FrameLoop& f) { f.At(2).SetEnabled(false); },
         {"A", "B", "D"}, {"A", "B", "D"}},
        {"an earlier one disabled", 2, [](FrameLoop& f) { f.At(0).SetEnabled(false); },
         {"A", "B", "C", "D"}, {"B", "C", "D"}},
        {"itself disabled", 1, [](FrameLoop& f) { f.At(1).SetEnabled(false); },
         {"A", "B", "C", "D"}, {"A", "C", "D"}},
        {"itself and the next disabled", 1,
         [](FrameLoop& f) {
             // B has already logged itself when this runs, so it shows in the same frame, while C,
             // whose turn is still to come, does not. That gives A, B, D and then A, D.
             f.At(1).SetEnabled(false);
             f.At(2).SetEnabled(false);
         },
         {"A", "B", "D"}, {"A", "D"}},
        {"a later object deactivated", 0, [](FrameLoop& f) { f.At(3).gameObject().SetActive(false); },
         {"A", "B", "C"}, {"A", "B", "C"}},
        {"a later object destroyed", 1, [](FrameLoop& f) { f.LoopScene().Destroy(&f.At(2).gameObject()); },
         {"A", "B", "D"}, {"A", "B", "D"}},
        {"its own object destroyed", 1, [](FrameLoop& f) { f.LoopScene().Destroy(&f.At(1).gameObject()); },
         {"A", "B", "C", "D"}, {"A", "C", "D"}},
        {"a later object parented under an inactive one", 0,
         [](FrameLoop& f) {
             // A has had its turn and stays in this frame's list; C becomes inactive through its
             // new parent before its turn, though its own flag is untouched.
             f.At(0).gameObject().SetActive(false);
             f.At(2).transform().SetParent(&f.At(0).transform());
         },
         {"A", "B", "D"}, {"B", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, since the one before left objects disabled or destroyed.
        Build();
        // This frame gets the starts over with, so the action fires in an ordinary later frame.
        Frame();
        At(c.actor).action = [this, &c] { c.action(*this); };
        EXPECT_EQ(Frame(), c.sameFrame);
        EXPECT_EQ(Frame(), c.nextFrame);
    }
}

TEST_F(FrameLoop, ComponentsSwitchedBackOnDuringAnUpdateRunByOrder)
{
    Frame();
    At(0).SetEnabled(false);
    At(3).gameObject().SetActive(false);
    EXPECT_EQ(Frame(), (Names{"B", "C"}));
    // The action runs in C's turn: D lies ahead and is still reached, but A's place has passed, so
    // A waits for the next frame.
    At(2).action = [this] {
        At(0).SetEnabled(true);
        At(3).gameObject().SetActive(true);
    };
    EXPECT_EQ(Frame(), (Names{"B", "C", "D"})) << "the later one runs this frame, the earlier one next frame";
    EXPECT_EQ(Frame(), (Names{"A", "B", "C", "D"}));
    // Switching a component off and on does not start it a second time.
    EXPECT_EQ(At(0).starts, 1);
}

TEST_F(FrameLoop, ComponentsWithoutUpdateLeaveTheLoopAfterStartingOnce)
{
    GameObject* holder = GetScene().CreateObject("Holder");
    auto* idle = holder->AddComponent<StartOnly>();
    GameObject* sleeper = GetScene().CreateObject("Sleeper");
    sleeper->SetActive(false);
    auto* late = sleeper->AddComponent<StartOnly>();
    auto live = [this](const engine::Component* component) {
        const auto& list = GetScene().LiveComponents();
        return std::find(list.begin(), list.end(), component) != list.end();
    };
    // A component waits in the live list for its Start even when it has no Update of its own.
    EXPECT_TRUE(live(idle));
    EXPECT_FALSE(live(late));

    Run(2);
    EXPECT_EQ(idle->starts, 1);
    EXPECT_FALSE(live(idle));
    EXPECT_TRUE(live(&At(0))) << "a component with an Update stays";
    // Switching the object off and on must not bring back a component that has started and has
    // nothing to update.
    holder->SetActive(false);
    holder->SetActive(true);
    Run(1);
    EXPECT_FALSE(live(idle));
    EXPECT_EQ(idle->starts, 1);

    sleeper->SetActive(true);
    // Waking the object puts the component in the list at once, before a frame runs.
    EXPECT_TRUE(live(late));
    Run(1);
    EXPECT_EQ(late->starts, 1) << "one woken late still starts";
    EXPECT_FALSE(live(late));
}

TEST_F(FrameLoop, ComponentsThatNeverStartedDoNotHoldBackLaterStarts)
{
    Frame();
    GameObject* doomed = GetScene().CreateObject("Doomed");
    doomed->AddComponent<StartOnly>();
    // Destroyed before a frame could start it, so a pending start is left without a component to
    // run.
    GetScene().Destroy(doomed);
    auto* toggled = GetScene().CreateObject("Toggled")->AddComponent<StartOnly>();
    toggled->SetEnabled(false);
    toggled->SetEnabled(true);
    // The last call leaves it disabled, so the start queued by the earlier switching must not
    // happen.
    toggled->SetEnabled(false);
    GameObject* sleeper = GetScene().CreateObject("Sleeper");
    sleeper->SetActive(false);
    auto* late = sleeper->AddComponent<StartOnly>();
    Run(2);
    EXPECT_EQ(toggled->starts, 0);
    EXPECT_EQ(late->starts, 0);

    // Woken in the reverse of their creation order: the sleeper starts while the older toggled
    // component is still waiting, and neither start is repeated.
    sleeper->SetActive(true);
    Run(1);
    EXPECT_EQ(late->starts, 1);
    toggled->SetEnabled(true);
    Run(1);
    EXPECT_EQ(toggled->starts, 1);
    EXPECT_EQ(late->starts, 1);
}
