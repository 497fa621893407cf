/*
 * Drives the window manager with four probe windows whose hooks write into one shared log, so a
 * test can compare the exact order of events across windows. The fixture points the asset root at
 * the test assets and registers the probes by name before a window is requested. A test then opens
 * or closes windows, takes the log, and advances time to let animations finish. Besides hook
 * order, the tests cover groups, modal state, mask pooling, missing assets and the interface root.
 */
#include "ui/WindowMgr.h"

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/GameTest.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One list for all probe types, so hooks of different windows keep their relative order. Being
// static, it outlives a single test and has to be cleared by the fixture.
std::vector<std::string>& Hooks()
{
    static std::vector<std::string> hooks;
    return hooks;
}

/// A window that records its hooks as "<name>:<hook>" (OnOpen also notes whether a mask is held).
template <typename T>
class ProbeWindow : public BaseWindowWrapper<T> {
protected:
    void Note(const std::string& hook) { Hooks().push_back(std::string(T::TYPE_NAME) + ":" + hook); }
    void InitCtrl() override { Note("InitCtrl"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void InitMsg() override { Note("InitMsg"); }
    // The suffix reveals whether the mask was taken before or after this hook. An animated open
    // takes it first and logs "OnOpen+mask"; an unanimated one logs plain "OnOpen".
    void OnOpen() override { Note(this->mask != nullptr ? "OnOpen+mask" : "OnOpen"); }
    void ClearMsg() override { Note("ClearMsg"); }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override
    {
        // Unlike the other overrides, this one still runs the base version, and notes the hook
        // only once that has returned.
        BaseWindow::OnClose();
        Note("OnClose");
    }
};

// A: modal, group 2, mask, no animation.  B: modal, group 2, mask, scale 0.3 s.
// C: normal, group 0, tap-outside catcher, alpha 0.3 s.  D: group 3, mask, custom open, slide-out close.
class ProbeA : public ProbeWindow<ProbeA> {
public:
    // The name serves as the registration key, as the prefix in the hook log and as part of the
    // asset name: "ProbeA" belongs to "Win_ProbeA". These must stay in step.
    static constexpr const char* TYPE_NAME = "ProbeA";
};
class ProbeB : public ProbeWindow<ProbeB> {
public:
    static constexpr const char* TYPE_NAME = "ProbeB";
};
class ProbeC : public ProbeWindow<ProbeC> {
public:
    static constexpr const char* TYPE_NAME = "ProbeC";
};
class ProbeD : public ProbeWindow<ProbeD> {
public:
    static constexpr const char* TYPE_NAME = "ProbeD";
};
// Has a name but no asset behind it, so loading fails. The manager's templates need only
// TYPE_NAME, which lets a plain struct stand in for a window.
struct Missing {
    static constexpr const char* TYPE_NAME = "Missing";
};
// Its asset loads but carries no window component, which is a different failure from Missing.
struct NoScript {
    static constexpr const char* TYPE_NAME = "NoScript";
};

class WindowMgrTest : public GameTest {
protected:
    WindowMgrTest()
    {
        // Resolved from the location of this source file, so the working directory does not matter
        // as long as the path seen at build time is valid.
        Eng().GetAssets().SetRoot(std::filesystem::path(__FILE__).parent_path() / "assets");
        auto& registry = engine::ComponentRegistry::Instance();
        registry.Register<ProbeA>(ProbeA::TYPE_NAME);
        registry.Register<ProbeB>(ProbeB::TYPE_NAME);
        registry.Register<ProbeC>(ProbeC::TYPE_NAME);
        registry.Register<ProbeD>(ProbeD::TYPE_NAME);
        // Drops whatever an earlier test left in the static log.
        Hooks().clear();
    }

    WindowMgr& Mgr() { return WindowMgr::Instance(); }
    // Returns the log and leaves it empty, so each expectation sees only the hooks since the
    // previous call.
    std::vector<std::string> TakeHooks() { return std::exchange(Hooks(), {}); }
    // Position among the siblings of a layer; a higher index lies further to the front.
    static int Index(const BaseWindow* window) { return window->transform().GetSiblingIndex(); }
};

using Strings = std::vector<std::string>;

TEST_F(WindowMgrTest, InstanceCreatesTheWindowInactiveUnderItsLayer)
{
    // The first call creates the window, which runs InitCtrl and nothing else. The later call must
    // return the same object, and neither one puts it on the open list.
    ProbeB* window = ProbeB::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TakeHooks(), Strings{"ProbeB:InitCtrl"});
    EXPECT_FALSE(window->gameObject().ActiveSelf());
    EXPECT_EQ(window->gameObject().Name(), "Win_ProbeB");
    EXPECT_EQ(window->transform().Parent(), UIRootTwoD::Instance()->modalCanvas);
    EXPECT_NE(window->canvasGroup, nullptr);
    EXPECT_EQ(ProbeB::Instance(), window);
    EXPECT_TRUE(Mgr().OpenList().empty());
}

TEST_F(WindowMgrTest, AnimatedOpenAndCloseRunHooksInOrder)
{
    ProbeB* window = ProbeB::Instance();
    // Discards the InitCtrl noted during creation, leaving only what opening adds.
    TakeHooks();
    Mgr().OpenWindow<ProbeB>();
    EXPECT_EQ(TakeHooks(), (Strings{"ProbeB:OnPreOpen", "ProbeB:InitMsg"}));
    EXPECT_TRUE(window->hasOpen);
    EXPECT_TRUE(window->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(window->transform().LocalScale().x, 0.0f);

    Eng().GetTime().SetTimeScale(0.0f); // the animation runs on unscaled time
    // 0.25 s is short of the 0.3 s scale animation, and the further 0.1 s brings the total to 0.35
    // s, just past its end.
    RunSeconds(0.25f);
    EXPECT_TRUE(TakeHooks().empty());
    RunSeconds(0.1f);
    EXPECT_EQ(TakeHooks(), Strings{"ProbeB:OnOpen+mask"});
    EXPECT_FLOAT_EQ(window->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(window->tweener, engine::NO_TWEEN);

    Mgr().CloseWindow<ProbeB>();
    // Closing happens in two stages. These hooks and the hasOpen change come at once, while
    // OnClose, hiding the object and releasing the mask wait for the animation.
    EXPECT_EQ(TakeHooks(), (Strings{"ProbeB:ClearMsg", "ProbeB:OnPreClose"}));
    EXPECT_FALSE(window->hasOpen);
    EXPECT_TRUE(window->gameObject().ActiveSelf()) << "visible while the close animation runs";
    EXPECT_NE(window->mask, nullptr) << "the mask stays until the animation ends";
    RunSeconds(0.35f);
    EXPECT_EQ(TakeHooks(), Strings{"ProbeB:OnClose"});
    EXPECT_FALSE(window->gameObject().ActiveSelf());
    EXPECT_EQ(window->mask, nullptr);
    EXPECT_TRUE(Mgr().OpenList().empty());
}

TEST_F(WindowMgrTest, UnanimatedOpenRunsOnOpenBeforeTakingTheMaskAndClosesAtOnce)
{
    Mgr().OpenWindow<ProbeA>();
    // InitCtrl appears because the open itself creates the window. With no animation OnOpen
    // follows in the same call, and the mask is taken only after it.
    EXPECT_EQ(TakeHooks(), (Strings{"ProbeA:InitCtrl", "ProbeA:OnPreOpen", "ProbeA:InitMsg", "ProbeA:OnOpen"}));
    ProbeA* window = ProbeA::Instance();
    ASSERT_NE(window->mask, nullptr);
    engine::GameObject* maskGO = window->mask->ItemGO();
    EXPECT_EQ(maskGO->Name(), "Mask");
    EXPECT_EQ(maskGO->GetTransform().Parent(), window->transform().Parent());
    EXPECT_EQ(maskGO->GetTransform().GetSiblingIndex() + 1, Index(window)) << "directly behind the window";
    EXPECT_EQ(maskGO->Layer(), window->gameObject().Layer());

    Mgr().CloseWindow<ProbeA>();
    EXPECT_EQ(TakeHooks(), (Strings{"ProbeA:ClearMsg", "ProbeA:OnPreClose", "ProbeA:OnClose"}));
    EXPECT_FALSE(window->gameObject().ActiveSelf());
    EXPECT_FALSE(maskGO->ActiveSelf());
    // State None marks the mask as free; it stays in the pool for the next window.
    EXPECT_EQ(Mgr().MaskItemViews()[0]->State(), UIMaskState::None);
}

TEST_F(WindowMgrTest, OpeningAGroupWindowClosesTheOthersOfItsGroupOnly)
{
    Mgr().OpenWindow<ProbeC>();
    Mgr().OpenWindow<ProbeA>();
    TakeHooks();
    Mgr().OpenWindow<ProbeB>();
    // The new window is created first, then the old one of group 2 is fully closed, and only then
    // does the new one start opening. B's OnOpen is absent because its animation has not run yet.
    EXPECT_EQ(TakeHooks(), (Strings{"ProbeB:InitCtrl", "ProbeA:ClearMsg", "ProbeA:OnPreClose", "ProbeA:OnClose",
                                    "ProbeB:OnPreOpen", "ProbeB:InitMsg"}));
    EXPECT_FALSE(ProbeA::Instance()->hasOpen);
    EXPECT_EQ(Mgr().OpenList(), (Strings{"ProbeC", "ProbeB"}));

    // Group 0 closes nothing when opening.
    Mgr().CloseWindow<ProbeC>();
    // Outlasts C's 0.3 s fade, so the reopening starts from a window that is fully closed.
    RunSeconds(0.4f);
    Mgr().OpenWindow<ProbeC>();
    EXPECT_TRUE(ProbeB::Instance()->hasOpen);
}

TEST_F(WindowMgrTest, AModalIsOpenWhileAnyOpenWindowIsModal)
{
    EXPECT_FALSE(Mgr().ModalOpen());
    Mgr().OpenWindow<ProbeC>();
    EXPECT_FALSE(Mgr().ModalOpen()) << "C is a normal window";
    Mgr().OpenWindow<ProbeA>();
    EXPECT_TRUE(Mgr().ModalOpen());
    Mgr().OpenWindow<ProbeB>(); // closes A, its group's other window
    EXPECT_TRUE(Mgr().ModalOpen());
    Mgr().OpenWindow<ProbeB>();
    Mgr().CloseWindow<ProbeB>();
    EXPECT_FALSE(Mgr().ModalOpen()) << "opening an open window counts it once";
    // Closing a closed window must not lower the modal count again. If it slipped to -1 here,
    // opening A would bring it only to 0, and the check after C closes would find no modal open.
    Mgr().CloseWindow<ProbeB>();
    EXPECT_FALSE(Mgr().ModalOpen());
    Mgr().OpenWindow<ProbeA>();
    Mgr().CloseWindow<ProbeC>();
    EXPECT_TRUE(Mgr().ModalOpen());
    Mgr().Clear();
    EXPECT_FALSE(Mgr().ModalOpen());
}

TEST_F(WindowMgrTest, OpeningAnOpenWindowChangesNothing)
{
    Mgr().OpenWindow<ProbeC>();
    Mgr().OpenWindow<ProbeD>(); // another window in the same layer, above C
    const int index = Index(ProbeC::Instance());
    TakeHooks();
    Mgr().OpenWindow<ProbeC>();
    EXPECT_TRUE(TakeHooks().empty());
    EXPECT_EQ(Index(ProbeC::Instance()), index) << "not brought to front";
    EXPECT_LT(index, Index(ProbeD::Instance()));
    EXPECT_EQ(Mgr().OpenList(), (Strings{"ProbeC", "ProbeD"}));
}

TEST_F(WindowMgrTest, MasksArePooledAndTheFirstFreeOneIsReused)
{
    // The groups differ, so opening D leaves A open and both need a mask at the same time.
    Mgr().OpenWindow<ProbeA>(); // group 2
    Mgr().OpenWindow<ProbeD>(); // group 3
    MaskItemView* maskA = ProbeA::Instance()->mask;
    MaskItemView* maskD = ProbeD::Instance()->mask;
    ASSERT_NE(maskA, nullptr);
    ASSERT_NE(maskD, nullptr);
    EXPECT_NE(maskA, maskD);
    EXPECT_NE(maskA->ItemGO(), maskD->ItemGO());

    Mgr().CloseWindow<ProbeD>();
    Mgr().CloseWindow<ProbeA>();
    // Long enough for D's slide to end and give back its mask; A has no animation and released its
    // own at once.
    RunSeconds(0.3f);
    EXPECT_EQ(maskA->State(), UIMaskState::None);
    EXPECT_EQ(maskD->State(), UIMaskState::None);

    // D was closed first, yet it receives the mask A used, because the search follows pool order
    // and not the order of release. The mask also has to move to the layer of its new window.
    Mgr().OpenWindow<ProbeD>();
    EXPECT_EQ(ProbeD::Instance()->mask, maskA) << "first free mask in pool order";
    EXPECT_EQ(Mgr().MaskItemViews().size(), 2u);
    EXPECT_EQ(maskA->ItemGO()->GetTransform().Parent(), ProbeD::Instance()->transform().Parent());
}

TEST_F(WindowMgrTest, ReopeningDuringTheCloseAnimationKillsItAndDropsTheMask)
{
    Mgr().OpenWindow<ProbeB>();
    RunSeconds(0.4f);
    Mgr().CloseWindow<ProbeB>();
    // 0.1 s into the 0.3 s close animation, so the window is on its way out but still holds its
    // mask.
    RunSeconds(0.1f);
    ProbeB* window = ProbeB::Instance();
    MaskItemView* held = window->mask;
    ASSERT_NE(held, nullptr);
    TakeHooks();

    Mgr().OpenWindow<ProbeB>();
    RunSeconds(0.5f);
    // No OnClose appears, since the killed animation never reaches its end, and OnOpen lacks
    // "+mask" because the reopened window goes without one.
    EXPECT_EQ(TakeHooks(), (Strings{"ProbeB:OnPreOpen", "ProbeB:InitMsg", "ProbeB:OnOpen"}));
    EXPECT_TRUE(window->hasOpen);
    EXPECT_TRUE(window->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(window->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(window->mask, nullptr) << "the held mask is released, none is taken";
    EXPECT_EQ(held->State(), UIMaskState::None);
}

TEST_F(WindowMgrTest, CloseGroupWindowClosesEveryOpenWindowOfTheGroup)
{
    Mgr().OpenWindow<ProbeC>();
    Mgr().OpenWindow<ProbeA>();
    Mgr().OpenWindow<ProbeD>();
    // Moves D from group 3 into group 0 after it has opened. With two open members, the call must
    // carry on past the first window it closes.
    ProbeD::Instance()->windowInfo().group = 0;
    Mgr().CloseGroupWindow(0);
    EXPECT_FALSE(ProbeC::Instance()->hasOpen);
    EXPECT_FALSE(ProbeD::Instance()->hasOpen);
    EXPECT_TRUE(ProbeA::Instance()->hasOpen);
    EXPECT_EQ(Mgr().OpenList(), Strings{"ProbeA"});
}

TEST_F(WindowMgrTest, MissingAssetIsLoggedOnceAndRememberedAsMissing)
{
    Mgr().OpenWindow<Missing>();
    // The first attempt logs three errors: the failed load, the missing window resource and the
    // failed open.
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error),
              (Strings{"Failed UIPrb_Local from ui/Win_Missing", "无法获得窗口Missing资源！",
                       "open window fail window is null Missing"}));
    m_log.Clear();
    Mgr().OpenWindow<Missing>();
    Mgr().CloseWindow<Missing>();
    // The load errors do not return, as the manager remembers the failure. One of these lines
    // comes from the open and the other from the close, which logs the same text.
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error),
              (Strings{"open window fail window is null Missing", "open window fail window is null Missing"}));
    EXPECT_TRUE(Mgr().OpenList().empty());
}

TEST_F(WindowMgrTest, AssetWithoutWindowComponentIsTreatedAsMissing)
{
    EXPECT_EQ(Mgr().GetWindow("NoScript"), nullptr);
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), Strings{"预制上没有挂对应的脚本:NoScript"});
    m_log.Clear();
    // A second request repeats only the open failure, so this kind of miss is remembered too.
    Mgr().OpenWindow<NoScript>();
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), Strings{"open window fail window is null NoScript"});
}

