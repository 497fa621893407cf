/*
 * Shows one reward's amounts and reports where its coin picture stands. GetCoin only stores the
 * numbers; OnPreOpen writes them to the texts, so a call after that changes nothing on screen
 * until the next opening. The close button's listener lives from InitMsg to ClearMsg.
 */
#include "ui/GetWindow.h"

#include "core/ShortNumber.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "services/AdsManager.h"

#include <string>

void GetWindow::InitCtrl()
{
    txtCoin = Util::GetChildControl<engine::Text>(&gameObject(), "Root/background/Building/txtCoin");
    txtEXP = Util::GetChildControl<engine::Text>(&gameObject(), "Root/background/Building/txtEXP");
    if (engine::GameObject* coin = Util::GetChild(&gameObject(), "Root/background/Building/imgCoin")) {
        imgCoin = &coin->GetTransform();
    }
    btnClose = Util::GetChildControl<engine::Button>(&gameObject(), "Root/btnClose");
}

void GetWindow::InitMsg()
{
    if (btnClose != nullptr) {
        m_closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    }
}

void GetWindow::ClearMsg()
{
    if (btnClose != nullptr) {
        btnClose->RemoveListener(m_closeListener);
    }
}

void GetWindow::GetCoin(int coin, int exp)
{
    Coin = coin;
    EXP = exp;
}

void GetWindow::OnPreOpen()
{
    if (txtCoin != nullptr) {
        txtCoin->SetText(ShortNumber::Format(Coin));
    }
    if (txtEXP != nullptr) {
        txtEXP->SetText(ShortNumber::Format(EXP));
    }
}

std::optional<engine::Vec3> GetWindow::CoinPosition() const
{
    // Callers must handle an empty result: the window is closed or the layout has no coin picture.
    if (!hasOpen || imgCoin == nullptr) {
        return std::nullopt;
    }
    return imgCoin->Position();
}

void GetWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<GetWindow>(); }

void GetWindow::OnClose()
{
    // The base close runs first, and the interstitial is requested after it.
    BaseWindow::OnClose();
    AdsManager::LogAndShowInterstitial();
}
