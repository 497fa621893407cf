#pragma once
// An ad of the test back end. Load() completes after LOAD_SECONDS of game time (a routine
// on the engine's runner that holds the ad weakly, so an ad dropped while loading simply
// never completes). A loaded banner shows the overlay's strip at once; a loaded
// interstitial or rewarded ad shows the overlay's card on Show() and is used up by it
// (it loads no more). When the card closes, a rewarded ad reports its reward and then
// that it closed; an interstitial only that it closed.

#include "engine/Routine.h"
#include "services/AdObject.h"

#include <memory>

class TestAdOverlay;

class TestAd : public AdObject {
public:
    static constexpr float LOAD_SECONDS = 3.0f;
    static constexpr const char* REWARD_TYPE = "Reward";
    static constexpr double REWARD_AMOUNT = 1.0;

    TestAd(AdFormat format, std::weak_ptr<TestAdOverlay> overlay);

    /// A load already started or completed, or an ad already shown, is not loaded again.
    void Load() override;
    bool IsLoaded() const override { return m_loaded; }
    /// Shows the card when loaded and no other card is up; the ad is then used up.
    void Show() override;

    /// Called by the overlay after it has hidden this ad's card.
    void OnCardClosed();

private:
    static engine::Routine CoLoad(std::weak_ptr<AdObject> ad);
    void CompleteLoad();

    std::weak_ptr<TestAdOverlay> m_overlay;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_used = false;
};
