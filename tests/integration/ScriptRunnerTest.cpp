/*
 * Plays short scripts against a small scene without a window and checks what the engine and the
 * player would notice. Play() parses the text, then alternates the runner's BeforeFrame, an engine
 * tick and AfterFrame until the runner wants no more frames. A recorder component notes the input
 * state during each tick, so a test can compare frame counts, pointer positions and button edges.
 * Other results are read from the runner's output stream, its failure flag and the captured log.
 * The recorder and the stream keep their contents between plays within one test.
 */
#include "app/ScriptRunner.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "support/EngineTest.h"

#include <sstream>

namespace {

/// Records what the engine input showed each frame.
struct InputLog : engine::Component {
    struct Frame {
        bool down, held, up, keyA;
        engine::Vec2 position;
    };
    std::vector<Frame> frames;
    void Update() override
    {
        const engine::Input& input = engine::Engine::Instance().GetInput();
        frames.push_back({input.PointerDown(), input.PointerHeld(), input.PointerUp(), input.KeyDown("A"),
                          input.PointerPosition()});
    }
};

class ScriptRunnerTest : public EngineTest {
protected:
    ScriptRunnerTest()
    {
        Eng().GetScreen().SetSize(540, 960);
        // The scene object is kept by a plain pointer, used by the tests to read the recorded
        // frames.
        m_inputLog = GetScene().CreateObject("Recorder")->AddComponent<InputLog>();
        GameObjectAt("Canvas", nullptr)->AddComponent<engine::UIRoot>();
    }

    engine::GameObject* GameObjectAt(const std::string& name, engine::GameObject* parent)
    {
        // A null parent makes the object a root of the scene, which is how Canvas and Recorder can
        // be the first part of a path.
        return GetScene().CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }
    // Builds a 200 by 200 element. Tests that compare positions put siblings at least 400 units
    // apart, so a recorded centre tells which one was hit.
    engine::GameObject* Control(const std::string& name, engine::GameObject* parent, engine::Vec2 position)
    {
        engine::GameObject* control = GameObjectAt(name, parent);
        auto* rect = control->AddComponent<engine::UIRect>();
        rect->SetSizeDelta(engine::Vec2(200.0f));
        rect->SetAnchoredPosition(position);
        control->AddComponent<engine::Image>();
        return control;
    }
    engine::GameObject* Canvas() { return GetScene().FindRoot("Canvas"); }

    /// Plays the script to its end, as the frame loop does; returns the frames it took.
    int Play(const std::string& text, float dt = 1.0f / 60.0f)
    {
        Script::ParseResult parsed = Script::Parse(text, "test.txt");
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        // The runner is replaced on each call, so Failed() speaks of the latest script only, while
        // m_out goes on growing.
        m_runner = std::make_unique<ScriptRunner>(std::move(parsed.script), nullptr, m_out);
        int frames = 0;
        // BeforeFrame has to come ahead of the tick so that components see the script's input in
        // that same frame. When it returns false no tick follows, so a script of commands that
        // need no frame gives 0.
        while (m_runner->BeforeFrame()) {
            Eng().Tick(dt);
            // The runner is told the time step the engine used for this frame, which is what wait
            // adds up.
            m_runner->AfterFrame(Eng().GetTime().DeltaTime());
            ++frames;
        }
        return frames;
    }

    InputLog* m_inputLog = nullptr;
    std::unique_ptr<ScriptRunner> m_runner;
    std::ostringstream m_out;
};

} // namespace

TEST_F(ScriptRunnerTest, ClickPressesAndReleasesTheButtonAtThePath)
{
    engine::GameObject* panel = Control("Panel", Canvas(), engine::Vec2(0.0f));
    engine::GameObject* ok = Control("Ok", panel, engine::Vec2(0.0f, 300.0f));
    int clicks = 0;
    ok->AddComponent<engine::Button>()->AddListener([&clicks] { ++clicks; });

    // A click takes two frames, the press and then the release.
    EXPECT_EQ(Play("click Canvas/Panel/Ok\n"), 2);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(m_inputLog->frames.size(), 2u);
    EXPECT_TRUE(m_inputLog->frames[0].down);
    EXPECT_TRUE(m_inputLog->frames[1].up);
    EXPECT_EQ(m_inputLog->frames[0].position, ok->GetComponent<engine::UIRect>()->ScreenCenter());
    EXPECT_FALSE(m_runner->Failed());
}

