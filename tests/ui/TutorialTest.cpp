/*
 * Checks which tutorial hint the main screen shows, from the first floor built to the order paid.
 * A test prepares a save, starts the game on it, plays with clicks and pointer drags, and compares
 * the names from Shown() with the expected ones. The hints follow one another as upgrade, slot,
 * panel and drag, so a test reaches a later one by playing the earlier steps or by storing their
 * result before the start. The timed tests run at two frame times because the drag hint is placed
 * 1.5 s after the order is accepted, and several checks fall just before or after that moment.
 */
#include "ui/BattleWindow.h"

#include "engine/FadeGroup.h"
#include "engine/Input.h"
#include "engine/UIRect.h"
#include "factory/CurrencyMgr.h"
#include "model/PlayerProgress.h"
#include "model/Tray.h"
#include "support/WeaponRef.h"
#include "ui/OrderFixture.h"
#include "ui/OrderProxy.h"
#include "ui/OrderWindow.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

#include <string>
#include <vector>

namespace {

/// The tutorial hints of the main screen, from a prepared save.
class Tutorial : public OrderFixture {
protected:
    /// Names of the hints now shown: "upgrade", "slot", "panel", "drag".
    static std::vector<std::string> Shown()
    {
        // The names are added in a fixed order and callers compare the whole list, so an extra
        // hint fails a test just as a missing one does. A finger under an inactive parent does not
        // count as shown.
        std::vector<std::string> shown;
        auto add = [&shown](const engine::GameObject* finger, const char* name) {
            if (finger != nullptr && finger->ActiveInHierarchy()) {
                shown.emplace_back(name);
            }
        };
        add(Main().Hints().UpgradeFinger(), "upgrade");
        add(SlotFinger(), "slot");
        add(Main().Hints().UpFinger(), "panel");
        add(Main().Hints().DragFinger(), "drag");
        return shown;
    }
    /// Slot 0's finger: a child of the slot until it is first shown, then of the slot row.
    static engine::GameObject* SlotFinger()
    {
        // Both places are searched because the finger changes its parent when first shown; a
        // lookup under the slot alone would lose it from then on.
        if (engine::GameObject* finger = SlotChild(0, "Finger")) {
            return finger;
        }
        return Main().gameObject().Find("Root/OrderBG/imgOrderBG/Finger");
    }
    static engine::Vec3 DragFingerPosition() { return Main().Hints().DragFinger()->GetTransform().Position(); }
    /// Accepts the tutorial order on the first card, as a player taps it.
    void AcceptTutorialOrder()
    {
        OpenBoard(0);
        Click(Card(0).itemGO->Find("btnAccept"));
    }
    /// The screen centre of weapon `k`'s level image.
    static engine::Vec2 WeaponCentre(size_t k)
    {
        // The weapon's level is also the child index of its picture, so a level 0 sword is grabbed
        // by child 0. A missing weapon makes at() throw instead of reading past the list.
        const WeaponRef weapon = WeaponRef::Listed().at(k);
        return weapon->trans->GetChild(weapon->level)->gameObject().GetComponent<engine::UIRect>()->ScreenCenter();
    }
    /// Drags the first tray weapon onto the second through the pointer.
    void DragFirstOntoSecond(float dt)
    {
        // Both points are read before the press, because the first weapon may move with the
        // pointer afterwards. Each pointer event gets a frame of its own, so press, move and
        // release are handled one after the other.
        const engine::Vec2 from = WeaponCentre(0);
        const engine::Vec2 to = WeaponCentre(1);
        engine::Input& input = Eng().GetInput();
        input.PointerDownAt(from);
        Run(1, dt);
        input.PointerMoveTo(to);
        Run(1, dt);
        input.PointerUpAt(to);
        Run(1, dt);
    }
};

TEST_F(Tutorial, OpeningShowsTheHintOfTheNextStepOnly)
{
    struct Case {
        const char* name;
        bool teach;
        int swordFloor;
        int axeFloor;
        const char* slotOrder;
        std::vector<std::string> shown;
        size_t freeSwords;
    };
    // With the tutorial on, a floor but no order asks for the slot, and a stored order asks for
    // the panel and brings two free swords. A second floor or a finished tutorial leaves the
    // screen without a hint.
    const std::vector<Case> cases = {
        {"fresh yard", true, 0, 0, "", {"upgrade"}, 0},
        {"first floor built", true, 1, 0, "", {"slot"}, 0},
        {"reopened with the tutorial order", true, 1, 0, "100,1,20,33", {"panel"}, 2},
        {"two floors, no order yet", true, 1, 1, "", {}, 0},
        {"tutorial over, no floor", false, 0, 0, "", {}, 0},
        {"tutorial over, an order", false, 1, 0, "100,1,20,33", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the reset clears the way for the case, the keys are stored next, and
        // StartGame then opens the main screen on them. Keys stored after the start would come too
        // late for the opening hint.
        ResetGame();
        LocalSave::SetInt("Floor_Axe", c.axeFloor);
        LocalSave::SetString("OrderId_0", c.slotOrder);
        StartGame({.level = 1, .swordFloor = c.swordFloor, .teach = c.teach});
        EXPECT_EQ(Shown(), c.shown);
        // The free swords are counted a moment after the opening, while the hint is checked at
        // once.
        RunSeconds(0.1f);
        EXPECT_EQ(Tray::Instance().Weapons().size(), c.freeSwords);
        for (const WeaponInfo& weapon : Tray::Instance().Weapons()) {
            EXPECT_EQ(weapon.floorType, FloorType::Sword);
            EXPECT_EQ(weapon.level, 0);
        }
    }
}

TEST_F(Tutorial, FingersAreUnseenWhileAModalWindowCoversTheScreen)
{
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    // Reads the fade of the four fingers whether they are active or not. A missing finger or fade
    // group yields -1, which matches neither the shown value 1 nor the covered value 0, so it
    // cannot pass unnoticed.
    auto alphas = [] {
        std::vector<float> seen;
        for (const engine::GameObject* finger :
             {Main().Hints().UpgradeFinger(), SlotFinger(), Main().Hints().UpFinger(), Main().Hints().DragFinger()}) {
            const engine::FadeGroup* group = finger != nullptr ? finger->GetComponent<engine::FadeGroup>() : nullptr;
            seen.push_back(group != nullptr ? group->Alpha() : -1.0f);
        }
        return seen;
    };
    const std::vector<float> shown(4, 1.0f);
    ASSERT_EQ(alphas(), shown);
    OpenBoard(0);
    EXPECT_EQ(alphas(), std::vector<float>(4, 0.0f)) << "the order board covers them";
    // Ten more frames show that nothing fades the fingers in again while the board stays open.
    Run(10);
    EXPECT_EQ(alphas(), std::vector<float>(4, 0.0f));
    WindowMgr::Instance().CloseWindow<OrderWindow>();
    RunSeconds(0.5f);
    EXPECT_EQ(alphas(), shown);
}

TEST_F(Tutorial, AGameReopenedAfterThePanelStepResumesAtTheDragHint)
{
    // The first half plays the panel step to see its flag stored. The second half writes the same
    // flag by hand into a newly prepared save, so that it tests the reopening alone.
    LocalSave::SetString("OrderId_0", "100,1,20,33");
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    EXPECT_FALSE(LocalSave::GetBool(TeachHints::TEACH_PANEL, false));
    Main().OnUPClick();
    EXPECT_TRUE(LocalSave::GetBool(TeachHints::TEACH_PANEL, false)) << "the panel step is stored";

    ResetGame();
    LocalSave::SetString("OrderId_0", "100,1,20,33");
    LocalSave::SetBool(TeachHints::TEACH_PANEL, true);
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "no panel finger: that step is done";
    EXPECT_TRUE(Main().isUP) << "the panel comes up again";
    // 2.5 s covers both the travel of the panel and the 1.5 s wait before the drag hint is placed.
    RunSeconds(2.5f);
    EXPECT_EQ(Tray::Instance().Weapons().size(), 2u) << "two free swords, the tray is not stored";
    EXPECT_EQ(Shown(), std::vector<std::string>{"drag"});
}

TEST_F(Tutorial, TheFirstFloorBuiltClosesTheUpgradeWindowAndPointsAtSlotZero)
{
    StartGame({.level = 1, .swordFloor = 0, .teach = true});
    Click(Main().gameObject().Find("Root/btnUpgrade"));
    RunSeconds(0.5f);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    UpgradeWindow& window = *UpgradeWindow::Instance();
    engine::GameObject* sword = window.gameObject().Find("Root/background/BuildScroll View/imgBuilding/Content/Sword");
    ASSERT_NE(sword, nullptr);
    // The sword's finger must really be visible, so its parents count too. For the axe the
    // finger's own switch is checked, since a hidden parent would otherwise make the test pass
    // with the finger left on.
    EXPECT_TRUE(sword->Find("btnBuild/Finger")->ActiveInHierarchy()) << "the build button of a new yard's first floor";
    EXPECT_FALSE(window.gameObject().Find("Root/background/BuildScroll View/imgBuilding/Content/Axe/btnBuild/Finger")
                     ->ActiveSelf());
    Click(sword->Find("btnBuild"));
    RunSeconds(0.5f);
    EXPECT_FALSE(window.hasOpen);
    EXPECT_TRUE(Main().IsOnBattle());
    EXPECT_EQ(Shown(), std::vector<std::string>{"slot"});
    EXPECT_EQ(SlotFinger()->GetTransform().Parent(), &Main().gameObject().Find("Root/OrderBG/imgOrderBG")->GetTransform())
        << "drawn above the whole slot row";
}

TEST_F(Tutorial, AcceptingTheOrderPointsAtThePanelButtonAndDropsTwoFreeSwords)
{
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    OpenBoard(0);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_TRUE(Card(0).itemGO->Find("btnAccept/Finger")->ActiveInHierarchy());
    EXPECT_FALSE(Card(1).itemGO->Find("btnAccept/Finger")->ActiveSelf());
    Click(Card(0).itemGO->Find("btnAccept"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"panel"});
    const engine::Vec3 button = Main().gameObject().Find("Root/OrderBG/btnUP")->GetTransform().Position();
    EXPECT_EQ(Main().Hints().UpFinger()->GetTransform().Position(), button);
    ASSERT_EQ(Tray::Instance().Weapons().size(), 2u);
    EXPECT_EQ(Main().Hints().fingerStartPos, nullptr) << "placed 1.5 s later";
    // The two waits enclose the 1.5 s delay: after 1.45 s the hint is not placed yet, after 1.55 s
    // it is. The panel is still down, so being placed does not yet make the hint visible.
    RunSeconds(1.45f);
    EXPECT_FALSE(Main().Hints().isShowFinger);
    RunSeconds(0.1f);
    EXPECT_TRUE(Main().Hints().isShowFinger);
    EXPECT_EQ(Main().Hints().fingerStartPos, WeaponRef::Listed()[0]->trans);
    EXPECT_EQ(Main().Hints().fingerMovePos, WeaponRef::Listed()[1]->trans);
    EXPECT_EQ(Shown(), std::vector<std::string>{"panel"}) << "the drag hint waits for the panel";
}

/// The drag hint against the panel, a tap, a merge and the end of the tutorial.
class TutorialTimed : public Tutorial, public ::testing::WithParamInterface<float> {
protected:
    float Dt() const { return GetParam(); }
    /// Seconds enough for the panel to travel.
    static constexpr float PANEL_TIME = 0.3f;
};

TEST_P(TutorialTimed, TheDragHintShowsOnlyWhileThePanelIsUpAndEndsWithTheMerge)
{
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    AcceptTutorialOrder();
    Main().OnUPClick();
    // The panel is up after 0.3 s but the hint is not due until 1.5 s. The next wait brings the
    // total to 1.8 s, past that point.
    RunSeconds(PANEL_TIME, Dt());
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "panel up before the hint is placed: nothing yet";
    RunSeconds(1.5f, Dt());
    EXPECT_EQ(Shown(), std::vector<std::string>{"drag"});

    struct Step {
        const char* name;
        bool raise;
        std::vector<std::string> shown;
    };
    const std::vector<Step> steps = {
        {"lowered", false, {}},
        {"raised again", true, {"drag"}},
        {"lowered once more", false, {}},
        {"raised once more", true, {"drag"}},
    };
    // OnUPClick toggles the panel, which is up when the loop starts, so the steps alternate from
    // lowering. A lowered panel must hide the hint within one frame; a raised one is checked once
    // it has had time to arrive.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Main().OnUPClick();
        EXPECT_EQ(Main().isUP, step.raise);
        Run(1, Dt());
        if (!step.raise) {
            EXPECT_EQ(Shown(), step.shown) << "hidden at once while lowered, moving or not";
        }
        RunSeconds(PANEL_TIME, Dt());
        EXPECT_EQ(Shown(), step.shown);
    }

    // A tap on the raised panel does not hide a placed hint.
    Eng().GetInput().PointerDownAt(engine::Vec2(5.0f, 5.0f));
    Run(1, Dt());
    Eng().GetInput().PointerUpAt(engine::Vec2(5.0f, 5.0f));
    Run(1, Dt());
    EXPECT_EQ(Shown(), std::vector<std::string>{"drag"});

    DragFirstOntoSecond(Dt());
    EXPECT_FALSE(Main().Hints().isShowFinger);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    // The panel is up after the merge, so it takes two clicks to lower and raise it again.
    Main().OnUPClick();
    RunSeconds(PANEL_TIME, Dt());
    Main().OnUPClick();
    RunSeconds(PANEL_TIME, Dt());
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "raising the panel after the merge shows nothing";
}

TEST_P(TutorialTimed, TheDragHintGlidesFromTheFirstSwordToTheSecondAndStartsOver)
{
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    AcceptTutorialOrder();
    Main().OnUPClick();
    RunSeconds(1.5f + PANEL_TIME, Dt());
    ASSERT_EQ(Shown(), std::vector<std::string>{"drag"});
    // The finger travels between the two weapons' positions, each shifted by the same offset, so
    // both ends need that offset to be comparable with the finger's own position.
    const engine::Vec3 start = Main().Hints().fingerStartPos->Position() + Main().Hints().fingerOffset;
    const engine::Vec3 end = Main().Hints().fingerMovePos->Position() + Main().Hints().fingerOffset;
    // Without a clear distance between the swords, the limits of 0.01 and 2 units below could not
    // tell one end of the glide from the other.
    ASSERT_GT(engine::VectorMath::Distance(start, end), 10.0f) << "two swords in different columns";

    // The glide slows as it nears the second sword, then jumps back to the first.
    float last = engine::VectorMath::Distance(DragFingerPosition(), end);
    float nearest = last;
    bool jumpedBack = false;
    // The limit of 8 s, about 480 frames at 60 per second, ends the loop if the hint never starts
    // over; the check after the loop then fails.
    for (int frame = 0; frame < static_cast<int>(8.0f / Dt()) && !jumpedBack; ++frame) {
        Run(1, Dt());
        const float now = engine::VectorMath::Distance(DragFingerPosition(), end);
        // During the glide the distance to the second sword shrinks, so a growing distance marks
        // the jump back. At that moment nearest still holds the closest approach of the frames
        // before.
        if (now > last) {
            jumpedBack = true;
            EXPECT_LT(engine::VectorMath::Distance(DragFingerPosition(), start), 0.01f);
            EXPECT_LE(nearest, 2.0f) << "it came close to the second sword first";
        }
        nearest = std::min(nearest, now);
        last = now;
    }
    EXPECT_TRUE(jumpedBack);
}

TEST_P(TutorialTimed, TheMergedSwordPaysTheOrderAndEndsTheTutorialForGood)
{
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    // Starting from zero coins makes the final 33 exactly what the order paid.
    CurrencyMgr::Instance().SetCoin(0.0);
    AcceptTutorialOrder();
    Main().OnUPClick();
    RunSeconds(1.5f + PANEL_TIME, Dt());
    DragFirstOntoSecond(Dt());
    EXPECT_EQ(Slot(0).WeaponNum, 1);
    RunSeconds(3.0f, Dt());
    EXPECT_FALSE(FactoryViewMgr::Instance().isOnTeach());
    EXPECT_EQ(LocalSave::GetInt(FactoryViewMgr::ISONTEACH, -1), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 33.0);
    EXPECT_EQ(PlayerProgress::Instance().Level(), 1);
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 20.0f);
    EXPECT_EQ(Shown(), std::vector<std::string>{"slot"}) << "the next order";

