#pragma once
// Tweens of local positions, anchored positions, uniform scales and fade alphas on
// unscaled time, eased through tweeny.
//
// A tween starts from the target's value when it is created and advances in Tick(); on
// its last step it sets the end value exactly, is removed, then runs its completion
// callback (which may start or kill tweens). Kill() removes a tween without completing
// it. A tween whose object or component was destroyed is dropped without completing.
// Tweens hold raw pointers to their targets: Engine tears the tweens down before the scene.

#include "engine/VectorMath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class FadeGroup;
class GameObject;
class Transform;
class UIRect;

using TweenId = uint64_t;
inline constexpr TweenId NO_TWEEN = 0;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

class TweenRunner {
public:
    /// The ease a tween gets when none is given.
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;

    TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner();

    TweenId LocalMove(Transform& target, const Vec3& to, float duration, Ease ease = DEFAULT_EASE,
                      std::function<void()> onComplete = {});
    TweenId AnchorMove(UIRect& target, const Vec2& to, float duration, Ease ease = DEFAULT_EASE,
                       std::function<void()> onComplete = {});
    /// Scales all three local axes to `to`.
    TweenId Scale(Transform& target, float to, float duration, Ease ease = DEFAULT_EASE,
                  std::function<void()> onComplete = {});
    TweenId Fade(FadeGroup& target, float to, float duration, Ease ease = DEFAULT_EASE,
                 std::function<void()> onComplete = {});

    /// Removes the tween without completing it; unknown or finished ids are ignored.
    void Kill(TweenId id);
    bool IsRunning(TweenId id) const;
    void Tick(float unscaledDelta);
    void KillAll();
    size_t Count() const;

private:
    class Tween;

    TweenId Add(std::unique_ptr<Tween> tween);

    std::vector<std::unique_ptr<Tween>> m_tweens;
    TweenId m_nextId = 1;
    bool m_ticking = false;
};

} // namespace engine
