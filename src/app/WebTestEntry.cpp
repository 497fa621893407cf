/*
 * Reads a preference, an interface position and the frame count from the running engine and, in a
 * web build, hands them to JavaScript. Both text queries share one answer buffer there, so the
 * page must copy one answer before asking for the next.
 */
#include "app/WebTestEntry.h"

#include "app/PreferenceText.h"
#include "app/ScriptRunner.h"
#include "core/NumberText.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UIRect.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

std::optional<std::string> WebTestEntry::Preference(std::string_view key)
{
    std::optional<engine::PreferenceValue> value = engine::Engine::Instance().Preferences().Get(key);
    if (!value) {
        return std::nullopt;
    }
    return PreferenceText::Format(*value);
}

std::optional<std::string> WebTestEntry::UiCentre(std::string_view path)
{
    engine::GameObject* object = ScriptRunner::FindObject(path);
    engine::UIRect* rect = object != nullptr ? object->GetComponent<engine::UIRect>() : nullptr;
    // A missing object leaves rect null, so the first test also guards the call on object.
    if (rect == nullptr || !object->ActiveInHierarchy()) {
        return std::nullopt;
    }
    const engine::Vec2 centre = rect->ScreenCenter();
    const engine::Screen& screen = engine::Engine::Instance().GetScreen();
    return NumberText::FormatDouble(centre.x) + " " + NumberText::FormatDouble(centre.y) + " " +
           std::to_string(screen.Width()) + " " + std::to_string(screen.Height());
}

long long WebTestEntry::Frames() { return engine::Engine::Instance().GetTime().FrameCount(); }

#if defined(__EMSCRIPTEN__)

namespace {

/// Holds the last answer until the page has read it (the next call replaces it).
const char* Answer(const std::optional<std::string>& text)
{
    static std::string answer;
    if (!text) {
        return nullptr;
    }
    answer = *text;
    // An empty text still gives a non-null pointer, which keeps it distinct from no answer.
    return answer.c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* forgeyard_test_pref(const char* key)
{
    // A null key is looked up as empty text, since a string_view must not be built from null.
    return Answer(WebTestEntry::Preference(key != nullptr ? key : ""));
}

EMSCRIPTEN_KEEPALIVE const char* forgeyard_test_ui_centre(const char* path)
{
    return Answer(WebTestEntry::UiCentre(path != nullptr ? path : ""));
}

// A double reaches JavaScript as a plain number, exact up to 2^53 frames.
EMSCRIPTEN_KEEPALIVE double forgeyard_test_frames() { return static_cast<double>(WebTestEntry::Frames()); }
}

#endif
