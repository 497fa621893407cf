#pragma once
// The settings of the publisher's SDK bundle and of the advertising slots, read from the
// JSON asset "SDKBundle/Settings" (keys named like the fields). Keys, tokens and ad unit
// ids are configuration outside the program: the shipped asset leaves every value empty
// or false. A key that is missing or of the wrong kind keeps its default.

#include <memory>
#include <string>

class SDKSettings {
public:
    static constexpr const char* ASSET_PATH = "SDKBundle/Settings";

    /// The settings asset under the engine's assets root, or null when it is missing or is
    /// not a JSON object (logged as a warning).
    static std::unique_ptr<SDKSettings> Load();

    bool enableGameAnalytics = false;
    std::string gameAnalyticsAndroidGameKey;
    std::string gameAnalyticsAndroidSecretKey;
    std::string gameAnalyticsIosGameKey;
    std::string gameAnalyticsIosSecretKey;
    std::string facebookAppId;
    bool enableAdjust = false;
    std::string adjustIOSToken;
    std::string adjustAndroidToken;
    std::string EditorIdfa;
    /// Serve ads from the test back end when the command line does not choose one.
    bool adsTestBackend = false;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
};
