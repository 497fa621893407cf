/*
 * Plays a whole game without real audio and checks which sounds and loops reach the recording back
 * end. SoundGame prepares the save, starts the session, swaps the back end in and runs past
 * start-up; after that a test sends messages, taps or moves the camera, advances frames and reads
 * Heard(). One-shot effects are read from the list of plays, while music and ambience are read
 * from their loop slots. The cases also cover the sound switches, their stored keys and the
 * thinning of repeated sale sounds at two frame times.
 */
#include "factory/CurrencyMgr.h"
#include "game/SoundMgr.h"
#include "model/Tray.h"

#include "app/GameSession.h"
#include "core/GameTypes.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Transform.h"
#include "engine/UIRect.h"
#include "ui/BattleWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<std::string, int>>;

/// A whole game on an in-memory save with the sword floor built and the tutorial done,
/// heard through the recording back end; frames of `dt`.
class SoundGame {
public:
    explicit SoundGame(const Keys& keys = {}, float dt = 1.0f / 60.0f) : m_dt(dt)
    {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store->Set("Floor_Sword", 1);
        store->Set("IsOnTeach", 0);
        // Applied after the defaults, so a test can override them, and before the session takes
        // the store, because the switches are read at start-up.
        for (const auto& [key, value] : keys) {
            store->Set(key, value);
        }
        m_session = std::make_unique<GameSession>(GameSession::Settings{FORGEYARD_TEST_ASSET_DIR, std::move(store), 1u, false});
        engine::Engine& eng = engine::Engine::Instance();
        auto backend = std::make_unique<engine::RecordingAudioBackend>(eng.GetTime());
        // Kept before ownership moves to the audio system; the pointer is valid only while that
        // back end stays installed.
        m_recording = backend.get();
        eng.GetAudio().SetBackend(std::move(backend));
        // Start-up, and the loading screen fading out from over the buttons.
        RunSeconds(0.5f);
        // Forgets the effects played during start-up, so each test hears only its own. The loops
        // already running can still be read with LoopAt().
        m_recording->Clear();
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            m_session->Tick(m_dt);
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.5 s at 1/60 s is 30 frames, even if the division
    // lands just below 30.
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds / m_dt + 0.5f)); }

    /// Presses and releases the pointer on a button of the main screen, frame by frame.
    void Tap(const char* path)
    {
        BattleWindow* main = BattleWindow::Instance();
        // A failed ASSERT here leaves only Tap(); the calling test goes on.
        ASSERT_NE(main, nullptr);
        engine::GameObject* button = main->gameObject().Find(path);
        ASSERT_NE(button, nullptr) << path;
        const engine::Vec2 at = button->GetComponent<engine::UIRect>()->ScreenCenter();
        engine::Engine::Instance().GetInput().PointerDownAt(at);
        // Press and release each get a frame of their own, so the game sees the pointer go down
        // before it comes up.
        Run(1);
        engine::Engine::Instance().GetInput().PointerUpAt(at);
        Run(1);
    }

    engine::RecordingAudioBackend& Heard() { return *m_recording; }
    float Dt() const { return m_dt; }

private:
    float m_dt;
    std::unique_ptr<GameSession> m_session;
    engine::RecordingAudioBackend* m_recording = nullptr;
};

// The sounds are the complete list expected, in order; an empty list means the action must be
// silent.
struct ActionCase {
    const char* name;
    std::function<void(SoundGame&)> action;
    std::vector<std::string> sounds;
};

void SendMsg(SendType type, Payload payload) { Send::SendMsg(type, std::move(payload)); }

