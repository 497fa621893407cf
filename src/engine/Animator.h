#pragma once
// Named procedural states (AnimationClip), triggers (name -> state) and bool parameters
// (name -> state while true / while false).
//
// Life cycle: the rest pose (local position, rotation, scale) is taken at Start, or at
// the first Play if that comes earlier; the default state then plays. Update() advances
// the current clip by Time::DeltaTime() and fires its events on the object's
// AnimationEventListener components. Position offsets are applied as changes, so a
// follower or a script may move the object at the same time; scale and rotation are set
// from the rest pose. A SplineFollower sets its object's position outright each frame, so
// author Move/Bob clips on a child of a followed object. The current tint (colour and
// alpha) is for the renderer.
// Playing an unknown state does nothing. An animator with nothing to play (no state, or a
// state that ran to its end) leaves the frame loop until it is given something.

#include "engine/AnimationClip.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/VectorMath.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    /// Keys: "states": { name: clip, ... }, "defaultState", "triggers": { name: state },
    /// "bools": { name: { "true": state, "false": state, "value": bool } }.
    void Load(const nlohmann::json& settings) override;
    void Start() override;
    void Update() override;

    void AddState(const std::string& name, const AnimationClip& clip);
    void AddTrigger(const std::string& trigger, const std::string& state);
    void AddBool(const std::string& name, const std::string& stateWhenTrue, const std::string& stateWhenFalse);

    /// Restarts the named state from its beginning; unknown names are ignored.
    void Play(const std::string& state);
    /// Plays the trigger's state; unknown triggers are ignored.
    void SetTrigger(const std::string& trigger);
    /// Stores the flag; a change plays the flag's state for the new value, if any.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Back to the start of the current state, its events armed again.
    void Rewind();

    const std::string& CurrentState() const { return m_current; }
    /// True while the named state is current and has not run to its end.
    bool IsPlaying(const std::string& state) const;
    bool HasState(const std::string& state) const { return m_states.count(state) > 0; }
    const Color& Tint() const { return m_tint; }
    float Alpha() const { return m_tint.a; }

private:
    struct BoolParam {
        std::string whenTrue;
        std::string whenFalse;
        bool value = false;
    };

    void CaptureRestPose();
    void Advance(float deltaTime);
    /// No state, or one that ran to its end and plays nothing after it: Advance does nothing.
    bool Idle() const;
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeEnd);
    void ApplyPose(const AnimationClip& clip, float time);
    void ApplyOffset(const Vec3& offset);
    const AnimationClip* CurrentClip() const;

    std::map<std::string, AnimationClip> m_states;
    std::map<std::string, std::string> m_triggers;
    std::map<std::string, BoolParam> m_bools;
    std::string m_defaultState;
    std::string m_current;
    /// The clip of m_current; map nodes never move, so the pointer stays good.
    const AnimationClip* m_currentClip = nullptr;
    float m_time = 0.0f;
    /// Counts Play calls, so an event handler that switches state ends the old clip's step.
    unsigned m_playCount = 0;
    bool m_hasRest = false;
    Vec3 m_restPosition{0.0f};
    Quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_restScale{1.0f};
    Vec3 m_appliedOffset{0.0f};
    Color m_tint = COLOR_WHITE;
};

} // namespace engine
