#pragma once
// What the test ad back end puts on the screen: the interface template
// "ui/Prefab/AdOverlay", copied into the scene on first use, a layer of its own above
// every window layer:
//   "Card"            full-screen "Advertisement" card of a shown interstitial or rewarded
//                     ad; it covers the whole canvas and is a ray-cast target, so it takes
//                     the pointer until it is closed
//   "Card/Frame/txtKind" which kind of ad the card stands for
//   "Card/btnClose"   closes the card and tells the shown ad
//   "Banner"          the strip of a loaded banner along the top edge
// The copy belongs to the scene; the close button holds the overlay weakly, so it does
// nothing once the overlay is gone. A missing template is logged once and shows nothing,
// but the ads still run their cycle.

#include "services/AdTypes.h"

#include <memory>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class TestAd;

class TestAdOverlay : public std::enable_shared_from_this<TestAdOverlay> {
public:
    static constexpr const char* TEMPLATE_PATH = "ui/Prefab/AdOverlay";

    /// Shows the card for `ad`, which is told when the card closes. Refused (false) while
    /// another ad's card is up.
    bool ShowCard(std::shared_ptr<TestAd> ad);
    bool CardShown() const { return m_shownAd != nullptr; }
    /// The close button's handler: hides the card, then tells its ad.
    void CloseCard();
    void ShowBanner();
    bool BannerShown() const { return m_bannerShown; }
    /// The overlay's scene object, or null before first use or when the template is missing.
    engine::GameObject* Root() const { return m_root; }

private:
    void EnsureBuilt();

    bool m_built = false;
    engine::GameObject* m_root = nullptr;
    engine::GameObject* m_card = nullptr;
    engine::Text* m_kind = nullptr;
    engine::GameObject* m_banner = nullptr;
    std::shared_ptr<TestAd> m_shownAd;
    bool m_bannerShown = false;
};
