/*
 * Builds the overlay's scene objects on first need and then only switches them on and off. The
 * shown ad doubles as the "card is up" flag: ShowCard sets it, CloseCard clears it, and a second
 * card is refused in between. Each scene pointer may stay null, so it is tested before use while
 * the bookkeeping goes on regardless.
 */
#include "services/TestAdOverlay.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "services/TestAd.h"

bool TestAdOverlay::ShowCard(std::shared_ptr<TestAd> ad)
{
    if (m_shownAd != nullptr || ad == nullptr) {
        return false;
    }
    EnsureBuilt();
    if (m_kind != nullptr) {
        m_kind->SetText(ad->Format() == AdFormat::Rewarded ? "Rewarded video (test)" : "Interstitial (test)");
    }
    if (m_card != nullptr) {
        m_card->SetActive(true);
    }
    // Holding the ad by shared_ptr keeps it alive until its card closes, even if its creator drops
    // it.
    m_shownAd = std::move(ad);
    return true;
}

void TestAdOverlay::CloseCard()
{
    if (m_card != nullptr) {
        m_card->SetActive(false);
    }
    // The slot is emptied before the ad is told, so a handler reacting to the close can show
    // another card at once; the local pointer keeps the ad alive through the call.
    std::shared_ptr<TestAd> closed = std::move(m_shownAd);
    m_shownAd = nullptr;
    if (closed != nullptr) {
        closed->OnCardClosed();
    }
}

void TestAdOverlay::ShowBanner()
{
    EnsureBuilt();
    if (m_banner != nullptr) {
        m_banner->SetActive(true);
    }
    m_bannerShown = true;
}

void TestAdOverlay::EnsureBuilt()
{
    if (m_built) {
        return;
    }
    // Set before loading, so a missing template is not looked up again on every later call.
    m_built = true;
    engine::Engine& engine = engine::Engine::Instance();
    std::shared_ptr<const engine::Prefab> prefab = engine.GetAssets().LoadPrefab(TEMPLATE_PATH);
    if (prefab == nullptr) {
        engine::Log::Warning(std::string("Test ad overlay template missing: ") + TEMPLATE_PATH);
        return;
    }
    m_root = engine.GetScene().Instantiate(prefab.get());
    m_card = m_root->Find("Card");
    m_banner = m_root->Find("Banner");
    if (engine::GameObject* kind = m_root->Find("Card/Frame/txtKind")) {
        m_kind = kind->GetComponent<engine::Text>();
    }
    engine::GameObject* close = m_root->Find("Card/btnClose");
    if (engine::Button* button = close != nullptr ? close->GetComponent<engine::Button>() : nullptr) {
        std::weak_ptr<TestAdOverlay> self = weak_from_this();
        button->AddListener([self] {
            if (std::shared_ptr<TestAdOverlay> overlay = self.lock()) {
                overlay->CloseCard();
            }
        });
    }
}
