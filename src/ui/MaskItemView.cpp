/*
 * Moves a reusable mask in behind a window and hides it when freed.
 */
#include "ui/MaskItemView.h"

#include "engine/GameObject.h"

void MaskItemView::SetData(engine::Transform* winTR)
{
    engine::Transform& maskTR = m_itemGO->GetTransform();
    m_itemGO->SetLayer(winTR->gameObject().Layer());
    m_itemGO->SetName("Mask");
    maskTR.SetParent(winTR->Parent(), false);
    const int index = winTR->GetSiblingIndex();
    // A window at index 3 gives that place to the mask and ends at 4.
    maskTR.SetSiblingIndex(index);
    winTR->SetSiblingIndex(index + 1);
    m_state = UIMaskState::Use;
    m_itemGO->SetActive(true);
}

void MaskItemView::ClearData()
{
    m_state = UIMaskState::None;
    m_itemGO->SetActive(false);
}
