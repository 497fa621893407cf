// The one reset point: nothing a test did survives into the next test of the process.

#include "core/DebugKeys.h"
#include "core/GameReset.h"
#include "engine/AppSettings.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMelt.h"
#include "refdata/RefUnits.h"

#include "support/GameTest.h"

class Reset : public GameTest {};

TEST_F(Reset, EmptiesRecordMapsHoweverTheyWereLoaded)
{
    RefDataMgr::Instance().LoadGeneric(RefUnits::cacheMap);
    // Fills this map without RefDataMgr, so a reset that relied on that manager's own loads would
    // miss it. The text holds one record, hence the size of 1 below.
    D2TableMgr::LoadByTable(RefMelt::cacheMap, D2TableMgr::LoadTableByText("melt", "t\nMeltLevel\tWaitTime\n1\t5\n", 2, 3));
    ASSERT_GT(RefUnits::cacheMap.Size(), 0u);
    ASSERT_EQ(RefMelt::cacheMap.Size(), 1u);

    GameReset::ResetAll();

    EXPECT_TRUE(RefUnits::cacheMap.Empty());
    EXPECT_TRUE(RefMelt::cacheMap.Empty()) << "a table parsed without the loader's start line";
    EXPECT_FALSE(RefDataMgr::HasInstance());
}

TEST_F(Reset, SwitchesDebugKeysOffAndRestoresProcessSettings)
{
    // Each setting gets the opposite of the value expected after the reset, so the checks cannot
    // pass on values that were there already.
    DebugKeys::SetEnabled(true);
    engine::AppSettings::SetVSync(false);
    engine::AppSettings::SetScreenSleepAllowed(false);

    GameReset::ResetAll();

    EXPECT_FALSE(DebugKeys::Enabled());
    EXPECT_TRUE(engine::AppSettings::VSync());
    EXPECT_TRUE(engine::AppSettings::ScreenSleepAllowed());
}
