/*
 * Moves an ad through loading, loaded and used with three flags, handing the visible part to a
 * weakly held overlay. Load starts a timed routine that ends in CompleteLoad; Show passes the ad
 * to the overlay, which later calls OnCardClosed.
 */
#include "services/TestAd.h"

#include "engine/Engine.h"
#include "engine/RoutineRunner.h"
#include "services/TestAdOverlay.h"

TestAd::TestAd(AdFormat format, std::weak_ptr<TestAdOverlay> overlay) : AdObject(format), m_overlay(std::move(overlay))
{
}

void TestAd::Load()
{
    if (m_loading || m_loaded || m_used) {
        return;
    }
    m_loading = true;
    // weak_from_this only yields a usable pointer when a shared_ptr owns the ad, so create it that
    // way.
    engine::Engine::Instance().Routines().Start(CoLoad(weak_from_this()));
}

engine::Routine TestAd::CoLoad(std::weak_ptr<AdObject> ad)
{
    co_await engine::Wait(LOAD_SECONDS);
    if (std::shared_ptr<AdObject> loaded = ad.lock()) {
        // The cast relies on Load being the only starter of this routine, passing the ad itself.
        static_cast<TestAd&>(*loaded).CompleteLoad();
    }
}

void TestAd::CompleteLoad()
{
    m_loading = false;
    m_loaded = true;
    if (Format() == AdFormat::Banner) {
        if (std::shared_ptr<TestAdOverlay> overlay = m_overlay.lock()) {
            overlay->ShowBanner();
        }
    }
    FireLoaded();
}

void TestAd::Show()
{
    if (!m_loaded || Format() == AdFormat::Banner) {
        return;
    }
    std::shared_ptr<TestAdOverlay> overlay = m_overlay.lock();
    if (overlay == nullptr) {
        return;
    }
    auto self = std::static_pointer_cast<TestAd>(shared_from_this());
    // A refused card leaves the flags alone, so the ad stays loaded and Show can be tried again.
    if (overlay->ShowCard(self)) {
        m_loaded = false;
        m_used = true;
    }
}

void TestAd::OnCardClosed()
{
    if (Format() == AdFormat::Rewarded) {
        FireEarnedReward(AdReward{REWARD_TYPE, REWARD_AMOUNT});
    }
    FireClosed();
}
