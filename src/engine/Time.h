#pragma once
// Frame clocks. The caller drives them with an explicit frame time, so runs are exact.
// Game time is scaled by the time scale; unscaled time is not. Both accumulate in double.

namespace engine {

class Time {
public:
    /// Starts a frame of `unscaledDelta` seconds.
    void Advance(float unscaledDelta);
    void Reset();

    /// The last frame's scaled duration.
    float DeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Scaled game time since the start.
    double GameTime() const { return m_gameTime; }
    double UnscaledTime() const { return m_unscaledTime; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    long long FrameCount() const { return m_frameCount; }

private:
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_gameTime = 0.0;
    double m_unscaledTime = 0.0;
    float m_timeScale = 1.0f;
    long long m_frameCount = 0;
};

} // namespace engine