    // Afterwards no hint rule runs: the drag hint keeps whatever state it is given.
    Main().Hints().DragFinger()->SetActive(true);
    Main().OnUPClick();
    RunSeconds(PANEL_TIME, Dt());
    EXPECT_FALSE(Main().isUP);
    EXPECT_TRUE(Main().Hints().DragFinger()->ActiveSelf());
    Main().Hints().DragFinger()->SetActive(false);
    Main().OnUPClick();
    RunSeconds(PANEL_TIME, Dt());
    EXPECT_FALSE(Main().Hints().DragFinger()->ActiveSelf());
    const size_t tray = Tray::Instance().Weapons().size();
    Main().ShowUpFinger();
    RunSeconds(0.1f, Dt());
    EXPECT_EQ(Tray::Instance().Weapons().size(), tray + 2) << "the routine itself still drops its swords";

    // A new game from this save opens without any hint.
    ResetGame();
    StartGame({.level = 1, .swordFloor = 1, .teach = false});
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_P(TutorialTimed, ASwordMergedBeforeTheHintIsPlacedLeavesNoHintBehind)
{
    StartGame({.level = 1, .swordFloor = 1, .teach = true});
    AcceptTutorialOrder();
    Main().OnUPClick();
    // 1.2 s and the three frames of the drag, 0.1 s at 30 per second, stay below the 1.5 s delay,
    // so the merge comes before the hint is placed.
    RunSeconds(1.2f, Dt());
    DragFirstOntoSecond(Dt());
    ASSERT_EQ(Slot(0).WeaponNum, 1) << "merged while the hint was still waiting";
    // The wait runs well past the time at which the hint would have been placed, so a late
    // placement would show up here.
    RunSeconds(3.0f, Dt());
    EXPECT_FALSE(FactoryViewMgr::Instance().isOnTeach());
    EXPECT_FALSE(Main().Hints().isShowFinger);
    EXPECT_EQ(Shown(), std::vector<std::string>{"slot"});
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TutorialTimed, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
