/*
 * Shows one pooled earnings text and gives it back after a delay. Load must run before Awake,
 * which uses the stored path to find the text. SetData then starts the wait, and ClearData ends
 * the use by recycling the object and having the floor view drop it from its list.
 */
#include "scene/FxEarnProxy.h"

#include "core/CoDelegator.h"
#include "core/InstantiateMgr.h"
#include "core/ShortNumber.h"
#include "engine/JsonSettings.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "engine/WorldLabel.h"
#include "scene/FloorView.h"

#include <nlohmann/json.hpp>

void FxEarnProxy::Load(const nlohmann::json& settings)
{
    m_txtEarnPath = engine::JsonSettings::String(settings, "txtEarn", std::string());
}

void FxEarnProxy::Awake()
{
    animEarn = gameObject().GetComponent<engine::Animator>();
    engine::GameObject* textObject = m_txtEarnPath.empty() ? &gameObject() : gameObject().Find(m_txtEarnPath);
    txtEarn = textObject != nullptr ? textObject->GetComponent<engine::TextMesh>() : nullptr;
    engine::WorldLabel::Attach(&gameObject(), nullptr);
}

std::string FxEarnProxy::EarnText(double gain)
{
    std::string text = "+";
    return text += ShortNumber::Format(gain);
}

void FxEarnProxy::SetData(std::string text, FloorView* floorView)
{
    m_floorView = floorView;
    m_state = ItemState::InUse;
    if (animEarn != nullptr) {
        // A reused object's animation may stand where its last showing left it, so it is rewound
        // for each new gain.
        animEarn->Rewind();
    }
    if (txtEarn != nullptr) {
        txtEarn->SetText(std::move(text));
    }
    gameObject().SetActive(true);
    CoDelegator::Instance().StartCoroutine(Delay());
}

engine::Routine FxEarnProxy::Delay()
{
    co_await engine::Wait(2.0f);
    ClearData();
}

void FxEarnProxy::ClearData()
{
    m_state = ItemState::None;
    InstantiateMgr::Instance().RecoveryObject(&gameObject());
    // A pop-up shown without a floor view has no list to leave.
    if (m_floorView != nullptr) {
        m_floorView->HideEarn(this);
    }
}
