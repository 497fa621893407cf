/*
 * Turns the current clip and its clock into a pose on the object's transform, plus a tint kept for
 * reading. Play makes a state current and resets the clock. Each Update then goes through Advance,
 * which fires the events the step passed before it stores the new time and applies the pose. Event
 * handlers may call Play in the middle of that step, so Advance compares m_playCount after firing
 * and gives up the old clip's step if it changed. Idle decides when updates sleep, and Play,
 * Rewind or a replaced current state wake them.
 */
#include "engine/Animator.h"

#include "engine/AnimationEventListener.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The defaults are neutral, so a channel the clip kind does not drive stays at rest: no offset,
// scale 1, no turn, white.
struct Pose {
    Vec3 offset{0.0f};
    Vec3 scale{1.0f};
    Vec3 spin{0.0f};
    Color tint = COLOR_WHITE;
};

Pose Evaluate(const AnimationClip& clip, float time)
{
    // A clip without a positive duration counts as finished, which avoids dividing by zero and
    // gives Move, Tint, Grow and Spin their end pose at once.
    float u = clip.duration > 0.0f ? time / clip.duration : 1.0f;
    float pi = std::numbers::pi_v<float>;
    Pose pose;
    switch (clip.kind) {
    case ClipKind::None:
        break;
    case ClipKind::ScalePulse:
        // Half a sine wave: amount 0.2 gives 1.2 at u = 0.5 and 1 again at both ends.
        pose.scale = Vec3(1.0f) + clip.amount * std::sin(pi * u);
        break;
    case ClipKind::Grow:
        // Eases out, fast first and slow at the end: from amount.x = 0, u = 0.5 already gives
        // 0.75. Only x is read, so the scale is uniform.
        pose.scale = Vec3(clip.amount.x + (1.0f - clip.amount.x) * (1.0f - (1.0f - u) * (1.0f - u)));
        break;
    case ClipKind::Move:
        pose.offset = clip.amount * u;
        break;
    case ClipKind::Bob:
        // A full sine wave: +amount at u = 0.25, rest at 0.5, -amount at 0.75.
        pose.offset = clip.amount * std::sin(2.0f * pi * u);
        break;
    case ClipKind::Flash:
        pose.tint = glm::mix(COLOR_WHITE, clip.color, std::sin(pi * u));
        break;
    case ClipKind::Tint:
        pose.tint = glm::mix(COLOR_WHITE, clip.color, u);
        break;
    case ClipKind::Spin:
        pose.spin = clip.amount * u;
        break;
    }
    return pose;
}

} // namespace

void Animator::Load(const nlohmann::json& settings)
{
    if (auto it = settings.find("states"); it != settings.end() && it->is_object()) {
        for (const auto& [name, clip] : it->items()) {
            AddState(name, AnimationClip::FromJson(clip));
        }
    }
    if (auto it = settings.find("triggers"); it != settings.end() && it->is_object()) {
        for (const auto& [name, state] : it->items()) {
            if (state.is_string()) {
                AddTrigger(name, state.get<std::string>());
            }
        }
    }
    if (auto it = settings.find("bools"); it != settings.end() && it->is_object()) {
        for (const auto& [name, param] : it->items()) {
            AddBool(name, JsonSettings::String(param, "true", ""), JsonSettings::String(param, "false", ""));
            // Written directly instead of through SetBool, so loading a true flag does not start
            // its state.
            m_bools[name].value = JsonSettings::Bool(param, "value", false);
        }
    }
    m_defaultState = JsonSettings::String(settings, "defaultState", m_defaultState);
}

void Animator::AddState(const std::string& name, const AnimationClip& clip)
{
    // Assigning over an existing entry keeps its map node, so m_currentClip stays valid and sees
    // the new clip.
    m_states[name] = clip;
    // The current state may have become one that loops or lasts longer.
    if (name == m_current) {
        WakeUpdates();
    }
}

void Animator::AddTrigger(const std::string& trigger, const std::string& state) { m_triggers[trigger] = state; }

void Animator::AddBool(const std::string& name, const std::string& stateWhenTrue, const std::string& stateWhenFalse)
{
    // Redefining a known flag changes its states but keeps its value.
    BoolParam& param = m_bools[name];
    param.whenTrue = stateWhenTrue;
    param.whenFalse = stateWhenFalse;
}

void Animator::CaptureRestPose()
{
    // Taken only once: a later Play may find the object in the middle of a pulse or spin, and that
    // must not become the rest pose.
    if (m_hasRest) {
        return;
    }
    m_hasRest = true;
    m_restPosition = transform().LocalPosition();
    m_restRotation = transform().LocalRotation();
    m_restScale = transform().LocalScale();
}

void Animator::Start()
{
    CaptureRestPose();
    // A state played before Start wins over the default one.
    if (m_current.empty() && !m_defaultState.empty()) {
        Play(m_defaultState);
    }
}

void Animator::Update()
{
    Advance(Engine::Instance().GetTime().DeltaTime());
    // Checked after Advance, because a clip that just ended may have started its next state, which
    // must keep updating.
    if (Idle()) {
        SleepUpdates();
    }
}

bool Animator::Idle() const
{
    const AnimationClip* clip = CurrentClip();
    // The m_time > 0 test lets a zero-length clip through Advance once, so that it can fire its
    // events and move on to its next state.
    return clip == nullptr ||
           ((!clip->loop || clip->duration <= 0.0f) && m_time >= clip->duration && m_time > 0.0f);
}

const AnimationClip* Animator::CurrentClip() const { return m_currentClip; }