// Floor 0 is built in the save and floor 1 isn't, so the same upgrade message gives "Upgrade" for
// one and "FloorBuilt" for the other. For PlayFX the effect's name decides: "Coin" is heard as
// "OrderCoins", "EXP" not at all. An experience of 500 reaches a level, 1 doesn't.
const ActionCase ACTIONS[] = {
    {"a weapon sold", [](SoundGame&) { SendMsg(SendType::FloorEarnCoin, {0, 12}); }, {"Coin"}},
    {"an order paid", [](SoundGame&) { SendMsg(SendType::PlayFX, {std::string("Coin"), engine::Vec3(0.0f)}); },
     {"OrderCoins"}},
    {"an experience burst", [](SoundGame&) { SendMsg(SendType::PlayFX, {std::string("EXP"), engine::Vec3(0.0f)}); },
     {}},
    {"a floor built", [](SoundGame&) { SendMsg(SendType::OnFloorUpgrade, {1}); }, {"FloorBuilt"}},
    {"a floor upgraded", [](SoundGame&) { SendMsg(SendType::OnFloorUpgrade, {0}); }, {"Upgrade"}},
    {"the mine upgraded", [](SoundGame&) { SendMsg(SendType::OnEfficiencyUpgrade, {BuildType::Mine}); }, {"Upgrade"}},
    {"a weapon arriving", [](SoundGame&) { SendMsg(SendType::GetWeapon, {FloorType::Sword, 0}); }, {"WeaponArrive"}},
    {"a level reached", [](SoundGame&) { SendMsg(SendType::AddEXP, {500.0f}); }, {"LevelUp"}},
    {"experience short of a level", [](SoundGame&) { SendMsg(SendType::AddEXP, {1.0f}); }, {}},
    {"a button tapped", [](SoundGame& game) { game.Tap("Root/btnUpgrade"); }, {"Tap"}},
    {"two weapons merged",
     [](SoundGame&) {
         Tray& tray = Tray::Instance();
         // LevelUp() works on what Add() returns, so the merge is heard without a second weapon
         // being placed.
         tray.LevelUp(tray.Add(FloorType::Ring, 0, 7));
     },
     {"Merge"}},
    {"a price the coins cannot pay", [](SoundGame&) { CurrencyMgr::Instance().TrySpend(1e12); }, {"CannotPay"}},
    {"a price paid", [](SoundGame&) { CurrencyMgr::Instance().TrySpend(0.0); }, {}},
};

} // namespace

class SoundMgrFrames : public ::testing::TestWithParam<float> {};

INSTANTIATE_TEST_SUITE_P(FrameTimes, SoundMgrFrames, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

TEST_P(SoundMgrFrames, EachActionPlaysItsSound)
{
    for (const ActionCase& c : ACTIONS) {
        // A new game for each action, so levels, coins and plays from the previous one don't carry
        // over.
        SoundGame game({}, GetParam());
        c.action(game);
        // The main screen takes up new experience in the next frame; the sound hears the
        // level in the one after.
        game.Run(3);
        EXPECT_EQ(game.Heard().PlayedNames(), c.sounds) << c.name;
    }
}

TEST(SoundMgr, MusicAndTheAmbienceOfTheBuiltFloorLoop)
{
    SoundGame game;
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::MUSIC_SLOT).sound, "Music");
    EXPECT_GT(game.Heard().LoopAt(SoundMgr::MUSIC_SLOT).volume, 0.0f);
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).sound, "Hammer") << "the built sword floor is on screen";
    EXPECT_GT(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).volume, 0.0f);
}

TEST(SoundMgr, AmbienceFollowsWhatTheCameraShows)
{
    SoundGame game;
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Remembered so that the end of the test can require the same volume once the camera is back.
    const float near = game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).volume;
    ASSERT_GT(near, 0.0f);
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::FURNACE_SLOT).sound, "Furnace") << "the furnace is on screen at the start";
    // Looking far away from the factory: the hammers fall silent, and come back.
    engine::Transform& view = camera->gameObject().GetTransform();
    const engine::Vec3 home = view.Position();
    view.SetPosition(home + engine::Vec3(200.0f, 0.0f, 0.0f));
    // The ambience follows the camera only when a frame runs, so each move needs one before it is
    // checked.
    game.Run(1);
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).sound, "");
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::FURNACE_SLOT).sound, "");
    view.SetPosition(home);
    game.Run(1);
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).sound, "Hammer");
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).volume, near);
}

