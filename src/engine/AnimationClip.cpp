/*
 * Builds an AnimationClip from JSON settings, passing each field's own initial value to its reader
 * so that the defaults stay in the type.
 */
#include "engine/AnimationClip.h"

#include "engine/JsonSettings.h"

#include <nlohmann/json.hpp>

namespace engine {

AnimationClip AnimationClip::FromJson(const nlohmann::json& settings)
{
    AnimationClip clip;
    // The result is cast straight to ClipKind, so the names must stay in the enum's order.
    clip.kind = static_cast<ClipKind>(JsonSettings::Choice(
        settings, "kind", {"none", "scalePulse", "grow", "move", "bob", "flash", "tint", "spin"}, 0));
    clip.duration = JsonSettings::Float(settings, "duration", clip.duration);
    clip.loop = JsonSettings::Bool(settings, "loop", clip.loop);
    clip.amount = JsonSettings::Vector3(settings, "amount", clip.amount);
    clip.color = JsonSettings::ReadColor(settings, "color", clip.color);
    clip.next = JsonSettings::String(settings, "next", clip.next);
    // A missing or non-array "events" adds no marks; otherwise marks keep their order in the array
    // and are not sorted by time.
    if (auto it = settings.find("events"); it != settings.end() && it->is_array()) {
        for (const nlohmann::json& mark : *it) {
            clip.events.push_back({JsonSettings::Float(mark, "time", 0.0f), JsonSettings::String(mark, "name", "")});
        }
    }
    return clip;
}

} // namespace engine
