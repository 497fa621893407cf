/*
 * Keeps the coin text behind the stored total by the amount still pending. Hold adds to that
 * amount, Release turns it into a running count, and Update shrinks the count to zero; each change
 * redraws the text.
 */
#include "ui/CoinCounter.h"

#include "core/ShortNumber.h"
#include "engine/Text.h"

#include <algorithm>

void CoinCounter::Show(double total)
{
    m_total = total;
    Draw();
}

void CoinCounter::Hold(double coins)
{
    if (coins > 0.0) {
        m_held += coins;
        Draw();
    }
}

void CoinCounter::Release()
{
    if (m_held <= 0.0) {
        return;
    }
    // With 100 counting at progress 0.4 and 50 held, the new count is 60 + 50 = 110, so the text
    // does not jump.
    m_counting = Counting() + m_held;
    m_held = 0.0;
    m_progress = 0.0f;
    Draw();
}

void CoinCounter::Update(float dt)
{
    if (!IsCounting()) {
        return;
    }
    m_progress = std::min(1.0f, m_progress + dt / COUNT_SECONDS);
    if (m_progress >= 1.0f) {
        m_counting = 0.0;
        m_progress = 0.0f;
    }
    Draw();
}

double CoinCounter::Counting() const { return m_counting * (1.0 - static_cast<double>(m_progress)); }

double CoinCounter::Shown() const
{
    // Coins spent meanwhile may leave less than the pending coins: never show below zero.
    return m_total >= 0.0 ? std::max(0.0, m_total - Pending()) : m_total;
}

void CoinCounter::Draw()
{
    if (m_text != nullptr) {
        m_text->SetText(ShortNumber::Format(Shown()));
    }
}
