/*
 * Keeps a loaded ad ready for the interstitial and rewarded slots and loads a banner only on
 * request. Start picks the back end, initialises it and issues the first two requests; after that,
 * shows and ad events trigger the replacements. Each request overwrites its slot's shared pointer,
 * dropping the manager's hold on the previous ad.
 */
#include "services/AdsManager.h"

#include "core/GameReset.h"
#include "engine/Log.h"
#include "services/AdObject.h"
#include "services/AdSdk.h"
#include "services/SDKBundle.h"
#include "services/SDKSettings.h"

namespace {

AdsManager*& InstancePointer()
{
    static AdsManager* instance = nullptr;
    return instance;
}

} // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Instance() { return InstancePointer(); }

void AdsManager::LogAndShowInterstitial()
{
    engine::Log::Info("inter");
    if (AdsManager* manager = Instance()) {
        manager->ShowInterstitial();
    }
}

void AdsManager::Awake()
{
    if (InstancePointer() == nullptr) {
        // The reset hook is registered only while the slot is empty, so a second manager's Awake
        // takes over the instance without adding another hook.
        GameReset::Register([] { InstancePointer() = nullptr; });
    }
    InstancePointer() = this;
}

void AdsManager::Start()
{
    const SDKSettings* settings = SDKBundle::GetSDKSettings();
    if (settings != nullptr) {
        unitIds = {settings->bannerAdUnitId, settings->interstitialAdUnitId, settings->rewardedAdUnitId};
    }
    // An SDK handed over through SetSdk takes precedence over the settings.
    if (m_sdk == nullptr) {
        const bool test = settings != nullptr && settings->adsTestBackend;
        m_sdk = AdSdk::Create(test ? AdBackend::Test : AdBackend::None);
    }
    m_sdk->Initialize([] {});
    // Must be set before the two requests below, which return early without it. The completion
    // callback is empty, so nothing here waits for it.
    m_sdkInitialized = true;
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void AdsManager::SetSdk(std::unique_ptr<AdSdk> sdk)
{
    if (m_sdkInitialized) {
        engine::Log::Warning("AdsManager: the ad SDK is chosen before start; kept the running one");
        return;
    }
    m_sdk = std::move(sdk);
}

void AdsManager::RequestInterstitial()
{
    if (!m_sdkInitialized) {
        return;
    }
    interstitial = m_sdk->CreateAd(AdFormat::Interstitial, unitIds.interstitial);
    interstitial->Load();
}

void AdsManager::CreateAndLoadRewardedAd()
{
    if (!m_sdkInitialized) {
        return;
    }
    rewardedAd = m_sdk->CreateAd(AdFormat::Rewarded, unitIds.rewarded);
    rewardedAd->SubscribeLoaded([this] { HandleRewardedAdLoaded(); });
    rewardedAd->SubscribeEarnedReward([this](const AdReward& reward) { HandleUserEarnedReward(reward); });
    rewardedAd->SubscribeClosed([this] { HandleRewardedAdClosed(); });
    // Loading starts after the handlers are attached, so even a load that completes at once is
    // reported.
    rewardedAd->Load();
}

void AdsManager::RequestBanner()
{
    if (!m_sdkInitialized) {
        return;
    }
    bannerView = m_sdk->CreateAd(AdFormat::Banner, unitIds.banner);
    bannerView->Load();
}

void AdsManager::ShowInterstitial()
{
    if (interstitial != nullptr && interstitial->IsLoaded()) {
        interstitial->Show();
        // Requested only after a successful show; an ad still loading is kept rather than
        // restarted.
        RequestInterstitial();
    }
}

void AdsManager::ShowBanner() { RequestBanner(); }

bool AdsManager::RewardedReady() const { return rewardedAd != nullptr && rewardedAd->IsLoaded(); }

void AdsManager::ShowRewarded()
{
    if (RewardedReady()) {
        rewardedAd->Show();
    }
}

void AdsManager::HandleRewardedAdLoaded() {}

void AdsManager::HandleUserEarnedReward(const AdReward&)
{
    // Listeners run while rewardedAd still holds the ad just watched. Replacing it inside its own
    // event is possible because AdObject keeps itself alive while firing.
    rewardEarned.Emit();
    CreateAndLoadRewardedAd();
}

void AdsManager::HandleRewardedAdClosed() { CreateAndLoadRewardedAd(); }
