#include "ui/CoinCounter.h"

#include "engine/Text.h"
#include "support/GameTest.h"

namespace {

class CoinCounterTest : public GameTest, public ::testing::WithParamInterface<float> {
protected:
    CoinCounterTest() { counter.Bind(&text); }
    /// Advances the counter by whole frames of the test's frame time for `seconds`.
    void Advance(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += GetParam()) {
            counter.Update(GetParam());
        }
    }

    engine::Text text;
    CoinCounter counter;
};

TEST_P(CoinCounterTest, PaidCoinsStayOutUntilReleasedThenCountUpOverHalfASecond)
{
    counter.Show(100.0);
    counter.Show(150.0);  // the stored total already holds the 50 paid
    counter.Hold(50.0);
    EXPECT_EQ(text.GetText(), "100");
    Advance(2.0f);
    EXPECT_EQ(text.GetText(), "100") << "held until the flight lands";
    counter.Release();
    Advance(0.25f);
    EXPECT_GT(counter.Shown(), 110.0);
    EXPECT_LT(counter.Shown(), 140.0) << "half way through the count";
    Advance(0.25f);
    EXPECT_EQ(text.GetText(), "150");
    EXPECT_FALSE(counter.IsCounting());
}

TEST_P(CoinCounterTest, ChangesDuringTheCountKeepTheRealTotalAndNeverShowBelowZero)
{
    counter.Show(80.0);
    counter.Hold(30.0);
    counter.Release();
    Advance(0.1f);
    counter.Show(20.0);  // spent meanwhile
    EXPECT_EQ(text.GetText(), "0") << "more pending than the total: nothing negative";
    counter.Show(500.0);
    Advance(0.5f);
    EXPECT_EQ(text.GetText(), "500");
    counter.Hold(40.0);
    counter.Release();
    Advance(0.2f);
    counter.Hold(60.0);
    counter.Release();  // a second payment carries on with the rest of the first
    EXPECT_LT(counter.Shown(), 500.0 - 60.0);
    Advance(0.5f);
    EXPECT_EQ(text.GetText(), "500");
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CoinCounterTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
