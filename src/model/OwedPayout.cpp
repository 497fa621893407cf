/*
 * Holds a debt of coins and experience that Owe raises and the Pay methods lower. Changes after
 * loading go through SetCoin and SetExp, which keep memory and save equal. Load overwrites both
 * amounts in memory, so it belongs before the first Owe.
 */
#include "model/OwedPayout.h"

#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/ShownText.h"
#include "engine/Log.h"
#include "factory/CurrencyMgr.h"
#include "model/PlayerProgress.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

void OwedPayout::Load()
{
    const std::string coinText = LocalSave::GetString(COIN, "0");
    const std::optional<double> coin = NumberText::ParseDouble(coinText);
    m_coin = coin && std::isfinite(*coin) && *coin > 0.0 ? *coin : 0.0;
    // A stored 0 passes without a warning, as it equals the amount kept; a negative one does not.
    if (!coin || m_coin != *coin) {
        engine::Log::Warning(std::string("Stored ") + COIN + " text \"" + ShownText::Of(coinText) + "\" is not a coin amount; nothing owed");
    }
    const float exp = LocalSave::GetFloat(EXP, 0.0f);
    m_exp = std::isfinite(exp) && exp > 0.0f && exp <= PlayerProgress::MAX_STORED_EXP ? exp : 0.0f;
    if (m_exp != exp) {
        engine::Log::Warning(std::string("Stored ") + EXP + " = " + NumberText::FormatFloat(exp) +
                             " is not an experience amount; nothing owed");
    }
}

void OwedPayout::Owe(double coin, float exp)
{
    SetCoin(m_coin + std::max(coin, 0.0));
    SetExp(m_exp + std::max(exp, 0.0f));
}

double OwedPayout::PayCoin(double coin)
{
    const double paid = std::clamp(coin, 0.0, m_coin);
    if (paid > 0.0) {
        CurrencyMgr::Instance().Add(paid);
        SetCoin(m_coin - paid);
    }
    return paid;
}

float OwedPayout::PayExp(float add)
{
    const float step = std::clamp(add, 0.0f, m_exp);
    if (step <= 0.0f) {
        return 0.0f;
    }
    // Gain may take less than the step: if the bar has room for 9 and 20 is offered, 11 stays
    // owed.
    const float paid = PlayerProgress::Instance().Gain(step);
    SetExp(m_exp - paid);
    return paid;
}

void OwedPayout::PayAll()
{
    PayCoin(m_coin);
    // Bar by bar, as the bar would have filled: each step fills a bar or takes the rest.
    while (m_exp > 0.0f) {
        // A bar that is already full takes 0 and only levels up; the next pass then fills the
        // emptied bar.
        PayExp(m_exp);
    }
}

void OwedPayout::SetCoin(double value)
{
    m_coin = value;
    LocalSave::SetString(COIN, NumberText::FormatDouble(value));
}

void OwedPayout::SetExp(float value)
{
    // Without this cut a sliver of rounding would keep Owes() true.
    m_exp = value < EXP_ROUNDING ? 0.0f : value;
    LocalSave::SetFloat(EXP, m_exp);
}
