// The coin total: loading, saving as locale-free text, announcing every change.

#include "core/LocalSave.h"
#include "core/Send.h"
#include "factory/CurrencyMgr.h"
#include "support/GameTest.h"

#include <locale>
#include <string>
#include <vector>

namespace {

// Stores every coin announcement in order, so the size of the list is the number of announcements
// since the listener was made.
class CoinListener {
public:
    CoinListener() { Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &CoinListener::CoinChange)); }
    void CoinChange(const Payload& objs) { payloads.push_back(objs); }
    std::vector<Payload> payloads;
};

/// A numeric facet writing a comma as decimal separator, as many device languages do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

class Coins : public GameTest {};

} // namespace

TEST_F(Coins, FreshStoreStartsAtZeroWithoutWriting)
{
    // Registered before Init, so an announcement made while loading would be caught.
    CoinListener listener;
    CurrencyMgr::Instance().Init();

    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 0.0);
    EXPECT_FALSE(LocalSave::HasKey("Coin"));
    EXPECT_TRUE(listener.payloads.empty());
}

TEST_F(Coins, EveryAssignmentSavesAndAnnounces)
{
    CurrencyMgr::Instance().Init();
    CoinListener listener;

    CurrencyMgr::Instance().SetCoin(12);
    EXPECT_EQ(LocalSave::GetString("Coin", ""), "12");
    // The same total again: the second payload shows that an unchanged value is not filtered out.
    CurrencyMgr::Instance().SetCoin(12);

    ASSERT_EQ(listener.payloads.size(), 2u);
    EXPECT_EQ(listener.payloads[0], (Payload{12.0}));
    EXPECT_EQ(listener.payloads[1], (Payload{12.0}));
}

TEST_F(Coins, StoredTextsLoadBack)
{
    const std::vector<std::pair<std::string, double>> cases = {
        {"1.5E+20", 1.5e20}, {"1.5e+20", 1.5e20}, {"250", 250.0}, {"0.1", 0.1}};
    for (const auto& [text, value] : cases) {
        LocalSave::SetString("Coin", text);
        // Init reads the store again on every call, which lets one test load several texts.
        CurrencyMgr::Instance().Init();
        EXPECT_EQ(CurrencyMgr::Instance().Coin(), value) << text;
    }
}

TEST_F(Coins, TextUsesAPointWhateverTheLocale)
{
    // The new locale takes ownership of the facet, so it needs no delete. Replacing the global
    // locale affects number formatting in the whole process until it is restored.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    CurrencyMgr::Instance().SetCoin(12.5);
    const std::string saved = LocalSave::GetString("Coin", "");
    // Loading also happens under the comma locale, so both directions are covered. The locale is
    // put back before the checks, so they run and print under the usual one.
    CurrencyMgr::Instance().Init();
    std::locale::global(previous);

    EXPECT_EQ(saved, "12.5");
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 12.5);
}

TEST_F(Coins, UnparsableTextStartsAtZeroAndStaysUntilTheNextChange)
{
    // Starts with a valid number, so a parser that stops at the first bad character would wrongly
    // load 12.
    LocalSave::SetString("Coin", "12,5 coins");
    CurrencyMgr::Instance().Init();

    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 0.0);
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Stored Coin text \"12,5 coins\" is not a number; starting with 0 coins"});
    // Loading must not overwrite text it cannot read; the next SetCoin replaces it with 0 + 4.
    EXPECT_EQ(LocalSave::GetString("Coin", ""), "12,5 coins");

    CurrencyMgr::Instance().SetCoin(CurrencyMgr::Instance().Coin() + 4);
    EXPECT_EQ(LocalSave::GetString("Coin", ""), "4");
}

TEST_F(Coins, NegativeOrEndlessTotalsStartAtZeroAndStayUntilTheNextChange)
{
    // "inf" may parse but is not finite, and 1e309 is beyond the largest double, about 1.8e308.
    for (const char* text : {"-1", "-2147483648", "-0.5", "inf", "1e309"}) {
        // Cleared for each text so that exactly one warning can be expected.
        m_log.Clear();
        LocalSave::SetString("Coin", text);
        CurrencyMgr::Instance().Init();
        EXPECT_EQ(CurrencyMgr::Instance().Coin(), 0.0) << text;
        ASSERT_EQ(m_log.Texts(engine::LogLevel::Warning).size(), 1u) << text;
        EXPECT_NE(m_log.Texts(engine::LogLevel::Warning)[0].find(text), std::string::npos);
        EXPECT_EQ(LocalSave::GetString("Coin", ""), text);
    }
}

TEST_F(Coins, LargeWholeTotalsAreSavedAsDigitsAndLoadBack)
{
    struct Case {
        double coins;
        const char* saved;
    };
    // Six significant digits, the stream default, would turn 123456789012345 into 1.23457e+14, and
    // the shortest form of 100000 is 1e+05; neither is wanted. 1.5e20 is whole too, yet keeps its
    // exponent.
    const Case cases[] = {{100000.0, "100000"},
                          {123456789012345.0, "123456789012345"},
                          {250000.5, "250000.5"},
                          {1.5e20, "1.5e+20"}};
    for (const Case& c : cases) {
        CurrencyMgr::Instance().SetCoin(c.coins);
        EXPECT_EQ(LocalSave::GetString("Coin", ""), c.saved);
        // Reloads from the saved text, so any digit lost in writing shows up in the exact
        // comparison.
        CurrencyMgr::Instance().Init();
        EXPECT_EQ(CurrencyMgr::Instance().Coin(), c.coins) << c.saved;
    }
}

TEST_F(Coins, MoneyMovesThroughAddAndTrySpend)
{
    CurrencyMgr& coins = CurrencyMgr::Instance();
    coins.Init();
    // Added before the listener exists, so its announcement is not in the list checked at the end.
    coins.Add(40.5);
    CoinListener listener;

    EXPECT_FALSE(coins.TrySpend(41.0)) << "a spend that cannot be paid";
    EXPECT_EQ(coins.Coin(), 40.5) << "changes nothing";
    EXPECT_EQ(LocalSave::GetString("Coin", ""), "40.5");
    EXPECT_TRUE(listener.payloads.empty()) << "and announces nothing";

    EXPECT_TRUE(coins.TrySpend(40.5)) << "the whole total can be spent";
    EXPECT_EQ(coins.Coin(), 0.0);
    coins.Add(7.0);
    EXPECT_EQ(LocalSave::GetString("Coin", ""), "7");
    // Payloads carry the new total, not the amount moved: 40.5 - 40.5 = 0, then 0 + 7 = 7. The
    // refused spend left no entry.
    EXPECT_EQ(listener.payloads, (std::vector<Payload>{Payload{0.0}, Payload{7.0}}));
}