TEST_F(ScriptRunnerTest, DragPressesOnTheFirstMovesAndReleasesOnTheSecond)
{
    engine::GameObject* from = Control("From", Canvas(), engine::Vec2(-300.0f, 0.0f));
    engine::GameObject* to = Control("To", Canvas(), engine::Vec2(300.0f, 0.0f));
    engine::Vec2 start = from->GetComponent<engine::UIRect>()->ScreenCenter();
    engine::Vec2 end = to->GetComponent<engine::UIRect>()->ScreenCenter();

    // A drag takes three frames: press at the first centre, move to the second with the button
    // held, release there.
    EXPECT_EQ(Play("drag Canvas/From Canvas/To\n"), 3);
    const auto& f = m_inputLog->frames;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(f[0].down && f[0].held);
    EXPECT_EQ(f[0].position, start);
    EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
    EXPECT_EQ(f[1].position, end);
    EXPECT_TRUE(f[2].up && !f[2].held);
    EXPECT_EQ(f[2].position, end);
}

TEST_F(ScriptRunnerTest, AnIndexInAPathPicksAmongSiblingsOfOneName)
{
    Control("Item", Canvas(), engine::Vec2(-300.0f, 0.0f));
    engine::GameObject* second = Control("Item", Canvas(), engine::Vec2(300.0f, 0.0f));
    // These children share the name of their parent, so a lookup that counted matches over the
    // whole tree instead of among siblings would pick the wrong object.
    Control("Item", second, engine::Vec2(0.0f, 200.0f));
    engine::GameObject* nested = Control("Item", second, engine::Vec2(0.0f, -200.0f));
    struct Case {
        const char* path;
        engine::GameObject* want;
    };
    // Indexes start at 0 and count siblings of the same name: Canvas/Item[1] is the second Item
    // under Canvas, and a further /Item[1] is the second child inside it.
    const Case cases[] = {
        {"Canvas/Item[1]", second},
        {"Canvas[0]/Item[1]/Item[1]", nested},
    };
    for (const Case& c : cases) {
        // The recorder would otherwise still hold the frames of the case before, and frame 0 would
        // be the old press.
        m_inputLog->frames.clear();
        EXPECT_EQ(Play(std::string("click ") + c.path + "\n"), 2) << c.path;
        ASSERT_FALSE(m_inputLog->frames.empty());
        EXPECT_EQ(m_inputLog->frames[0].position, c.want->GetComponent<engine::UIRect>()->ScreenCenter()) << c.path;
    }
    // An index past the end, one that is not a number and a second root that does not exist each
    // fail before a frame runs.
    for (const char* missing : {"Canvas/Item[2]", "Canvas/Item[x]", "Canvas[1]/Item"}) {
        EXPECT_EQ(Play(std::string("click ") + missing + "\n"), 0) << missing;
        EXPECT_TRUE(m_runner->Failed()) << missing;
    }
}

