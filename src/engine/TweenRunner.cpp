/*
 * Drives values of scene objects over time. Each starting method captures the target's present
 * value and the end value in a closure and queues it as a Tween; Tick advances the queue and
 * passes each closure an eased fraction. Kill only flags an entry, and flagged entries are erased
 * at the end of Tick, so positions in the list hold still during a pass.
 */
#include "engine/TweenRunner.h"

#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/UIRect.h"

#include <tweeny/tweeny.h>

#include <algorithm>

namespace engine {

namespace {

/// Frame times are floats: a tween whose elapsed time is this close to its duration is done.
constexpr double END_TOLERANCE = 1e-5;

// The 1000 is not the tween's length: Advance seeks by fraction, so the same curve serves every
// duration.
tweeny::tween<float> MakeCurve(Ease ease)
{
    auto curve = tweeny::from(0.0f).to(1.0f).during(1000u);
    switch (ease) {
    case Ease::Linear:
        curve.via(tweeny::easing::linear);
        break;
    case Ease::InQuad:
        curve.via(tweeny::easing::quadraticIn);
        break;
    case Ease::OutQuad:
        curve.via(tweeny::easing::quadraticOut);
        break;
    case Ease::InOutQuad:
        curve.via(tweeny::easing::quadraticInOut);
        break;
    case Ease::OutBack:
        curve.via(tweeny::easing::backOut);
        break;
    }
    return curve;
}

} // namespace

/// One running tween: an eased 0..1 curve applied to its target between two values.
class TweenRunner::Tween {
public:
    using Apply = std::function<void(float)>;

    Tween(const GameObject& owner, const Component* component, float duration, Ease ease, Apply apply,
          std::function<void()> onComplete)
        : m_owner(owner), m_component(component), m_duration(duration), m_curve(MakeCurve(ease)),
          m_apply(std::move(apply)), m_onComplete(std::move(onComplete))
    {
    }

    TweenId id = NO_TWEEN;
    bool removed = false;

    bool TargetAlive() const
    {
        return !m_owner.Destroyed() && (m_component == nullptr || !m_component->Destroyed());
    }
    /// Moves the tween on; true when it reached its end (the end value is then set).
    bool Advance(float delta)
    {
        m_elapsed += delta;
        // Summed frame times can fall just short: three frames of 0.1f add up to about
        // 0.3000000045, under a duration of 0.3f (about 0.3000000119), and the tolerance ends the
        // tween there instead of a frame later. A duration of zero or less ends on the first tick
        // and is never divided by.
        if (m_duration <= 0.0f || m_elapsed >= m_duration - END_TOLERANCE) {
            m_apply(1.0f);
            return true;
        }
        // Halfway through, OutQuad gives 0.75, so a fade from 0 to 1 stands at 0.75. OutBack goes
        // past 1 before it settles, and the closures then overshoot the end value.
        m_apply(m_curve.seek(static_cast<float>(m_elapsed / m_duration)));
        return false;
    }
    std::function<void()> TakeCompletion() { return std::move(m_onComplete); }

private:
    // Read on each tick to learn whether the object is destroyed, so the object must stay in
    // memory until this tween is gone.
    const GameObject& m_owner;
    const Component* m_component;
    float m_duration;
    double m_elapsed = 0.0;
    tweeny::tween<float> m_curve;
    Apply m_apply;
    std::function<void()> m_onComplete;
};

TweenRunner::TweenRunner() = default;

// Defined here, where Tween is complete: unique_ptr needs the full type to delete the entries.
TweenRunner::~TweenRunner() = default;

TweenId TweenRunner::Add(std::unique_ptr<Tween> tween)
{
    tween->id = m_nextId++;
    TweenId id = tween->id;
    m_tweens.push_back(std::move(tween));
    return id;
}

TweenId TweenRunner::LocalMove(Transform& target, const Vec3& to, float duration, Ease ease,
                               std::function<void()> onComplete)
{
    Vec3 from = target.LocalPosition();
    Transform* node = &target;
    auto apply = [node, from, to](float t) { node->SetLocalPosition(from + (to - from) * t); };
    return Add(std::make_unique<Tween>(target.gameObject(), nullptr, duration, ease, apply, std::move(onComplete)));
}

// Each step goes through SetAnchoredPosition, which works from the present anchor reference, so
// the move keeps to the anchors when the parent's rectangle changes midway.
TweenId TweenRunner::AnchorMove(UIRect& target, const Vec2& to, float duration, Ease ease,
                                std::function<void()> onComplete)
{
    Vec2 from = target.AnchoredPosition();
    UIRect* rect = &target;
    auto apply = [rect, from, to](float t) { rect->SetAnchoredPosition(from + (to - from) * t); };
    return Add(std::make_unique<Tween>(target.gameObject(), &target, duration, ease, apply, std::move(onComplete)));
}

// Each axis runs from its own start: (1, 2, 1) scaled to 3 stands at (2, 2.5, 2) when the eased
// fraction is 0.5.
TweenId TweenRunner::Scale(Transform& target, float to, float duration, Ease ease, std::function<void()> onComplete)
{
    Vec3 from = target.LocalScale();
    Transform* node = &target;
    auto apply = [node, from, to](float t) { node->SetLocalScale(from + (Vec3(to) - from) * t); };
    return Add(std::make_unique<Tween>(target.gameObject(), nullptr, duration, ease, apply, std::move(onComplete)));
}

TweenId TweenRunner::Fade(FadeGroup& target, float to, float duration, Ease ease, std::function<void()> onComplete)
{
    float from = target.Alpha();
    FadeGroup* group = &target;
    auto apply = [group, from, to](float t) { group->SetAlpha(from + (to - from) * t); };
    return Add(std::make_unique<Tween>(target.gameObject(), &target, duration, ease, apply, std::move(onComplete)));
}

void TweenRunner::Kill(TweenId id)
{
    for (auto& tween : m_tweens) {
        if (tween->id == id) {
            tween->removed = true;
        }
    }
}

bool TweenRunner::IsRunning(TweenId id) const
{
    return id != NO_TWEEN && std::any_of(m_tweens.begin(), m_tweens.end(), [id](const auto& tween) {
               return tween->id == id && !tween->removed;
           });
}

size_t TweenRunner::Count() const
{
    return static_cast<size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& tween) { return !tween->removed; }));
}

void TweenRunner::Tick(float unscaledDelta)
{
    // Tweens started by a completion begin on the next tick; removal waits for the end of
    // the pass, so callbacks may kill or start tweens freely.
    m_ticking = true;
    size_t count = m_tweens.size();
    // Indexed, not iterated: a completion may add a tween and make the vector reallocate, while
    // the Tween itself stays put on the heap.
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = *m_tweens[i];
        if (tween.removed) {
            continue;
        }
        if (!tween.TargetAlive()) {
            tween.removed = true;
            continue;
        }
        if (tween.Advance(unscaledDelta)) {
            // Flagged before the callback, so inside it IsRunning is already false for this id.
            tween.removed = true;
            if (std::function<void()> done = tween.TakeCompletion()) {
                done();
            }
        }
    }
    m_ticking = false;
    std::erase_if(m_tweens, [](const auto& tween) { return tween->removed; });
}

void TweenRunner::KillAll()
{
    // Clearing during a pass would destroy the tween whose completion is running, so there the
    // entries are flagged and Tick skips and erases them.
    if (!m_ticking) {
        m_tweens.clear();
        return;
    }
    for (auto& tween : m_tweens) {
        tween->removed = true;
    }
}

} // namespace engine
