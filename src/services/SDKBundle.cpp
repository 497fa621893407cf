/*
 * Keeps a token, the cached settings and the event sink in one heap state behind static calls.
 * State() builds that state on first touch and registers its deletion with GameReset, so a touch
 * after a reset starts empty again. Settings questions go through GetSDKSettings, which loads on
 * demand, while TrackCustomEvent only needs the sink. The level, player level and start-up calls
 * have empty bodies and reach neither.
 */
#include "services/SDKBundle.h"

#include "core/GameReset.h"
#include "engine/Engine.h"
#include "services/EventSink.h"
#include "services/SDKSettings.h"

#include <string>

namespace {

struct BundleState {
    std::string token;
    std::unique_ptr<SDKSettings> sdkSettings;
    std::unique_ptr<EventSink> sink;
};

// Returns a reference to the pointer itself, so State() can fill it and the tear-down can null it;
// a null here is what makes State() build again.
BundleState*& StatePointer()
{
    static BundleState* state = nullptr;
    return state;
}

/// The facade's state, made (and its tear-down registered) on first touch.
BundleState& State()
{
    BundleState*& state = StatePointer();
    if (state == nullptr) {
        state = new BundleState();
        GameReset::Register([] {
            delete StatePointer();
            StatePointer() = nullptr;
        });
    }
    return *state;
}

} // namespace

const SDKSettings* SDKBundle::GetSDKSettings()
{
    BundleState& state = State();
    if (state.sdkSettings == nullptr) {
        state.sdkSettings = SDKSettings::Load();
    }
    return state.sdkSettings.get();
}

void SDKBundle::OnGameStarted() {}

void SDKBundle::LevelStart(int, int, std::optional<int>) {}

void SDKBundle::LevelSuccess(int, int, std::optional<int>) {}

void SDKBundle::LevelFailed(int, int, std::optional<int>) {}

void SDKBundle::LevelRestart(int, int, std::optional<int>) {}

void SDKBundle::SetPlayerLevel(int) {}

void SDKBundle::ClearPlayerLevel() {}

void SDKBundle::TrackCustomEvent(const std::string& eventName, const EventProperties* properties)
{
    // Returning before State() means a null map does not even create the state.
    if (properties == nullptr) {
        return;
    }
    if (EventSink* sink = State().sink.get()) {
        sink->Write(engine::Engine::Instance().GetTime().GameTime(), eventName, *properties);
    }
}

std::string SDKBundle::UpdateAdjustToken(const SDKSettings& settings)
{
    State().token = settings.adjustAndroidToken;
    return State().token;
}

bool SDKBundle::IsEnableGameAnalytics()
{
    // Settings that cannot be loaded count as switched off; IsEnableAdjust follows the same rule.
    const SDKSettings* settings = GetSDKSettings();
    return settings != nullptr && settings->enableGameAnalytics;
}

bool SDKBundle::IsEnableAdjust()
{
    const SDKSettings* settings = GetSDKSettings();
    return settings != nullptr && settings->enableAdjust;
}

std::string SDKBundle::getToken()
{
    const SDKSettings* settings = GetSDKSettings();
    if (settings == nullptr) {
        return {};
    }
    std::string token = settings->adjustAndroidToken;
    // Removes the space character only, from a copy: "ab cd" gives "abcd", and the cached record
    // keeps its spaces.
    std::erase(token, ' ');
    return token;
}

// The reference points into the state, so it must not be kept across a reset, which deletes the
// string.
const std::string& SDKBundle::token() { return State().token; }

// The move destroys the sink installed before, which closes its file.
void SDKBundle::SetEventSink(std::unique_ptr<EventSink> sink) { State().sink = std::move(sink); }
