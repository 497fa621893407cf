#pragma once
// The back end of a desktop without an advertising SDK: initialising completes at once,
// ad objects exist but never load, so nothing is ever shown.

#include "services/AdSdk.h"

class NoneAdSdk : public AdSdk {
public:
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<AdObject> CreateAd(AdFormat format, const std::string& unitId) override;
};
