#pragma once
// The main screen's coin counter: shows the coin total in its short form, and counts paid
// coins up once their flight lands. The stored total never waits for the counter: Show
// always takes the real total, and only the coins held for a flight, or still counting,
// are kept out of the text.

#include <string>

namespace engine {
class Text;
} // namespace engine

class CoinCounter {
public:
    /// Seconds over which paid coins count up into the total.
    static constexpr float COUNT_SECONDS = 0.5f;

    /// `text` may be null (the counter then shows nothing).
    void Bind(engine::Text* text) { m_text = text; }
    /// The real total changed to `total`.
    void Show(double total);
    /// `coins` of the total just paid are kept out of the text until Release.
    void Hold(double coins);
    /// Counts every held coin up into the text over COUNT_SECONDS (a count under way
    /// carries on with the rest of its coins).
    void Release();
    /// Advances the count by `dt` seconds.
    void Update(float dt);

    /// The value the text shows now.
    double Shown() const;
    /// Coins held or still counting.
    double Pending() const { return m_held + Counting(); }
    bool IsCounting() const { return m_counting > 0.0; }

private:
    double Counting() const;
    void Draw();

    engine::Text* m_text = nullptr;
    double m_total = 0.0;
    double m_held = 0.0;
    /// The coins of the count under way, and how far it has gone (0 to 1).
    double m_counting = 0.0;
    float m_progress = 0.0f;
};
