#pragma once
// The test advertising back end (--ads test): ads of our own that load after a few
// seconds of game time and show as interface objects (TestAd, TestAdOverlay), so the
// whole ad cycle can be seen and tested without an advertising network. Unit ids are
// accepted as given, empty ones included.

#include "services/AdSdk.h"

#include <memory>

class TestAdOverlay;

class TestAdSdk : public AdSdk {
public:
    TestAdSdk();
    ~TestAdSdk() override;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<AdObject> CreateAd(AdFormat format, const std::string& unitId) override;

    TestAdOverlay& Overlay() { return *m_overlay; }

private:
    std::shared_ptr<TestAdOverlay> m_overlay;
};
