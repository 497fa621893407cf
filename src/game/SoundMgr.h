#pragma once
// The game's sounds, every one named here: which happening plays which sound, how loud,
// and at most how often a second; the music; and the ambience of what the camera shows
// (the furnace, the hammers of the built floors), each louder the nearer it is to the
// screen. Nothing else in the game calls the engine's sound.
//
// Heard: sales (FloorEarnCoin), an order's coins (PlayFX "Coin"), floors built
// (OnFloorUnlock), upgrades (OnFloorUpgrade past the build, OnEfficiencyUpgrade), weapons
// arriving (GetWeapon); each frame, a button click (the tap); and the models' signals: a
// level-up, a merge in the tray, a spend the coins cannot pay.
// Switches (the player's settings, each under its own key: 1 on, 0 off, absent: on), applied
// at once whenever they change: "SoundOn" (effects and ambience), "MusicOn"; "VibrationOn"
// is the touch feedback's.
//
// Life cycle: Init() once at start-up, after the managers whose messages it hears (registers
// its listeners, loads the sounds, starts the loops); Update() every frame from Launch;
// Clear() unregisters and stops the loops.

#include "core/Payload.h"
#include "core/SaveKeys.h"
#include "core/Signal.h"
#include "core/Singleton.h"
#include "model/PlayerSettings.h"
#include "engine/VectorMath.h"

#include <array>
#include <cstddef>

enum class GameSound : int {
    Tap,
    Coin,
    OrderCoins,
    Merge,
    LevelUp,
    FloorBuilt,
    Upgrade,
    WeaponArrive,
    CannotPay,
};

class SoundMgr : public Singleton<SoundMgr> {
public:
    static constexpr const char* SOUND_ON = SaveKeys::SOUND_ON;
    static constexpr const char* MUSIC_ON = SaveKeys::MUSIC_ON;
    static constexpr const char* VIBRATION_ON = SaveKeys::VIBRATION_ON;
    /// Loop channels of the engine's sound.
    static constexpr int MUSIC_SLOT = 0;
    static constexpr int FURNACE_SLOT = 1;
    static constexpr int HAMMER_SLOT = 2;

    void Init();
    /// Loads the sounds not loaded yet and starts the loops: from Init(), and again when the
    /// sound files arrive after start-up (the browser fetches them after its first frame).
    void LoadSounds();
    void Update();
    void Clear();

    /// Plays a sound of the table (when sound is on).
    void Play(GameSound sound);

    bool SoundOn() const { return m_soundOn; }
    bool MusicOn() const { return m_musicOn; }
    bool VibrationOn() const { return m_vibrationOn; }
    /// Store the switch under its key (the player's settings); it applies at once.
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);
    void SetVibrationOn(bool on);

    void FloorEarnCoin(const Payload& objs);
    void PlayFX(const Payload& objs);
    void OnFloorUnlock(const Payload& objs);
    void OnFloorUpgrade(const Payload& objs);
    void OnEfficiencyUpgrade(const Payload& objs);
    void GetWeapon(const Payload& objs);

private:
    friend class Singleton<SoundMgr>;
    SoundMgr() = default;

    void InitMsg();
    void ClearMsg();
    void ReadSwitches();
    /// Follows a switch the player's settings announce.
    void Apply(PlayerSwitch which, bool on);
    void ApplyMusic();
    /// The ambience loops at the volume of how near their sources are to the screen.
    void UpdateAmbience();
    /// 1 for a point on screen, falling to 0 half a screen beyond its edge.
    static float Nearness(const engine::Vec3& world);
    static float FurnaceNearness();
    static float HammerNearness();

    static constexpr size_t SOUND_COUNT = static_cast<size_t>(GameSound::CannotPay) + 1;
    std::array<int, SOUND_COUNT> m_sounds{};
    int m_music = -1;
    int m_furnace = -1;
    int m_hammer = -1;
    bool m_soundOn = true;
    bool m_musicOn = true;
    bool m_vibrationOn = true;
    bool m_started = false;
    Signal<int>::ConnectionId m_levelUp = 0;
    Signal<int>::ConnectionId m_merged = 0;
    Signal<double>::ConnectionId m_refused = 0;
    Signal<PlayerSwitch, bool>::ConnectionId m_switched = 0;
};
