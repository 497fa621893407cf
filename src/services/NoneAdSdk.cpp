/*
 * Completes initialisation inside the call itself and hands out ads whose Load and Show have empty
 * bodies, so a caller has to cope with IsLoaded staying false.
 */
#include "services/NoneAdSdk.h"

#include "services/AdObject.h"

namespace {

/// An ad that never loads.
class UnfilledAd : public AdObject {
public:
    using AdObject::AdObject;
    void Load() override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

} // namespace

void NoneAdSdk::Initialize(std::function<void()> onComplete)
{
    if (onComplete) {
        onComplete();
    }
}

std::shared_ptr<AdObject> NoneAdSdk::CreateAd(AdFormat format, const std::string&)
{
    return std::make_shared<UnfilledAd>(format);
}
