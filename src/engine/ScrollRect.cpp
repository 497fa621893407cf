/*
 * Turns pointer input into a vertical offset of the content. A press on the viewport starts
 * tracking and records the pointer's height and the current offset; while it is held, the offset
 * becomes the recorded one plus the travel since. Offsets count from m_restY, which Awake records,
 * so Awake must come before any of them is set.
 */
#include "engine/ScrollRect.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/JsonSettings.h"
#include "engine/UIRaycast.h"
#include "engine/UIRect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void ReleaseButtons(const Transform& node)
{
    if (Button* button = node.gameObject().GetComponent<Button>()) {
        button->SetPressed(false);
    }
    for (const Transform* child : node.Children()) {
        ReleaseButtons(*child);
    }
}

// The ancestor itself counts as within; a null node gives false.
bool IsWithin(const Transform* node, const Transform& ancestor)
{
    for (; node != nullptr; node = node->Parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void ScrollRect::Load(const nlohmann::json& settings)
{
    m_viewportPath = JsonSettings::String(settings, "viewport", m_viewportPath);
    m_contentPath = JsonSettings::String(settings, "content", m_contentPath);
    m_dragThreshold = JsonSettings::Float(settings, "dragThreshold", m_dragThreshold);
}

void ScrollRect::Awake()
{
    GameObject* viewport = m_viewportPath.empty() ? &gameObject() : gameObject().Find(m_viewportPath);
    GameObject* content = gameObject().Find(m_contentPath);
    m_viewport = viewport != nullptr ? viewport->GetComponent<UIRect>() : nullptr;
    m_content = content != nullptr ? content->GetComponent<UIRect>() : nullptr;
    if (m_content != nullptr) {
        m_restY = m_content->AnchoredPosition().y;
    }
}

float ScrollRect::VerticalOffset() const { return m_content != nullptr ? m_content->AnchoredPosition().y - m_restY : 0.0f; }

void ScrollRect::SetVerticalOffset(float offset)
{
    if (m_content == nullptr) {
        return;
    }
    Vec2 position = m_content->AnchoredPosition();
    // With a rest height of -20, content 900 high and a viewport of 600, MaxOffset is 300, so an
    // offset of 350 places the content at 280.
    position.y = m_restY + std::clamp(offset, 0.0f, MaxOffset());
    m_content->SetAnchoredPosition(position);
}

float ScrollRect::MaxOffset() const
{
    if (m_content == nullptr || m_viewport == nullptr) {
        return 0.0f;
    }
    // Content shorter than the viewport would give a negative range, which the clamp in
    // SetVerticalOffset must not get.
    return std::max(0.0f, m_content->Size().y - m_viewport->Size().y);
}

void ScrollRect::Update()
{
    const Input& input = Engine::Instance().GetInput();
    // The three tests are independent, so a press and a release reported in one frame are both
    // handled and leave tracking off.
    if (input.PointerDown()) {
        m_tracking = PressStartsHere(input.PointerPosition());
        m_dragging = false;
        if (m_tracking) {
            BeginTracking();
        }
    }
    if (m_tracking && input.PointerHeld()) {
        Track();
    }
    if (input.PointerUp()) {
        m_tracking = false;
        m_dragging = false;
    }
}

bool ScrollRect::PressStartsHere(const Vec2& pixel) const
{
    if (m_viewport == nullptr || m_content == nullptr || !m_viewport->ContainsScreenPoint(pixel)) {
        return false;
    }
    const Graphic* hit = UIRaycast::TopmostGraphic(pixel);
    // A graphic lying over the viewport but outside its subtree takes the press, and no scroll
    // starts.
    return hit != nullptr && IsWithin(&hit->transform(), m_viewport->transform());
}

void ScrollRect::BeginTracking()
{
    const std::optional<float> height = PointerHeight();
    // A press that cannot be mapped into the viewport is dropped, since there is no height to
    // measure from.
    m_tracking = height.has_value();
    m_startHeight = height.value_or(0.0f);
    m_startOffset = VerticalOffset();
}

void ScrollRect::Track()
{
    const std::optional<float> height = PointerHeight();
    if (!height) {
        return;
    }
    const float travel = *height - m_startHeight;
    // At a threshold of 12, a travel of 11 moves nothing, while 12 or -12 starts the drag with the
    // full travel applied. Once dragging, moving back under the threshold keeps scrolling.
    if (!m_dragging && std::fabs(travel) >= m_dragThreshold) {
        m_dragging = true;
        ReleaseContentButtons();
    }
    if (m_dragging) {
        SetVerticalOffset(m_startOffset + travel);
    }
}

void ScrollRect::ReleaseContentButtons() const
{
    if (m_content != nullptr) {
        ReleaseButtons(m_content->transform());
    }
}

std::optional<float> ScrollRect::PointerHeight() const
{
    // The viewport's space stays put while the content moves, so scrolling does not alter the
    // measured travel. m_viewport is not null here, because tracking never starts without one.
    const std::optional<Vec2> local = m_viewport->ScreenPointToLocal(Engine::Instance().GetInput().PointerPosition());
    return local ? std::optional<float>(local->y) : std::nullopt;
}

} // namespace engine
