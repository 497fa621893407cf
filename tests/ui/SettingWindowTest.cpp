/*
 * Plays the whole game with its sound recorded and works the settings window by taps, as a player
 * would. Each switch is followed along its full path: the tap, the int stored under its key, the
 * effect on the game and the look of the switch. A table holds the switches with their keys and a
 * test of their effect, so one loop covers them all. Opening and closing are animated, which is
 * why the helpers and tests run half a second after each.
 */
#include "ui/SettingWindow.h"

#include "app/EscapeKey.h"
#include "core/ToolMgr.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PreferenceStore.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "game/SoundMgr.h"
#include "support/HeardGame.h"
#include "ui/BattleWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace {

/// The whole game heard (HeardGame), with the settings window at hand.
class SettingsGame : public HeardGame {
public:
    // Takes the frame time first and the stored keys second, the reverse of HeardGame, so that a
    // test can leave out the keys and start with no switch stored.
    explicit SettingsGame(float dt, const Keys& keys = {}) : HeardGame(keys, dt) {}

    /// Taps the main screen's gear and lets the window's opening end.
    SettingWindow& OpenSettings()
    {
        Tap(BattleWindow::Instance()->gameObject().Find("Root/btnSetting"));
        RunSeconds(0.5f);
        return *SettingWindow::Instance();
    }
    static engine::GameObject* Row(const std::string& row)
    {
        // The switch object is both what gets tapped and the track whose colour is compared; its
        // word and knob are its children.
        return SettingWindow::Instance()->gameObject().Find("Root/background/" + row + "/btnSwitch");
    }
    void TapSwitch(const std::string& row) { Tap(Row(row)); }
    /// What the switch of `row` shows: its word, and whether its track is the on colour
    /// with the knob on the right.
    static std::string Shown(const std::string& row)
    {
        // Word, colour and knob are read separately and joined, for example "ON green right", so a
        // switch that updates only one of them fails the comparison.
        const engine::GameObject* track = Row(row);
        const std::string word = track->Find("txtState")->GetComponent<engine::Text>()->GetText();
        const bool green = track->GetComponent<engine::Image>()->GetColor() ==
                           ToolMgr::Instance().HexToColor(SettingSwitch::ON_COLOR);
        const bool right = track->Find("imgKnob")->GetComponent<engine::UIRect>()->AnchoredPosition().x > 0.0f;
        return word + (green ? " green" : " grey") + (right ? " right" : " left");
    }
    static int Stored(const char* key)
    {
        // Gives -1 both for a missing key and for a value that is not an int. As the switches
        // store 0 or 1, -1 means that a switch was never written.
        const auto value = engine::Engine::Instance().Preferences().Get(key);
        const int* number = value ? std::get_if<int>(&*value) : nullptr;
        return number != nullptr ? *number : -1;
    }
};

struct SwitchCase {
    const char* row;
    // Has to return true when the game matches `on`, for either value, so the same function checks
    // the switch on and off.
    const char* key;
    /// Whether the game follows the switch being `on`.
    std::function<bool(SettingsGame&, bool on)> applied;
};

// Sound and music are judged by the loop in their slot of the recorded audio, not only by a flag.
// A new switch needs a row here to be covered by the loops below.
const SwitchCase SWITCHES[] = {
    {"Sound", "SoundOn",
     [](SettingsGame& game, bool on) {
         return (game.Heard().LoopAt(SoundMgr::HAMMER_SLOT).sound == "Hammer") == on && SoundMgr::Instance().SoundOn() == on;
     }},
    {"Music", "MusicOn",
     [](SettingsGame& game, bool on) { return (game.Heard().LoopAt(SoundMgr::MUSIC_SLOT).sound == "Music") == on; }},
    {"Vibration", "VibrationOn", [](SettingsGame&, bool on) { return SoundMgr::Instance().VibrationOn() == on; }},
    // The window front end reads the stored int each time the game goes idle: 0 off, else on.
    {"BatterySaver", "BatterySaver", [](SettingsGame&, bool on) { return (SettingsGame::Stored("BatterySaver") != 0) == on; }},
};

// The parameter is the frame time in seconds; the tests run at 60 and at 30 frames per second.
class SettingWindowFrames : public ::testing::TestWithParam<float> {};

