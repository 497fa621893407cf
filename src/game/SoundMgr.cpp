/*
 * Turns game events into sounds. Init reads the player's switches, connects to the message bus and
 * to four signals, then loads the assets; from then on events play one-shot sounds, while Update
 * handles button taps and sets the furnace and hammer loops by how near they are to the screen.
 * Cached switch flags gate the sounds, and PlayerSettings stays their source. Music and each
 * ambience have a loop slot of their own, so one can stop without touching the others.
 */
#include "game/SoundMgr.h"

#include "core/Send.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Transform.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryInfo.h"
#include "factory/FactoryMgr.h"
#include "factory/FloorInfo.h"
#include "model/PlayerProgress.h"
#include "model/PlayerSettings.h"
#include "model/Tray.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/FloorView.h"
#include "scene/MeltingInfo.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace {

// The rate limit is handed over once at loading, the volume at each play.
struct SoundEntry {
    GameSound sound;
    const char* asset;
    float volume;
    int perSecond;
};

/// Every sound played once: asset under audio/, volume, and how often a second at most.
constexpr SoundEntry SOUNDS[] = {
    {GameSound::Tap, "Tap", 0.5f, 8},
    {GameSound::Coin, "Coin", 0.45f, 4},
    {GameSound::OrderCoins, "OrderCoins", 0.8f, 2},
    {GameSound::Merge, "Merge", 0.8f, 4},
    {GameSound::LevelUp, "LevelUp", 0.9f, 1},
    {GameSound::FloorBuilt, "FloorBuilt", 0.9f, 1},
    {GameSound::Upgrade, "Upgrade", 0.8f, 4},
    {GameSound::WeaponArrive, "WeaponArrive", 0.6f, 4},
    {GameSound::CannotPay, "CannotPay", 0.8f, 1},
};

constexpr const char* MUSIC = "Music";
constexpr const char* FURNACE = "Furnace";
constexpr const char* HAMMER = "Hammer";
constexpr float MUSIC_VOLUME = 0.5f;
constexpr float AMBIENCE_VOLUME = 0.6f;
/// How far beyond the screen's edge (in screens) an ambience source is still heard.
constexpr float HEARD_BEYOND_SCREEN = 0.5f;

