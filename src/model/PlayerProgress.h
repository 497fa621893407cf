#pragma once
// The player's level and experience, and the level-up rule: the one owner of "Level" and
// "EXP". Every change is written at once.
//
// Load (when the main screen opens) reads both keys, clamping what no play can reach;
// EXPCheck then carries stored surplus experience into levels. An experience gain
// arrives in steps (Gain), each filling the bar at most, so the bar can be shown filling.

#include "core/SaveKeys.h"
#include "core/Signal.h"
#include "core/Singleton.h"

class PlayerProgress : public Singleton<PlayerProgress> {
public:
    static constexpr const char* LEVEL = SaveKeys::LEVEL;
    static constexpr const char* EXP = SaveKeys::EXP;
    static constexpr int BASE_EXP = 50;
    static constexpr int PER_ADD_EXP = 30;
    /// Highest player level: far beyond play; its span is still a whole number a float holds.
    static constexpr int MAX_LEVEL = 100000;
    /// Largest stored experience taken as it stands (2^24): a span still subtracts exactly from it.
    static constexpr float MAX_STORED_EXP = 16777216.0f;

    /// Size of the experience bar at `level`: 30 * level + 49.
    static float ExpSpan(int level);

    int Level() const { return m_level; }
    float Exp() const { return m_exp; }
    /// Stores the level and writes "Level".
    void SetLevel(int level);
    /// Stores the experience and writes "EXP".
    void SetExp(float value);

    /// Level and experience from the save: a level outside 1 to MAX_LEVEL is clamped, and a
    /// non-finite, negative or larger than MAX_STORED_EXP experience reads as 0, each with a
    /// warning and left in the save until it next changes.
    void Load();
    /// While the experience is strictly above the span: carry the surplus into the next
    /// level (up to MAX_LEVEL).
    void EXPCheck();
    /// Adds one step of a gain, at most up to a full bar; a full bar empties into the next
    /// level. Returns how much of `add` was taken (all of it unless the bar filled).
    float Gain(float add);

    /// After every level-up, with the new level.
    Signal<int> levelUp;

private:
    friend class Singleton<PlayerProgress>;
    PlayerProgress() = default;

    void LevelUp();

    int m_level = 1;
    float m_exp = 0.0f;
};
