/*
 * Keeps the player's level and experience and turns a full bar into a level. EXPCheck carries the
 * excess over several levels at once, while Gain adds one step and leaves the excess to its
 * caller.
 */
#include "model/PlayerProgress.h"

#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/StoredInt.h"
#include "engine/Log.h"

#include <cmath>

float PlayerProgress::ExpSpan(int level) { return static_cast<float>(PER_ADD_EXP * level + BASE_EXP - 1); }

void PlayerProgress::SetLevel(int level)
{
    m_level = level;
    LocalSave::SetInt(LEVEL, level);
}

void PlayerProgress::SetExp(float value)
{
    m_exp = value;
    LocalSave::SetFloat(EXP, value);
}

void PlayerProgress::Load()
{
    const StoredInt level = StoredInt::Read(LEVEL, 1, 1, MAX_LEVEL);
    if (level.inRange) {
        SetLevel(level.value);
    } else {
        // Set in memory only, so the stored level stays as it was until the next SetLevel.
        m_level = level.value;
    }
    const float stored = LocalSave::GetFloat(EXP, 0.0f);
    if (std::isfinite(stored) && stored >= 0.0f && stored <= MAX_STORED_EXP) {
        SetExp(stored);
    } else {
        engine::Log::Warning("Stored EXP = " + NumberText::FormatFloat(stored) + " is not a usable experience; using 0");
        m_exp = 0.0f;
    }
}

void PlayerProgress::EXPCheck()
{
    while (m_exp > ExpSpan(m_level) && m_level < MAX_LEVEL) {
        // Subtracted before LevelUp, because the span depends on the level being left.
        SetExp(m_exp - ExpSpan(m_level));
        LevelUp();
    }
}

float PlayerProgress::Gain(float add)
{
    const float span = ExpSpan(m_level);
    float taken = add;
    // With a span of 100 and 95 held, an add of 10 takes 5, levels up and restarts the bar at 0.
    if (m_exp + add > span) {
        // The bar fills exactly; the caller keeps what did not fit.
        taken = span - m_exp;
        SetExp(span);
    } else {
        SetExp(m_exp + add);
    }
    if (m_exp / span >= 1.0f) {
        SetExp(0.0f);
        LevelUp();
    }
    return taken;
}

void PlayerProgress::LevelUp()
{
    SetLevel(StoredInt::Increment(m_level, MAX_LEVEL));
    levelUp.Emit(m_level);
}