TEST(SoundMgr, SwitchesAreReadFromTheirKeysAtStart)
{
    struct Case {
        Keys keys;
        bool effects;
        bool music;
    };
    // The first case stores neither key and expects both switches on, so a new save starts with
    // sound.
    const Case cases[] = {
        {{}, true, true},
        {{{"SoundOn", 0}}, false, true},
        {{{"MusicOn", 0}}, true, false},
        {{{"SoundOn", 0}, {"MusicOn", 0}}, false, false},
        {{{"SoundOn", 1}, {"MusicOn", 1}}, true, true},
    };
    for (const Case& c : cases) {
        SoundGame game(c.keys);
        SendMsg(SendType::FloorEarnCoin, {0, 12});
        game.Run(1);
        const std::string label = "SoundOn " + std::to_string(c.effects) + ", MusicOn " + std::to_string(c.music);
        EXPECT_EQ(game.Heard().Plays().size(), c.effects ? 1u : 0u) << label;
        EXPECT_EQ(game.Heard().LoopAt(SoundMgr::MUSIC_SLOT).sound, c.music ? "Music" : "") << label;
        // The hammers follow SoundOn, not MusicOn: the ambience counts as an effect.
        EXPECT_EQ(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).sound, c.effects ? "Hammer" : "") << label;
    }
}

TEST(SoundMgr, SwitchesApplyAtOnceAndAreStoredUnderTheirKeys)
{
    SoundGame game;
    SoundMgr& sound = SoundMgr::Instance();
    sound.SetSoundOn(false);
    sound.SetMusicOn(false);
    sound.SetVibrationOn(false);
    // No frame has run since the switches changed, so the setters themselves must stop the loops.
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::MUSIC_SLOT).sound, "");
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).sound, "");
    // With effects on, this message plays "WeaponArrive", as the action table above shows.
    SendMsg(SendType::GetWeapon, {FloorType::Sword, 0});
    game.Run(1);
    EXPECT_TRUE(game.Heard().Plays().empty());
    for (const char* key : {"SoundOn", "MusicOn", "VibrationOn"}) {
        // The default of -1 tells a stored 0 from a switch that was never saved.
        EXPECT_EQ(LocalSave::GetInt(key, -1), 0) << key;
    }

    sound.SetSoundOn(true);
    sound.SetMusicOn(true);
    // Again no frame in between: switching on restarts the music and the hammers at once.
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::MUSIC_SLOT).sound, "Music");
    EXPECT_EQ(game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).sound, "Hammer");
    EXPECT_EQ(LocalSave::GetInt("SoundOn", -1), 1);
}

TEST_P(SoundMgrFrames, SalesFromEveryFloorAreThinnedAndVaried)
{
    SoundGame game({}, GetParam());
    // Five floors selling every frame for two seconds.
    const int frames = static_cast<int>(2.0f / game.Dt() + 0.5f);
    // At 1/60 s this is 120 frames and 600 sales, at 1/30 s 60 frames and 300 sales. Both must
    // give 8 coin sounds, so the limit has to follow time and not the number of frames or
    // messages.
    for (int frame = 0; frame < frames; ++frame) {
        for (int floor = 0; floor < 5; ++floor) {
            SendMsg(SendType::FloorEarnCoin, {floor, 12});
        }
        game.Run(1);
    }
    std::vector<engine::RecordingAudioBackend::Played> coins;
    std::set<float> pitches;
    for (const auto& played : game.Heard().Plays()) {
        // Other effects the running game may play are left out of the count.
        if (played.sound == "Coin") {
            coins.push_back(played);
            pitches.insert(played.pitch);
        }
    }
    EXPECT_EQ(coins.size(), 8u) << "four a second";
    // The set keeps each pitch once, so its size is the number of different pitches among the 8
    // plays.
    EXPECT_GE(pitches.size(), 3u);
}
