#pragma once
// Ids and small records of the advertising service: which back end serves the ads, the
// three ad formats, the reward a rewarded ad reports, and the ad unit ids per slot.

#include <optional>
#include <string>
#include <string_view>

/// Which advertising SDK serves the ads. None: nothing ever loads. Test: ads of our own
/// that load after a few seconds of game time and show as interface objects.
enum class AdBackend { None, Test };

/// The back end named "none" or "test" (ignoring case); nothing for any other text.
std::optional<AdBackend> AdBackendFromName(std::string_view name);

/// Banner: a strip along the top edge in the standard banner size, shown once loaded.
/// Interstitial: a full-screen ad between actions. Rewarded: full-screen, earns a reward.
enum class AdFormat { Banner, Interstitial, Rewarded };

struct AdReward {
    std::string type;
    double amount = 0.0;
};

/// The ad unit of each slot, handed to the SDK when an ad object is created.
struct AdUnitIds {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};
