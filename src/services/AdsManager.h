#pragma once
// The game's three advertising slots (banner, interstitial, rewarded) over an AdSdk.
//
// Life cycle: Awake sets Instance (cleared only by GameReset). Start initialises the SDK
// once, then loads one interstitial and one rewarded ad. Every ad object serves one show:
// a shown interstitial is replaced at once by a newly loading one; a rewarded ad is
// replaced when its reward is earned and again when it is closed (the later one wins).
// A show finds nothing to do while its ad is missing or still loading: no retry, no log.
// Load and show failures are not listened to. Nothing happens per frame.
//
// The SDK is chosen before Start with SetSdk; without one, Start takes the test back end
// when the settings ask for it and the none back end otherwise. Ad unit ids come from the
// settings (empty when the asset is missing).

#include "core/Signal.h"
#include "engine/Component.h"
#include "services/AdTypes.h"

#include <memory>

class AdObject;
class AdSdk;

class AdsManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "AdsManager";

    AdsManager();
    ~AdsManager() override;

    /// The live manager, or null when the scene has none.
    static AdsManager* Instance();
    /// Writes the log line "inter", then asks the live manager, if any, for an interstitial.
    static void LogAndShowInterstitial();

    void Awake() override;
    void Start() override;

    /// The SDK the manager uses; refused (logged) once Start has initialised one.
    void SetSdk(std::unique_ptr<AdSdk> sdk);
    AdSdk* Sdk() const { return m_sdk.get(); }

    /// The three requests do nothing before Start has initialised the SDK.
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestBanner();
    void ShowInterstitial();
    void ShowBanner();
    void ShowRewarded();

    /// Whether a rewarded ad is loaded and ShowRewarded would show it.
    bool RewardedReady() const;

    void HandleRewardedAdLoaded();
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();

    std::shared_ptr<AdObject> bannerView;
    std::shared_ptr<AdObject> interstitial;
    std::shared_ptr<AdObject> rewardedAd;
    AdUnitIds unitIds;
    /// The player watched a rewarded ad to its end (sent before the next one loads).
    Signal<> rewardEarned;

private:
    std::unique_ptr<AdSdk> m_sdk;
    bool m_sdkInitialized = false;
};
