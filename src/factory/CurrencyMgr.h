#pragma once
// The player's coin total, the game's only currency.
//
// Init (start-up, once): loads the stored total without saving or announcing it.
// SetCoin: every assignment saves "Coin" at once and sends CoinChange, even when the
// value does not change. Callers add or subtract by reading Coin and assigning it.

#include "core/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* COIN = "Coin";

    /// A stored text that is not a number starts the run at 0 coins (with a warning) and
    /// stays stored until the coins next change.
    void Init();
    void Clear() {}

    double Coin() const { return m_Coin; }
    void SetCoin(double value);

private:
    double m_Coin = 0.0;
};
