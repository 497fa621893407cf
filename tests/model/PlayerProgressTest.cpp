// The player's level and experience: the stored values, the steps of a gain and level-ups.

#include "core/LocalSave.h"
#include "model/PlayerProgress.h"
#include "support/GameTest.h"

#include <vector>

namespace {

// The model is a single shared instance, so each test sets or loads the level and experience it
// needs before checking them.
class Progress : public GameTest {
protected:
    PlayerProgress& Model() { return PlayerProgress::Instance(); }
};

} // namespace

TEST_F(Progress, AGainFillsTheBarAtMostAndHandsBackWhatDidNotFit)
{
    struct Case {
        int level;
        float exp;
        float add;
        float taken;
        int levelAfter;
        float expAfter;
    };
    // Level 1 spans 79, level 2 spans 109.
    const Case cases[] = {
        {1, 0.0f, 30.0f, 30.0f, 1, 30.0f},
        {1, 70.0f, 9.0f, 9.0f, 2, 0.0f},    // exactly full: the next level, from 0
        {1, 70.0f, 20.0f, 9.0f, 2, 0.0f},   // 11 left for the next step
        {2, 108.0f, 0.5f, 0.5f, 2, 108.5f},
    };
    for (const Case& c : cases) {
        Model().SetLevel(c.level);
        Model().SetExp(c.exp);
        EXPECT_FLOAT_EQ(Model().Gain(c.add), c.taken) << c.level << "/" << c.exp << " + " << c.add;
        EXPECT_EQ(Model().Level(), c.levelAfter);
        EXPECT_FLOAT_EQ(Model().Exp(), c.expAfter);
        EXPECT_EQ(LocalSave::GetInt(PlayerProgress::LEVEL, 0), c.levelAfter) << "written at once";
        EXPECT_FLOAT_EQ(LocalSave::GetFloat(PlayerProgress::EXP, -1.0f), c.expAfter);
    }
}

TEST_F(Progress, StoredSurplusBecomesLevelsAndEachLevelUpIsAnnounced)
{
    LocalSave::SetInt(PlayerProgress::LEVEL, 1);
    LocalSave::SetFloat(PlayerProgress::EXP, 189.0f);  // 79 + 109 + 1
    std::vector<int> announced;
    // The listener is connected before Load and EXPCheck, so no announcement is missed. 189 - 79 =
    // 110 gives level 2, then 110 - 109 = 1 gives level 3, with one signal per step.
    Model().levelUp.Connect([&announced](int level) { announced.push_back(level); });
    Model().Load();
    Model().EXPCheck();
    EXPECT_EQ(Model().Level(), 3);
    EXPECT_FLOAT_EQ(Model().Exp(), 1.0f);
    EXPECT_EQ(announced, (std::vector<int>{2, 3}));
}

TEST_F(Progress, AStoredValueNoPlayReachesIsUsedClampedAndLeftInTheSave)
{
    LocalSave::SetInt(PlayerProgress::LEVEL, 0);
    LocalSave::SetFloat(PlayerProgress::EXP, -5.0f);
    Model().Load();
    EXPECT_EQ(Model().Level(), 1);
    EXPECT_FLOAT_EQ(Model().Exp(), 0.0f);
    // The fallbacks of -1 and 0 differ from the stored 0 and -5, so a key that had been deleted
    // would not pass for one left alone.
    EXPECT_EQ(LocalSave::GetInt(PlayerProgress::LEVEL, -1), 0) << "kept until the level next changes";
    EXPECT_FLOAT_EQ(LocalSave::GetFloat(PlayerProgress::EXP, 0.0f), -5.0f);
    EXPECT_EQ(m_log.Count("Stored EXP = -5 is not a usable experience; using 0"), 1);
}