// EntryOf uses the enum value as an index, so a row out of place would play with another sound's
// volume. The assertion below turns that into a build error.
constexpr bool InEnumOrder()
{
    for (size_t i = 0; i < std::size(SOUNDS); ++i) {
        if (static_cast<size_t>(SOUNDS[i].sound) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InEnumOrder(), "SOUNDS lists every GameSound in the enumeration's order");

const SoundEntry& EntryOf(GameSound sound) { return SOUNDS[static_cast<size_t>(sound)]; }

// Distance past the nearer edge as a fraction of the size: for a size of 1000, position 1250 gives
// 0.25, -100 gives 0.1 and 400 gives 0.
float Outside(float position, float size) { return std::max({0.0f, -position, position - size}) / size; }

} // namespace

void SoundMgr::Init()
{
    // Reading comes first because the changed signal reports only later changes, not the present
    // state.
    ReadSwitches();
    InitMsg();
    // Must be set before LoadSounds, whose calls to ApplyMusic and UpdateAmbience do nothing until
    // the manager has started.
    m_started = true;
    LoadSounds();
}

void SoundMgr::LoadSounds()
{
    engine::Audio& audio = engine::Engine::Instance().GetAudio();
    for (const SoundEntry& entry : SOUNDS) {
        // Stored under the enum value, the same index Play uses.
        m_sounds[static_cast<size_t>(entry.sound)] = audio.Load(entry.asset, entry.perSecond);
    }
    m_music = audio.Load(MUSIC);
    m_furnace = audio.Load(FURNACE);
    m_hammer = audio.Load(HAMMER);
    ApplyMusic();
    UpdateAmbience();
}

void SoundMgr::Clear()
{
    // Listeners go first, and the flag falls last; after that Update, ApplyMusic and
    // UpdateAmbience return early, so no loop starts again.
    ClearMsg();
    engine::Audio& audio = engine::Engine::Instance().GetAudio();
    for (int slot : {MUSIC_SLOT, FURNACE_SLOT, HAMMER_SLOT}) {
        audio.StopLoop(slot);
    }
    m_started = false;
}

namespace {

/// The bus messages the sound manager plays sounds for.
using Listener = void (SoundMgr::*)(const Payload&);
// InitMsg and ClearMsg both walk this table, so a message added here is registered and also
// removed.
constexpr std::pair<SendType, Listener> MESSAGES[] = {
    {SendType::FloorEarnCoin, &SoundMgr::FloorEarnCoin},
    {SendType::PlayFX, &SoundMgr::PlayFX},
    {SendType::OnFloorUnlock, &SoundMgr::OnFloorUnlock},
    {SendType::OnFloorUpgrade, &SoundMgr::OnFloorUpgrade},
    {SendType::OnEfficiencyUpgrade, &SoundMgr::OnEfficiencyUpgrade},
    {SendType::GetWeapon, &SoundMgr::GetWeapon},
};

} // namespace

void SoundMgr::InitMsg()
{
    for (const auto& [type, listener] : MESSAGES) {
        Send::RegisterMsg(type, BroadcastCallBack::Bind(this, listener));
    }
    // The lambdas capture this, so the connections must be cut before the manager goes away; the
    // kept values are what ClearMsg disconnects with.
    m_levelUp = PlayerProgress::Instance().levelUp.Connect([this](int) { Play(GameSound::LevelUp); });
    m_merged = Tray::Instance().merged.Connect([this](int) { Play(GameSound::Merge); });
    m_refused = CurrencyMgr::Instance().spendRefused.Connect([this](double) { Play(GameSound::CannotPay); });
    m_switched = PlayerSettings::Instance().changed.Connect([this](PlayerSwitch which, bool on) { Apply(which, on); });
}

void SoundMgr::ClearMsg()
{
    for (const auto& [type, listener] : MESSAGES) {
        // Binds the same object and method as InitMsg did, so that the bus can find the listener
        // to remove.
        Send::UnregisterMsg(type, BroadcastCallBack::Bind(this, listener));
    }
    PlayerProgress::Instance().levelUp.Disconnect(m_levelUp);
    Tray::Instance().merged.Disconnect(m_merged);
    CurrencyMgr::Instance().spendRefused.Disconnect(m_refused);
    PlayerSettings::Instance().changed.Disconnect(m_switched);
}

void SoundMgr::Update()
{
    if (!m_started) {
        return;
    }
    // Taps are polled here, so buttons need no sound code of their own.
    if (engine::Engine::Instance().GetInput().ButtonClicked()) {
        Play(GameSound::Tap);
    }
    UpdateAmbience();
}

void SoundMgr::Play(GameSound sound)
{
    // Only one-shot sounds pass here; the loops check their switches in ApplyMusic and
    // UpdateAmbience.
    if (m_soundOn) {
        engine::Engine::Instance().GetAudio().Play(m_sounds[static_cast<size_t>(sound)], EntryOf(sound).volume);
    }
}

void SoundMgr::ReadSwitches()
{
    const PlayerSettings& settings = PlayerSettings::Instance();
    m_soundOn = settings.IsOn(PlayerSwitch::Sound);
    m_musicOn = settings.IsOn(PlayerSwitch::Music);
    m_vibrationOn = settings.IsOn(PlayerSwitch::Vibration);
}

// The setters write only to PlayerSettings. The cached flag follows through the changed signal and
// Apply, so a change made elsewhere takes the same path.
void SoundMgr::SetSoundOn(bool on) { PlayerSettings::Instance().Set(PlayerSwitch::Sound, on); }

void SoundMgr::SetMusicOn(bool on) { PlayerSettings::Instance().Set(PlayerSwitch::Music, on); }

void SoundMgr::SetVibrationOn(bool on) { PlayerSettings::Instance().Set(PlayerSwitch::Vibration, on); }

void SoundMgr::Apply(PlayerSwitch which, bool on)
{
    switch (which) {
    case PlayerSwitch::Sound:
        m_soundOn = on;
        // Stops or restarts the ambience at once instead of at the next frame.
        UpdateAmbience();
        return;
    case PlayerSwitch::Music:
        m_musicOn = on;
        ApplyMusic();
        return;
    case PlayerSwitch::Vibration:
        m_vibrationOn = on;
        return;
    // Nothing here depends on this switch.
    case PlayerSwitch::BatterySaver:
        return;
    }
}

void SoundMgr::ApplyMusic()
{
    // Before Init the music has not been loaded, and after Clear its loop must stay off.
    if (!m_started) {
        return;
    }
    engine::Audio& audio = engine::Engine::Instance().GetAudio();
    if (m_musicOn) {
        audio.SetLoop(MUSIC_SLOT, m_music, MUSIC_VOLUME);
    } else {
        audio.StopLoop(MUSIC_SLOT);
    }
}

void SoundMgr::UpdateAmbience()
{
    if (!m_started) {
        return;
    }
    engine::Audio& audio = engine::Engine::Instance().GetAudio();
    // The volume follows the nearness, and a nearness of 0 stops the loop instead of running it
    // silently.
    const auto loop = [&audio](int slot, int sound, float nearness) {
        if (nearness > 0.0f) {
            audio.SetLoop(slot, sound, AMBIENCE_VOLUME * nearness);
        } else {
            audio.StopLoop(slot);
        }
    };
    // Where nothing is heard (no sound device, or sound switched off) the loops stay off,
    // and the camera's distance to each floor is not worth working out every frame.
    const bool heard = m_soundOn && audio.Backend().Audible();
    loop(FURNACE_SLOT, m_furnace, heard ? FurnaceNearness() : 0.0f);
    loop(HAMMER_SLOT, m_hammer, heard ? HammerNearness() : 0.0f);
}

float SoundMgr::Nearness(const engine::Vec3& world)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return 0.0f;
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera can still project to x and y inside the screen, so depth is tested
    // first.
    if (screen.z <= 0.0f) {
        return 0.0f;
    }
    const engine::Vec2 size = engine::Engine::Instance().GetScreen().Size();
    const float outside = Outside(screen.x, size.x) + Outside(screen.y, size.y);
    // A point a quarter of a screen past one edge gives 1 - 0.25 / 0.5 = 0.5, so its loop plays at
    // 0.6 * 0.5 = 0.3. The axes add up: a quarter past the side and a quarter past the top is
    // already silent.
    return std::clamp(1.0f - outside / HEARD_BEYOND_SCREEN, 0.0f, 1.0f);
}