void Animator::Play(const std::string& state)
{
    auto it = m_states.find(state);
    if (it == m_states.end()) {
        return;
    }
    CaptureRestPose();
    m_current = state;
    m_currentClip = &it->second;
    m_time = 0.0f;
    // Counts a restart of the same state too, so a handler that replays the current clip also ends
    // the step in progress.
    ++m_playCount;
    // Back to the rest pose first, so a clip that leaves a channel alone shows it at rest.
    ApplyOffset(Vec3(0.0f));
    transform().SetLocalScale(m_restScale);
    transform().SetLocalRotation(m_restRotation);
    m_tint = COLOR_WHITE;
    ApplyPose(*CurrentClip(), 0.0f);
    WakeUpdates();
}

void Animator::SetTrigger(const std::string& trigger)
{
    auto it = m_triggers.find(trigger);
    if (it != m_triggers.end()) {
        Play(it->second);
    }
}

void Animator::SetBool(const std::string& name, bool value)
{
    BoolParam& param = m_bools[name];
    // Setting the same value again must not restart the state that is already playing.
    if (param.value == value) {
        return;
    }
    param.value = value;
    const std::string& state = value ? param.whenTrue : param.whenFalse;
    if (!state.empty()) {
        Play(state);
    }
}

bool Animator::GetBool(const std::string& name) const
{
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second.value;
}

void Animator::Rewind()
{
    if (const AnimationClip* clip = CurrentClip()) {
        m_time = 0.0f;
        ApplyPose(*clip, 0.0f);
        WakeUpdates();
    }
}

bool Animator::IsPlaying(const std::string& state) const
{
    const AnimationClip* clip = CurrentClip();
    return clip != nullptr && m_current == state && (clip->loop || m_time < clip->duration);
}

void Animator::Advance(float deltaTime)
{
    if (Idle() || deltaTime <= 0.0f) {
        return;
    }
    const AnimationClip* clip = CurrentClip();
    // Remembered before events fire, to tell afterwards whether a handler called Play.
    unsigned playCount = m_playCount;
    if (!clip->loop || clip->duration <= 0.0f) {
        float to = std::min(m_time + deltaTime, clip->duration);
        bool ended = to >= clip->duration;
        // The step that reaches the end includes it, since no later step would fire an event
        // placed exactly at the duration.
        FireEvents(*clip, m_time, to, ended);
        if (playCount != m_playCount) {
            return;
        }
        // The tiny minimum makes the time of a zero-length clip positive, so Idle sees it as
        // ended.
        m_time = ended ? std::max(clip->duration, 1e-6f) : to;
        ApplyPose(*clip, std::min(m_time, clip->duration));
        if (ended && !clip->next.empty()) {
            Play(clip->next);
        }
        return;
    }
    float to = m_time + deltaTime;
    // Wraps past the end. With duration 1, time 0.9 and a step of 0.3, events in 0.9 to 1.0 fire
    // here, then those in 0 to 0.2 below, and the clip stands at 0.2.
    if (to >= clip->duration) {
        FireEvents(*clip, m_time, clip->duration, false);
        if (playCount != m_playCount) {
            return;
        }
        // Whole cycles inside one frame fire their events once; the remainder is where the
        // clip stands, however long the frame was.
        if (to >= 2.0f * clip->duration) {
            FireEvents(*clip, 0.0f, clip->duration, false);
            if (playCount != m_playCount) {
                return;
            }
        }
        to = std::fmod(to, clip->duration);
        m_time = 0.0f;
    }
    FireEvents(*clip, m_time, to, false);
    if (playCount != m_playCount) {
        return;
    }
    m_time = to;
    ApplyPose(*clip, m_time);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeEnd)
{
    // Names are copied first because a handler may replace this clip through AddState and so
    // change the list being read.
    std::vector<std::string> names;
    for (const AnimationEventMark& mark : clip.events) {
        // The range is half open: an event at 0.5 is left out of a step from 0.4 to 0.5 and fires
        // in the step that starts at 0.5, so it does not fire twice.
        if (mark.time >= from && (mark.time < to || (includeEnd && mark.time <= to))) {
            names.push_back(mark.name);
        }
    }
    for (const std::string& name : names) {
        for (const auto& component : gameObject().Components()) {
            // Destroyed is asked again for each event, as an earlier handler may have destroyed
            // the component.
            if (auto* listener = dynamic_cast<AnimationEventListener*>(component.get());
                listener != nullptr && !component->Destroyed()) {
                listener->OnAnimationEvent(name);
            }
        }
    }
}

void Animator::ApplyPose(const AnimationClip& clip, float time)
{
    Pose pose = Evaluate(clip, time);
    ApplyOffset(pose.offset);
    switch (clip.kind) {
    case ClipKind::ScalePulse:
    case ClipKind::Grow:
        transform().SetLocalScale(m_restScale * pose.scale);
        break;
    case ClipKind::Spin:
        // The spin is the right-hand factor, so it turns about the object's own axes at rest.
        transform().SetLocalRotation(m_restRotation * VectorMath::Euler(pose.spin));
        break;
    case ClipKind::Flash:
    case ClipKind::Tint:
        m_tint = pose.tint;
        break;
    case ClipKind::None:
    case ClipKind::Move:
    case ClipKind::Bob:
        break;
    }
}

void Animator::ApplyOffset(const Vec3& offset)
{
    // Only the difference to the last offset is added. If the offset was 1 and a script has since
    // moved the object to x = 7, a new offset of 1.5 gives 7.5.
    transform().SetLocalPosition(transform().LocalPosition() + offset - m_appliedOffset);
    m_appliedOffset = offset;
}

} // namespace engine
