/*
 * Finds the settings asset through the engine, parses it and copies its values into a new record
 * that the caller owns. A path that does not resolve, a file that does not open and text that is
 * not a JSON object all end in the same warning and a null result. Nothing is cached here, so each
 * Load reads the file again.
 */
#include "services/SDKSettings.h"

#include "engine/Engine.h"
#include "engine/JsonSettings.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test turns into nullopt instead of a throw.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    // Valid JSON can still be the wrong shape: [1, 2] parses but is an array, and the lookups by
    // key need an object.
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

} // namespace

std::unique_ptr<SDKSettings> SDKSettings::Load()
{
    using engine::JsonSettings;
    std::optional<std::filesystem::path> file = engine::Engine::Instance().GetAssets().Resolve(ASSET_PATH, ".json");
    // An unresolved path skips the read, so a single test covers both kinds of failure.
    std::optional<nlohmann::json> json = file ? ReadJson(*file) : std::nullopt;
    if (!json) {
        engine::Log::Warning(std::string("SDK settings asset missing or unreadable: ") + ASSET_PATH);
        return nullptr;
    }
    auto settings = std::make_unique<SDKSettings>();
    settings->enableGameAnalytics = JsonSettings::Bool(*json, "enableGameAnalytics", false);
    settings->gameAnalyticsAndroidGameKey = JsonSettings::String(*json, "gameAnalyticsAndroidGameKey", "");
    settings->gameAnalyticsAndroidSecretKey = JsonSettings::String(*json, "gameAnalyticsAndroidSecretKey", "");
    settings->gameAnalyticsIosGameKey = JsonSettings::String(*json, "gameAnalyticsIosGameKey", "");
    settings->gameAnalyticsIosSecretKey = JsonSettings::String(*json, "gameAnalyticsIosSecretKey", "");
    settings->facebookAppId = JsonSettings::String(*json, "facebookAppId", "");
    settings->enableAdjust = JsonSettings::Bool(*json, "enableAdjust", false);
    settings->adjustIOSToken = JsonSettings::String(*json, "adjustIOSToken", "");
    settings->adjustAndroidToken = JsonSettings::String(*json, "adjustAndroidToken", "");
    settings->EditorIdfa = JsonSettings::String(*json, "EditorIdfa", "");
    settings->adsTestBackend = JsonSettings::Bool(*json, "adsTestBackend", false);
    settings->bannerAdUnitId = JsonSettings::String(*json, "bannerAdUnitId", "");
    settings->interstitialAdUnitId = JsonSettings::String(*json, "interstitialAdUnitId", "");
    settings->rewardedAdUnitId = JsonSettings::String(*json, "rewardedAdUnitId", "");
    return settings;
}
