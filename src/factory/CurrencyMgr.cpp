/*
 * Holds the running coin total in memory and mirrors it to the local save. Add and a successful
 * TrySpend both go through SetCoin, which keeps the field, the stored text and the CoinChange
 * message in step.
 */
#include "factory/CurrencyMgr.h"

#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/ShownText.h"
#include "core/Send.h"
#include "engine/Log.h"

#include <cmath>
#include <optional>
#include <string>

void CurrencyMgr::Init()
{
    const std::string stored = LocalSave::GetString(COIN, "0");
    std::optional<double> coin = NumberText::ParseDouble(stored);
    if (!coin) {
        engine::Log::Warning("Stored Coin text \"" + ShownText::Of(stored) + "\" is not a number; starting with 0 coins");
    } else if (!std::isfinite(*coin) || *coin < 0.0) {
        // A total no play can reach: spending would never be refused, or never allowed.
        engine::Log::Warning("Stored Coin text \"" + ShownText::Of(stored) + "\" is not a coin total; starting with 0 coins");
        coin.reset();
    }
    m_Coin = coin.value_or(0.0);
}

void CurrencyMgr::SetCoin(double value)
{
    // Assigned before the message is sent, so a listener that reads Coin() gets the new total.
    m_Coin = value;
    LocalSave::SetString(COIN, NumberText::FormatDouble(value));
    Send::SendMsg(SendType::CoinChange, {value});
}

void CurrencyMgr::Add(double amount) { SetCoin(m_Coin + amount); }

bool CurrencyMgr::TrySpend(double price)
{
    // A price equal to the total is accepted and leaves 0.
    if (!CanPay(price)) {
        spendRefused.Emit(price);
        return false;
    }
    SetCoin(m_Coin - price);
    return true;
}
