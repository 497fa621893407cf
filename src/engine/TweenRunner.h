#pragma once
// Tweens of positions, scales and fade alphas on unscaled time.

namespace engine {

class TweenRunner {
public:
    void Tick(float unscaledDelta);
    void KillAll();
};

} // namespace engine
