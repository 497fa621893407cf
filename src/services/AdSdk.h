#pragma once
// The advertising SDK as the game sees it: initialise once, then make one ad object per
// ad unit and use each for one show. Back ends: NoneAdSdk (nothing ever loads) and
// TestAdSdk (ads of our own, drawn as interface objects).

#include "services/AdTypes.h"

#include <functional>
#include <memory>
#include <string>

class AdObject;

class AdSdk {
public:
    virtual ~AdSdk() = default;

    /// The back end of that name; never null.
    static std::unique_ptr<AdSdk> Create(AdBackend backend);

    /// Called once, before any ad is made; `onComplete` runs when the SDK is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// A new, unloaded ad object of `format` for `unitId`; never null.
    virtual std::shared_ptr<AdObject> CreateAd(AdFormat format, const std::string& unitId) = 0;
};
