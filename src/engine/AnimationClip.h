#pragma once
// One animator state's procedural clip. Offsets are relative to the object's rest pose.
//   None       holds the rest pose (an "idle" state)
//   ScalePulse scale swells by `amount` (per axis, 0.2 = +20 %) and back, once per duration
//   Grow       scale goes from `amount.x` times the rest scale up to the rest scale
//   Move       position slides from rest to rest + `amount` over the duration, then holds
//   Bob        position swings rest ± `amount` on a sine, one cycle per duration
//   Flash      tint goes to `color` and back to white over the duration
//   Tint       tint goes from white to `color` over the duration, then holds
//   Spin       turns by `amount` (Euler degrees) over the duration
// Events fire at their time within each pass of the clip.

#include "engine/Color.h"
#include "engine/VectorMath.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

enum class ClipKind { None, ScalePulse, Grow, Move, Bob, Flash, Tint, Spin };

struct AnimationEventMark {
    float time = 0.0f;
    std::string name;
};

struct AnimationClip {
    ClipKind kind = ClipKind::None;
    float duration = 1.0f;
    bool loop = false;
    Vec3 amount{0.0f};
    Color color = COLOR_WHITE;
    /// State entered when a non-looping clip ends; empty keeps the last pose.
    std::string next;
    std::vector<AnimationEventMark> events;

    /// Keys: "kind", "duration", "loop", "amount" [x,y,z] | number, "color", "next",
    /// "events": [ { "time": t, "name": "ShowUI" } ].
    static AnimationClip FromJson(const nlohmann::json& settings);
};

} // namespace engine
