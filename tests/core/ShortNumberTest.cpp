#include "core/ShortNumber.h"

#include "core/ToolMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefUnits.h"
#include "support/GameTest.h"

#include <limits>

namespace {

class ShortNumberTest : public GameTest {
protected:
    /// The shipped units table: K, M, B, T, ... up to Dc (10^33).
    ShortNumberTest()
    {
        RefDataMgr::Instance().LoadGeneric(RefUnits::cacheMap);
        ToolMgr::Instance().SetUnitSuffixes(RefUnits::Suffixes());
    }
};

TEST_F(ShortNumberTest, ThreeFiguresAndTheUnitsSuffixFromTenThousand)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {33.0, "33"},
        {1234.56, "1234"},            // never a fraction
        {9999.99, "9999"},            // the last plain count
        {10000.0, "10.0K"},           // the first short one
        {12345.0, "12.3K"},
        {99999.0, "99.9K"},           // cut, never rounded up to 100K
        {100000.0, "100K"},
        {999999.9, "999K"},
        {1000000.0, "1.00M"},
        {1234567.0, "1.23M"},
        {9876543210.0, "9.87B"},
        {123456789012.0, "123B"},
        {456000000000.0, "456B"},
        {1.0e12, "1.00T"},
        {999999999999999.0, "999T"},  // the last exact whole count
        {999999999999999.9, "999T"},  // its fraction is cut too
        {1.0e15, "1.00Qa"},
        {1.0e33, "1.00Dc"},           // the last suffix of the table
        {9.99e35, "999Dc"},
        {1.2345e37, "12345Dc"},       // past the table: more whole digits
        {-12345.0, "-12.3K"},
        {-0.5, "0"},
        {-0.0, "0"},                  // no minus on nothing
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortNumber::Format(c.value), c.text) << c.value;
    }
}

TEST_F(ShortNumberTest, WithoutAUnitsTableEveryDigitShows)
{
    ToolMgr::Instance().SetUnitSuffixes({});
    EXPECT_EQ(ShortNumber::Format(1234567.0), "1234567");
}

} // namespace
