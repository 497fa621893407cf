// What completed orders owe: owed with the slot's freeing, paid off in steps, never paid
// twice, paid whole at a stop, and read back from the save.

#include "core/LocalSave.h"
#include "factory/CurrencyMgr.h"
#include "model/OrderBook.h"
#include "model/OrderValue.h"
#include "model/OwedPayout.h"
#include "model/PlayerProgress.h"
#include "refdata/RefOrder.h"
#include "support/GameTest.h"

#include <string>

namespace {

// Coins are saved as text and experience as a float, hence the two ways of reading. The fallback
// of -1 keeps a missing key apart from a stored zero.
class Owed : public GameTest {
protected:
    static OwedPayout& Model() { return OwedPayout::Instance(); }
    static double StoredCoin() { return std::stod(LocalSave::GetString(OwedPayout::COIN, "-1")); }
    static float StoredExp() { return LocalSave::GetFloat(OwedPayout::EXP, -1.0f); }
};

} // namespace

TEST_F(Owed, CompletingAnOrderOwesItsRewardInTheSameChangesAsTheFreedSlot)
{
    RefOrder order;
    order.orderID = 101;
    order.needType = FloorType::Sword;
    order.level = 2;
    RefOrder::cacheMap.Insert(101, order);
    OrderBook& book = OrderBook::Instance();
    book.AddSlot(0);
    ASSERT_TRUE(book.Accept(0, *OrderValue::Parse("101,3,16,114")));
    book.Deliver(0, 3);
    // Something is already owed before the order completes, so the test can tell adding from
    // replacing: 5 + 114 = 119 coins and 1 + 16 = 17 experience.
    Model().Owe(5.0, 1.0f);

    // Complete books the reward itself; the test makes no Owe call for it. Once it returns, the
    // save holds both the emptied slot and the larger debt.
    book.Complete(0);
    EXPECT_EQ(LocalSave::GetString(OrderBook::SlotKey(0), "<none>"), "");
    EXPECT_EQ(StoredCoin(), 119.0);
    EXPECT_FLOAT_EQ(StoredExp(), 17.0f);
}

TEST_F(Owed, PaymentsTakeAtMostWhatIsOwedSoNothingIsPaidTwice)
{
    CurrencyMgr::Instance().SetCoin(10.0);
    Model().Owe(114.0, 16.0f);
    // Each payment returns what was really paid: 100, then the remaining 14, then 0. The purse
    // ends at 10 + 114 = 124.
    EXPECT_EQ(Model().PayCoin(100.0), 100.0);
    EXPECT_EQ(Model().PayCoin(100.0), 14.0);
    EXPECT_EQ(Model().PayCoin(100.0), 0.0);
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 124.0);
    EXPECT_EQ(StoredCoin(), 0.0);

    float paid = 0.0f;
    // Ten steps of 1.6 would cover the 16 owed; the other ten must add nothing. As 1.6 has no
    // exact float form, a tiny rest may remain, and it has to be cleared to exactly zero.
    for (int step = 0; step < 20; ++step) {
        paid += Model().PayExp(1.6f);
    }
    EXPECT_FLOAT_EQ(paid, 16.0f);
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 16.0f);
    EXPECT_EQ(StoredExp(), 0.0f) << "rounding left by the steps counts as paid";
    EXPECT_FALSE(Model().Owes());
}

TEST_F(Owed, PayingAllCarriesTheExperienceThroughLevelsAsTheBarWould)
{
    struct Case {
        int level;
        float exp;
        float owed;
        int levelAfter;
        float expAfter;
    };
    // Level 1 spans 79, level 2 spans 109.
    const Case cases[] = {
        {1, 0.0f, 16.0f, 1, 16.0f},
        {1, 70.0f, 9.0f, 2, 0.0f},
        {1, 70.0f, 120.0f, 3, 2.0f},
        {1, 79.0f, 1.0f, 2, 1.0f}, // a bar left full empties first
    };
    for (const Case& c : cases) {
        PlayerProgress::Instance().SetLevel(c.level);
        PlayerProgress::Instance().SetExp(c.exp);
        CurrencyMgr::Instance().SetCoin(1.0);
        Model().Owe(33.0, c.owed);
        Model().PayAll();
        EXPECT_EQ(PlayerProgress::Instance().Level(), c.levelAfter) << c.level << "/" << c.exp << " + " << c.owed;
        EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), c.expAfter) << c.level << "/" << c.exp << " + " << c.owed;
        EXPECT_EQ(CurrencyMgr::Instance().Coin(), 34.0);
        // Nothing may stay owed after a row, since Owe adds to the debt and a rest would spill
        // into the next row.
        EXPECT_FALSE(Model().Owes());
    }
}

TEST_F(Owed, AStoredAmountThatIsNoAmountReadsAsNothingOwed)
{
    m_log.Clear();
    LocalSave::SetString(OwedPayout::COIN, "abc");
    Model().Load();
    EXPECT_TRUE(m_log.Contains("Stored OwedCoin text \"abc\" is not a coin amount; nothing owed"));

    struct Case {
        std::string coin;
        float exp;
        double coinRead;
        float expRead;
        bool warned;
    };
    // The two amounts are judged apart: "abc" drops the coins but keeps 20 experience. Spaces
    // around a number are accepted. Negative and infinite amounts read as zero, and so does 1e30,
    // although it is a finite float.
    const Case cases[] = {
        {"33", 20.0f, 33.0, 20.0f, false},
        {"abc", 20.0f, 0.0, 20.0f, true},
        {" 12.5 ", 0.0f, 12.5, 0.0f, false},
        {"-5", -1.0f, 0.0, 0.0f, true},
        {"inf", 1e30f, 0.0, 0.0f, true},
    };
    for (const Case& c : cases) {
        m_log.Clear();
        LocalSave::SetString(OwedPayout::COIN, c.coin);
        LocalSave::SetFloat(OwedPayout::EXP, c.exp);
        Model().Load();
        EXPECT_EQ(Model().Coin(), c.coinRead) << c.coin;
        EXPECT_EQ(Model().Exp(), c.expRead) << c.exp;
        EXPECT_EQ(!m_log.Texts(engine::LogLevel::Warning).empty(), c.warned) << c.coin << " / " << c.exp;
    }
}