TEST_F(ScriptRunnerTest, InputCommandsApplyInTheNextFrameOnly)
{
    // Two idle frames and one frame for each of the other five commands make 7. The key is down in
    // frame 2 only, and the pointer, pressed in frame 3, stays held through the move in frame 4.
    EXPECT_EQ(Play("frames 2\nkey a\ndown 10 20\nmove 30 40\nup 30 40\nframes 1\n"), 7);
    const auto& f = m_inputLog->frames;
    ASSERT_EQ(f.size(), 7u);
    std::vector<bool> keyA;
    for (const auto& frame : f) {
        keyA.push_back(frame.keyA);
    }
    EXPECT_EQ(keyA, (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_TRUE(f[3].down);
    EXPECT_EQ(f[3].position, engine::Vec2(10.0f, 20.0f));
    EXPECT_TRUE(f[4].held && !f[4].down);
    EXPECT_EQ(f[4].position, engine::Vec2(30.0f, 40.0f));
    EXPECT_TRUE(f[5].up);
    EXPECT_FALSE(f[6].held);
}

TEST_F(ScriptRunnerTest, WaitRunsFramesUntilThatMuchGameTimeHasPassed)
{
    struct Case {
        float dt;
        const char* wait;
        int frames;
    };
    // The frame count is the wait divided by the step, rounded up: 0.3 s at 0.25 s a frame needs 2
    // frames. Adding 0.1 ten times or 1/60 sixty times in floating point may miss 1 by a hair, and
    // that must not cost an extra frame. A wait of 0 runs none.
    const Case cases[] = {
        {1.0f / 60.0f, "1", 60}, {0.1f, "1", 10}, {0.7f, "1.4", 2}, {0.25f, "0.3", 2}, {0.1f, "0", 0},
        {1.0f / 30.0f, "2.5", 75},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(std::string("wait ") + c.wait + "\n", c.dt), c.frames) << "wait " << c.wait << " dt " << c.dt;
    }
}

TEST_F(ScriptRunnerTest, ClickOnAMissingObjectStopsTheScriptNamingTheLine)
{
    // The one frame ahead of the bad click still runs; the five after it do not.
    EXPECT_EQ(Play("frames 1\nclick Canvas/Nope\nframes 5\n"), 1);
    EXPECT_TRUE(m_runner->Failed());
    EXPECT_TRUE(m_log.Contains("test.txt:2: no interface object at \"Canvas/Nope\""));

    // Recorder does exist, but without a UIRect it has no place on screen to press, and the
    // message says so.
    EXPECT_EQ(Play("drag Recorder Canvas\n"), 0);
    EXPECT_TRUE(m_runner->Failed());
    EXPECT_TRUE(m_log.Contains("test.txt:1: no interface object at \"Recorder\" (it has no UIRect)"));
}

TEST_F(ScriptRunnerTest, PrefsPrintsEveryKeyAndLogWritesItsText)
{
    // A fresh store in memory makes the printed list hold just the three keys set here.
    Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    Eng().Preferences().Set("Level", 3);
    Eng().Preferences().Set("EXP", 0.1f);
    Eng().Preferences().Set("Coin", std::string("12.5"));

    EXPECT_EQ(Play("log before prefs\nprefs\nscreenshot shot.png\n"), 0);
    // The keys come out sorted by name, not in the order they were set, and the float prints as
    // 0.1 rather than with the digits of its binary value.
    EXPECT_EQ(m_out.str(), "Coin\tstring\t12.5\nEXP\tfloat\t0.1\nLevel\tint\t3\n");
    EXPECT_TRUE(m_log.Contains("before prefs"));
    EXPECT_TRUE(m_log.Contains("No window in a headless run: screenshot \"shot.png\" not taken"));
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

/// Moves its object far away on the frame the pointer goes down (a picked-up weapon).
struct MoveAwayOnPress : engine::Component {
    void Update() override
    {
        // This runs within the press frame, so the target has already moved when the drag's second
        // frame begins.
        if (engine::Engine::Instance().GetInput().PointerDown()) {
            gameObject().GetComponent<engine::UIRect>()->SetAnchoredPosition(engine::Vec2(0.0f, 800.0f));
        }
    }
};

TEST_F(ScriptRunnerTest, ADragGoesToWhereItsTargetWasAtThePress)
{
    Control("From", Canvas(), engine::Vec2(-300.0f, 0.0f));
    engine::GameObject* to = Control("To", Canvas(), engine::Vec2(300.0f, 0.0f));
    // Read before the script starts, since the target moves during it.
    const engine::Vec2 end = to->GetComponent<engine::UIRect>()->ScreenCenter();
    to->AddComponent<MoveAwayOnPress>();
    EXPECT_EQ(Play("drag Canvas/From Canvas/To\n"), 3);
    const auto& f = m_inputLog->frames;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].position, end);
    EXPECT_EQ(f[2].position, end);
    // Proves that the target really moved; without this the checks above could pass with nothing
    // tested.
    EXPECT_NE(to->GetComponent<engine::UIRect>()->ScreenCenter(), end);
}

TEST_F(ScriptRunnerTest, ShownListsTheActiveObjectsWhoseNamesHoldTheWord)
{
    engine::GameObject* panel = Control("Panel", Canvas(), engine::Vec2(0.0f));
    Control("UpFinger", panel, engine::Vec2(0.0f));
    // Inactive itself, so it is not listed although its name matches.
    Control("Finger", Canvas(), engine::Vec2(0.0f))->SetActive(false);
    engine::GameObject* hidden = Control("Hidden", Canvas(), engine::Vec2(0.0f));
    // Active itself, but its parent is switched off below, which hides it as well.
    Control("imgFinger", hidden, engine::Vec2(0.0f));
    hidden->SetActive(false);
    EXPECT_EQ(Play("shown Finger\nshown Nothing\n"), 0);
    // UpFinger matches because the word may stand anywhere in the name. A word without matches
    // still prints its line, ending at the colon.
    EXPECT_EQ(m_out.str(), "shown Finger: Canvas/Panel/UpFinger\nshown Nothing:\n");

    m_out.str("");
    Control("Finger", Canvas(), engine::Vec2(0.0f));
    Play("shown Finger\n");
    EXPECT_EQ(m_out.str(), "shown Finger: Canvas/Panel/UpFinger | Canvas/Finger\n");
}