float SoundMgr::FurnaceNearness()
{
    const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
    MeltingInfo* furnace = view != nullptr ? view->meltingInfo() : nullptr;
    // A missing view or furnace counts as out of hearing, which stops the loop.
    return furnace != nullptr ? Nearness(furnace->GetEndPos()) : 0.0f;
}

float SoundMgr::HammerNearness()
{
    const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactoryInfo();
    if (view == nullptr || factory == nullptr) {
        return 0.0f;
    }
    // All floors share one hammer loop, so the nearest built floor sets the volume; a sum would
    // grow louder with each floor built.
    float nearest = 0.0f;
    for (const auto& [id, floor] : factory->FloorDic()) {
        const FloorView* floorView = floor->level() > 0 ? view->GetFloorViewWithFloorID(id) : nullptr;
        if (floorView != nullptr && floorView->Trans() != nullptr) {
            nearest = std::max(nearest, Nearness(floorView->Trans()->Position()));
        }
    }
    return nearest;
}

void SoundMgr::FloorEarnCoin(const Payload&) { Play(GameSound::Coin); }

void SoundMgr::PlayFX(const Payload& objs)
{
    const std::optional<std::string> name = PayloadReader::Read<std::string>(objs, 0, "SoundMgr.PlayFX");
    // The bus's "Coin" effect plays OrderCoins, while GameSound::Coin belongs to floor sales.
    // Other effects, or a payload without a name, stay silent.
    if (name && *name == "Coin") {
        Play(GameSound::OrderCoins);
    }
}

void SoundMgr::OnFloorUnlock(const Payload&) { Play(GameSound::FloorBuilt); }

void SoundMgr::OnFloorUpgrade(const Payload& objs)
{
    // Building a floor is its step to level 1; OnFloorUnlock has answered it already.
    const std::optional<int> id = PayloadReader::Read<int>(objs, 0, "SoundMgr.OnFloorUpgrade");
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactoryInfo();
    const FloorInfo* floor = id && factory != nullptr ? factory->GetFloorInfoFromID(*id) : nullptr;
    // Relies on the factory model having handled the message first: a step from 1 to 2 then reads
    // 2 and plays, while a step from 0 to 1 reads 1 and stays quiet. Run earlier, it would miss
    // the step to 2.
    if (floor != nullptr && floor->level() > 1) {
        Play(GameSound::Upgrade);
    }
}

void SoundMgr::OnEfficiencyUpgrade(const Payload&) { Play(GameSound::Upgrade); }

void SoundMgr::GetWeapon(const Payload&) { Play(GameSound::WeaponArrive); }

