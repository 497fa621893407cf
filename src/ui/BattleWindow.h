#pragma once
// The main screen over the factory: level badge with experience bar, coin counter,
// upgrade button and the order panel (slot row and weapon tray) that rises and falls.
//
// Life cycle: InitCtrl once at creation (controls, the panel's lowered height);
// InitMsg/ClearMsg on every open/close; OnOpen sends OnGameStart, then loads level and
// experience (levelling up from stored experience) and shows the coins. Update moves the
// panel towards its raised or lowered height. Experience gains run as routines on the
// shared runner, one per AddEXP message, side by side.
//
// The order panel is anchored to the bottom edge of the screen, so both heights are
// anchored positions (units above that edge): lowered, where the layout puts it; raised,
// high enough that its lower edge meets the bottom edge, on a screen of any shape.

#include "core/Payload.h"
#include "engine/Button.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"
#include "ui/BaseWindowWrapper.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
class UIRect;
} // namespace engine

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
public:
    static constexpr const char* TYPE_NAME = "BattleWindow";
    static constexpr const char* LEVEL = "Level";
    static constexpr const char* EXP = "EXP";
    static constexpr int BASE_EXP = 50;
    static constexpr int PER_ADD_EXP = 30;
    /// Highest player level: far beyond play; its span is still a whole number a float holds.
    static constexpr int MAX_LEVEL = 100000;
    /// Largest stored experience taken as it stands (2^24): a span still subtracts exactly from it.
    static constexpr float MAX_STORED_EXP = 16777216.0f;

    /// Size of the experience bar at `level`: 30 * level + 49.
    static float ExpSpan(int level);

    int Level() const { return m_level; }
    /// Stores the level and writes "Level".
    void SetLevel(int level);
    float exp() const { return m_exp; }
    /// Stores the experience and writes "EXP".
    void SetExp(float value);

    /// Level-ups from the stored experience, then badge and bar.
    void InitLevel();
    /// While exp is strictly above the span: carry the surplus into the next level (up to MAX_LEVEL).
    void EXPCheck();

    void AddEXP(const Payload& objs);
    void CoinChange(const Payload& objs);
    /// The coin counter's text: the whole coins, or past ten digits the count shortened
    /// with the units table's suffixes ("98765432K"); `keepFraction` shows a fraction.
    static std::string CoinText(double coins, bool keepFraction);
    void OnOtherWindowClose(const Payload& objs);
    void OnUPClick();
    /// Hands the input to the upgrade window and opens it; hides the upgrade finger.
    void OnUpgradeClick();

    void Update() override;

    engine::RoutineHandle coGetEXPDelay = engine::NO_ROUTINE;
    /// True while the main screen has the player's input (no other window over it).
    bool isOnBattle = true;
    bool isUP = false;
    /// Raised and lowered anchored heights of the order panel (only y is used).
    engine::Vec3 upOffset{0.0f};
    engine::Vec3 downOffset{0.0f};
    float moveSpeed = 4000.0f;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;

private:
    static constexpr float EXP_STEP_DELAY = 0.02f;

    engine::Routine CoGetEXP(float remaining);
    void LevelUp();
    /// Level and experience from the save: a level outside 1 to MAX_LEVEL is clamped, and a
    /// non-finite, negative or larger than MAX_STORED_EXP experience reads as 0, each with a
    /// warning and left in the save until it next changes.
    void LoadLevelAndExp();
    /// Badge text and bar fill from Level and exp.
    void FreshLevelView();
    void MoveOrderPanel();
    /// "inter" in the log, then an interstitial when the scene has an ads manager.
    void LogInter();

    int m_level = 1;
    float m_exp = 0.0f;

    engine::Image* imgEXP = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtMoney = nullptr;
    engine::Button* btnUP = nullptr;
    engine::Transform* imgUP = nullptr;
    engine::UIRect* orderRect = nullptr;
    engine::GameObject* imgOrderBG = nullptr;
    engine::GameObject* synthesis = nullptr;
    engine::GameObject* imgUpFinger = nullptr;
    engine::ListenerId m_upListener = 0;
    engine::Button* btnUpgrade = nullptr;
    engine::GameObject* upgradeFinger = nullptr;
    engine::ListenerId m_upgradeListener = 0;
};
