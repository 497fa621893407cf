#pragma once
// The analytics facade: the events the game reports and the settings of the publisher's
// SDK bundle. Events go to the installed EventSink (--events FILE) and nowhere without one.
//
// Events the game reports, each with exactly one property:
//   "LevelUp"      key: BuildType name of the upgraded line   value: its new level (int)
//   "Build"        key: BuildType name of the built line      value: its new level (int)
//   "OrderFinish"  key: FloorType name of the order's weapon  value: "Coin_<coins>_Exp_<exp>"
// and one with three properties, when the coins earned while away are collected:
//   "AwayCollect"  "Seconds" (int, the time away), "Coin" (double, as paid), "Doubled" (bool)
//
// State: `token`, the cached settings and the sink are reset on first touch and by
// GameReset. The settings load lazily on the first SDKSettings() read; when the asset is
// missing the read gives null and is tried again next time. OnGameStarted and
// TrackCustomEvent never read the settings.

#include "services/EventValue.h"

#include <memory>
#include <optional>
#include <string>

class EventSink;
class SDKSettings;

enum class AnalyticsProvider { VexoAnalytics = 0, GameAnalytics = 1 };

class SDKBundle {
public:
    static constexpr const char* Version = "1.0.2";

    /// The settings record, loading it on first use; null while the asset is missing.
    static const SDKSettings* GetSDKSettings();

    /// Called once at the end of start-up.
    static void OnGameStarted();
    static void LevelStart(int level, int attempt, std::optional<int> score = std::nullopt);
    static void LevelSuccess(int level, int attempt, std::optional<int> score = std::nullopt);
    static void LevelFailed(int level, int attempt, std::optional<int> score = std::nullopt);
    static void LevelRestart(int level, int attempt, std::optional<int> score = std::nullopt);
    static void SetPlayerLevel(int level);
    static void ClearPlayerLevel();

    /// Reports `eventName` with its properties to the sink; a null map reports nothing.
    static void TrackCustomEvent(const std::string& eventName, const EventProperties* properties);
    /// Sets `token` to the record's adjustAndroidToken and returns it.
    static std::string UpdateAdjustToken(const SDKSettings& settings);
    static bool IsEnableGameAnalytics();
    static bool IsEnableAdjust();
    /// The settings' adjustAndroidToken without spaces; empty while the asset is missing.
    static std::string getToken();

    static const std::string& token();
    /// The sink events go to from now on (null: nowhere). The facade owns it.
    static void SetEventSink(std::unique_ptr<EventSink> sink);
};
