#pragma once
// The player's coin total, the game's only currency.
//
// Init (start-up, once): loads the stored total without saving or announcing it.
// Money moves through Add and TrySpend; SetCoin assigns a total (a reset, a test). Every
// change saves "Coin" at once and sends CoinChange, even when the value does not change.

#include "core/SaveKeys.h"
#include "core/Signal.h"
#include "core/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* COIN = SaveKeys::COIN;

    /// A stored text that is not a number starts the run at 0 coins (with a warning) and
    /// stays stored until the coins next change.
    void Init();
    void Clear() {}

    double Coin() const { return m_Coin; }
    void SetCoin(double value);
    /// Adds earnings or a reward.
    void Add(double amount);
    /// Whether the total covers `price`.
    bool CanPay(double price) const { return m_Coin >= price; }
    /// Pays `price` when the total covers it; otherwise changes nothing, announces the
    /// refusal (spendRefused) and returns false.
    bool TrySpend(double price);

    /// A spend the total could not pay, with its price.
    Signal<double> spendRefused;

private:
    double m_Coin = 0.0;
};