INSTANTIATE_TEST_SUITE_P(FrameTimes, SettingWindowFrames, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace

TEST_P(SettingWindowFrames, TheGearOpensTheWindowAndEveryCloseGivesTheMainScreenBack)
{
    SettingsGame game(GetParam());
    const WindowMgr& windows = WindowMgr::Instance();
    struct Close {
        const char* name;
        std::function<void(SettingsGame&)> close;
    };
    // Three ways to close the same window. The point (8, 8) lies outside the window's background.
    const Close closes[] = {
        {"the close button", [](SettingsGame& g) { g.Tap(SettingWindow::Instance()->gameObject().Find("Root/background/btnClose")); }},
        {"a tap outside", [](SettingsGame& g) { g.TapAt(engine::Vec2(8.0f, 8.0f)); }},
        {"Escape", [](SettingsGame&) { EscapeKey::CloseTopWindow(); }},
    };
    // One game serves all three closes, so each pass also proves that the window can be opened
    // again after the previous one.
    for (const Close& c : closes) {
        SettingWindow& window = game.OpenSettings();
        EXPECT_TRUE(window.hasOpen) << c.name;
        EXPECT_TRUE(window.gameObject().ActiveSelf()) << c.name;
        EXPECT_FALSE(windows.MainScreenInput()) << "the window takes the main screen's input";
        EXPECT_EQ(windows.OpenList().back(), "SettingWindow");

        c.close(game);
        // The main screen gets its input back as soon as the close begins, while hasOpen and the
        // active flag change only when the animation has ended.
        EXPECT_TRUE(windows.MainScreenInput()) << c.name;
        game.RunSeconds(0.5f);
        EXPECT_FALSE(window.hasOpen) << c.name;
        EXPECT_FALSE(window.gameObject().ActiveSelf()) << c.name << ": the close animation has ended";
        EXPECT_TRUE(BattleWindow::Instance()->IsOnBattle()) << c.name;
    }
}

TEST_P(SettingWindowFrames, EachSwitchIsStoredUnderItsKeyAndAppliedAtOnce)
{
    for (const SwitchCase& c : SWITCHES) {
        // A new game for each switch, so that no key is stored at the start and the check of the
        // other keys below means something.
        SettingsGame game(GetParam());
        game.OpenSettings();
        // With no key stored, the switch counts as on.
        ASSERT_TRUE(c.applied(game, true)) << c.row << " starts on";
        EXPECT_EQ(SettingsGame::Shown(c.row), "ON green right") << c.row;

        game.TapSwitch(c.row);
        EXPECT_EQ(SettingsGame::Stored(c.key), 0) << c.row;
        EXPECT_TRUE(c.applied(game, false)) << c.row;
        EXPECT_EQ(SettingsGame::Shown(c.row), "OFF grey left") << c.row;
        for (const SwitchCase& other : SWITCHES) {
            // Compares pointers, not text. That is enough here, since both sides come from the
            // same table and each row has its own key.
            if (other.key != c.key) {
                EXPECT_EQ(SettingsGame::Stored(other.key), -1) << c.row << " leaves " << other.key << " alone";
            }
        }

        game.TapSwitch(c.row);
        // Switching back on stores 1 and doesn't remove the key, so the choice stays explicit in
        // the save.
        EXPECT_EQ(SettingsGame::Stored(c.key), 1) << c.row;
        EXPECT_TRUE(c.applied(game, true)) << c.row;
        EXPECT_EQ(SettingsGame::Shown(c.row), "ON green right") << c.row;
        EXPECT_TRUE(SettingWindow::Instance()->hasOpen) << "a switch does not close the window";
    }
}

TEST_P(SettingWindowFrames, TheWindowShowsTheStoredSwitches)
{
    // Two switches are stored as off and two have no key, so the window has to show stored values
    // and defaults side by side.
    SettingsGame game(GetParam(), {{"SoundOn", 0}, {"BatterySaver", 0}});
    game.OpenSettings();
    EXPECT_EQ(SettingsGame::Shown("Sound"), "OFF grey left");
    EXPECT_EQ(SettingsGame::Shown("Music"), "ON green right");
    EXPECT_EQ(SettingsGame::Shown("Vibration"), "ON green right");
    EXPECT_EQ(SettingsGame::Shown("BatterySaver"), "OFF grey left");

    // The first tap on a switch that was loaded as off must turn it on: it flips the stored state,
    // not an assumed starting one.
    game.TapSwitch("BatterySaver");
    EXPECT_EQ(SettingsGame::Stored("BatterySaver"), 1);
    EXPECT_EQ(SettingsGame::Shown("BatterySaver"), "ON green right");
}
