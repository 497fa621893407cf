/*
 * Brings the game up in one pass and then drives its managers each frame. Start shows the loading
 * state, reads the tables, initialises the managers and switches to the battle state, whose window
 * supplies the band in which the factory is framed. Update fits the safe area to that band again
 * before any manager runs.
 */
#include "game/Launch.h"

#include "camera/CameraMgr.h"
#include "core/CoDelegator.h"
#include "core/DebugKeys.h"
#include "game/GameComponents.h"
#include "game/GameStateMgr.h"
#include "game/SoundMgr.h"
#include "core/InstantiateMgr.h"
#include "core/Send.h"
#include "engine/AppSettings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "refdata/RefDataMgr.h"
#include "scene/BezierMgr.h"
#include "scene/FXMgr.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/HorseMgr.h"
#include "services/SDKBundle.h"
#include "ui/AwayMgr.h"
#include "ui/BattleWindow.h"

#include <locale>
#include <optional>

void Launch::Awake()
{
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(" VexoFrameWork Version:0.1.7");
    GameComponents::RegisterAll();
    // Number texts are locale-free throughout; the classic locale keeps streams the same.
    std::locale::global(std::locale::classic());
    engine::AppSettings::SetScreenSleepAllowed(false);
    engine::AppSettings::SetVSync(false);
    // The object may already carry a runner, and a second one must not be added.
    if (gameObject().GetComponent<CoDelegator>() == nullptr) {
        gameObject().AddComponent<CoDelegator>();
    }
    Adopt(this);
}

void Launch::Start() { InitClient(); }

void Launch::InitClient()
{
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // The tables come before InitLogic because the factory model is built from their rows.
    RefDataMgr::Instance().InitBasic();
    InitLogic();
}

void Launch::InitLogic()
{
    CameraMgr::Instance().Init();
    InstantiateMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    // The model precedes its view, and both precede the sound manager, whose upgrade listener
    // reads the level already raised.
    FactoryMgr::Instance().Init();
    FactoryViewMgr::Instance().Init();
    HorseMgr::Instance().Init();
    FXMgr::Instance().Init();
    SoundMgr::Instance().Init();
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    // Framing needs the main screen's band, so it must follow the switch to Battle; before that
    // FrameFactory would return without moving the camera.
    FrameFactory();
    AwayMgr::Instance().Init();
    SDKBundle::OnGameStarted();
}

namespace {

std::optional<engine::Vec2> FactoryBand()
{
    const BattleWindow* main = BattleWindow::Instance();
    return main != nullptr ? main->FactoryBand() : std::nullopt;
}

} // namespace

void Launch::FrameFactory()
{
    const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
    const std::optional<engine::Vec2> band = FactoryBand();
    // Without a view or a band there is nothing to fit, and the camera keeps its current framing.
    if (view == nullptr || !band) {
        return;
    }
    FitSafeArea();
    CameraMgr::Instance().Frame(view->FloorOutline(), band->x, band->y);
    CameraMgr::Instance().SetFactoryOutline(view->SiteOutline());
}

void Launch::FitSafeArea()
{
    engine::Screen& screen = engine::Engine::Instance().GetScreen();
    const std::optional<engine::Vec2> band = FactoryBand();
    if (!band) {
        // An empty value drops the band set earlier, so the safe area does not outlive the main
        // screen.
        screen.SetSafeArea(std::nullopt);
        return;
    }
    const float margin = CameraMgr::FRAME_MARGIN;
    // For a 1080-wide screen, a band from 200 to 1700 and a margin of 20, the area starts at (20,
    // 220) and measures 1040 by 1460. The max below stops a band narrower than two margins from
    // giving a negative size.
    const engine::Vec2 size(static_cast<float>(screen.Width()) - 2.0f * margin, band->y - band->x - 2.0f * margin);
    screen.SetSafeArea(engine::Rect{engine::Vec2(margin, band->x + margin), glm::max(size, engine::Vec2(0.0f))});
}

void Launch::Update()
{
    FitSafeArea();
    CameraMgr::Instance().OnUpdate();
    FactoryMgr::Instance().OnUpdate();
    FactoryViewMgr::Instance().Update();
    BezierMgr::Instance().Update();
    HorseMgr::Instance().Update();
    SoundMgr::Instance().Update();
    AwayMgr::Instance().OnUpdate(engine::Engine::Instance().GetTime().DeltaTime());
    if (DebugKeys::Enabled() && engine::Engine::Instance().GetInput().KeyDown("A")) {
        Send::SendMsg(SendType::AddEXP, {500.0f});
    }
    if (DebugKeys::Enabled() && engine::Engine::Instance().GetInput().KeyDown("W")) {
        SendDebugWeapon();
    }
}

void Launch::SendDebugWeapon()
{
    // The first built floor's type; the first floor's while none is built yet.
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactoryInfo();
    // The empty check must precede begin(), which is dereferenced for the fallback type.
    if (factory == nullptr || factory->FloorDic().Empty()) {
        return;
    }
    FloorType type = factory->FloorDic().begin()->second->floorType();
    // The first floor with a level above 0, in the dictionary's order, replaces the fallback.
    for (const auto& [id, floor] : factory->FloorDic()) {
        if (floor->level() > 0) {
            type = floor->floorType();
            break;
        }
    }
    Send::SendMsg(SendType::GetWeapon, {type, 0});
}