TEST_F(WindowMgrTest, CustomOpenLogsAndOpensAtOncePositionCloseSlidesBack)
{
    Mgr().OpenWindow<ProbeD>();
    // The custom open type logs that it is not implemented and then opens the window without an
    // animation.
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), Strings{"未实现"});
    EXPECT_EQ(TakeHooks().back(), "ProbeD:OnOpen");
    ProbeD* window = ProbeD::Instance();
    EXPECT_FLOAT_EQ(window->transform().LocalPosition().y, 100.0f);

    Mgr().CloseWindow<ProbeD>();
    // The slide runs from y 100 to -500. At 0.1 s the window must be strictly between the two, and
    // after 0.25 s in total it must have arrived and been hidden.
    RunSeconds(0.1f);
    const float midway = window->transform().LocalPosition().y;
    EXPECT_LT(midway, 100.0f);
    EXPECT_GT(midway, -500.0f);
    RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(window->transform().LocalPosition().y, -500.0f);
    EXPECT_FALSE(window->gameObject().ActiveSelf());
}

TEST_F(WindowMgrTest, TapOutsideCatcherSitsBehindTheContentAndClosesTheWindow)
{
    Mgr().OpenWindow<ProbeC>();
    ProbeC* window = ProbeC::Instance();
    ASSERT_NE(window->emptyClose, nullptr);
    // As child 0 it lies behind the rest of the content, so a tap reaches it only where nothing in
    // front takes it.
    EXPECT_EQ(window->transform().GetChild(0), &window->emptyClose->GetTransform());
    EXPECT_EQ(window->emptyClose->Name(), "EmptyClose");
    auto* button = window->emptyClose->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Exactly one listener, so that one tap asks for one close.
    EXPECT_EQ(button->ListenerCount(), 1u);
    button->Click();
    // hasOpen drops at once, although the 0.3 s fade has not run yet.
    EXPECT_FALSE(window->hasOpen);
    EXPECT_TRUE(Mgr().OpenList().empty());
}

TEST_F(WindowMgrTest, ASecondInterfaceRootDestroysItself)
{
    UIRootTwoD* first = UIRootTwoD::Ensure();
    ASSERT_NE(first, nullptr);
    engine::GameObject* second = Eng().GetScene().CreateObject("Second");
    // Adding the component is enough to trigger the check: the newcomer finds a root already in
    // place, logs it and destroys its own object, leaving the first as the instance.
    second->AddComponent<UIRootTwoD>();
    EXPECT_TRUE(m_log.Contains(" UIRoot2D Already Awaked !!! "));
    EXPECT_TRUE(second->Destroyed());
    EXPECT_EQ(UIRootTwoD::Instance(), first);
}

} // namespace
