/*
 * Owns the one overlay that all ads created here point to weakly, so they share a single card and
 * banner, and ads outliving this object find no overlay.
 */
#include "services/TestAdSdk.h"

#include "services/TestAd.h"
#include "services/TestAdOverlay.h"

TestAdSdk::TestAdSdk() : m_overlay(std::make_shared<TestAdOverlay>()) {}

TestAdSdk::~TestAdSdk() = default;

void TestAdSdk::Initialize(std::function<void()> onComplete)
{
    if (onComplete) {
        onComplete();
    }
}

std::shared_ptr<AdObject> TestAdSdk::CreateAd(AdFormat format, const std::string&)
{
    return std::make_shared<TestAd>(format, m_overlay);
}
