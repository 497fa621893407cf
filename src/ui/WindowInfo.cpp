/*
 * Fills a window's settings from JSON, turning named choices into enum values.
 */
#include "ui/WindowInfo.h"

#include "engine/JsonSettings.h"

namespace {

OpenAnimType ReadAnimType(const nlohmann::json& settings, const char* key, OpenAnimType fallback)
{
    // The chosen name's position in this list is cast to the enum, so the list must keep the
    // enum's order: "Scale" is entry 2 and becomes value 2.
    return static_cast<OpenAnimType>(engine::JsonSettings::Choice(
        settings, key, {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"}, static_cast<int>(fallback)));
}

} // namespace

void WindowInfo::Load(const nlohmann::json& settings)
{
    using engine::JsonSettings;
    // Each field passes its current value as the fallback, so the defaults in the class hold for
    // absent keys.
    windowType = static_cast<WindowType>(
        JsonSettings::Choice(settings, "windowType", {"Normal", "Modal", "Tips", "System"}, static_cast<int>(windowType)));
    openAnimType = ReadAnimType(settings, "openAnimType", openAnimType);
    closeAnimType = ReadAnimType(settings, "closeAnimType", closeAnimType);
    animTime = JsonSettings::Float(settings, "animTime", animTime);
    closeOnEmpty = JsonSettings::Bool(settings, "closeOnEmpty", closeOnEmpty);
    mask = JsonSettings::Bool(settings, "mask", mask);
    defaultPos = JsonSettings::Vector3(settings, "defaultPos", defaultPos);
    openPos = JsonSettings::Vector3(settings, "openPos", openPos);
    group = JsonSettings::Int(settings, "group", group);
}
