#pragma once
// What completed orders still owe the player: coins and experience. The one owner of
// "OwedCoin" and "OwedEXP"; every change is written at once.
//
// An order leaving its slot owes its reward (Owe) in the same frame, so in the same commit,
// as its slot is freed; the slot's coin payment and the experience bar's steps pay it off
// (PayCoin, PayExp), each in the frame that shows it. A run that stops normally pays what is
// left (PayAll); after a kill the next start finds it owed (Load) and pays it then.

#include "core/SaveKeys.h"
#include "core/Singleton.h"

class OwedPayout : public Singleton<OwedPayout> {
public:
    static constexpr const char* COIN = SaveKeys::OWED_COIN;
    static constexpr const char* EXP = SaveKeys::OWED_EXP;
    /// An AddEXP message's optional second element: the experience pays off what a completed
    /// order owes, step by step as the bar fills.
    static constexpr int PAYS_OWED = 1;
    /// Experience below this is float rounding left by the bar's steps: counted as paid.
    static constexpr float EXP_ROUNDING = 0.001f;

    /// Reads both keys; a value that is not finite and positive reads as nothing owed (warning).
    void Load();
    double Coin() const { return m_coin; }
    float Exp() const { return m_exp; }
    bool Owes() const { return m_coin > 0.0 || m_exp > 0.0f; }

    /// Adds a completed order's reward to what is owed.
    void Owe(double coin, float exp);
    /// Pays `coin` of the coins owed, never more than is owed; returns what was paid.
    double PayCoin(double coin);
    /// Pays one step of at most `add` experience owed (a bar step: see PlayerProgress::Gain);
    /// returns what the bar took (0 when nothing is owed, or when a full bar only emptied).
    float PayExp(float add);
    /// Pays everything owed at once: the coins, and the experience carried into levels.
    void PayAll();

private:
    friend class Singleton<OwedPayout>;
    OwedPayout() = default;

    void SetCoin(double value);
    void SetExp(float value);

    double m_coin = 0.0;
    float m_exp = 0.0f;
};
