#pragma once
// A vertical scroll view. A drag that starts on the viewport (or on a control inside it)
// moves the content up and down, between its authored place (offset 0, the top of the
// content showing) and the place where its bottom meets the viewport's bottom. Put a
// RectMask on the viewport so the content is clipped to it.
//
// A drag that travels "dragThreshold" canvas units releases the buttons pressed inside the
// content, so lifting the pointer after a scroll clicks nothing. A tap without travel
// reaches the buttons as usual. The viewport is a ray target, so the drag is the
// interface's and nothing under it (a camera pan) sees it.
//
// Life cycle: Awake resolves the two paths and records the content's authored place;
// Update reads the pointer every frame while active.

#include "engine/Component.h"
#include "engine/VectorMath.h"

#include <optional>
#include <string>

namespace engine {

class GameObject;
class UIRect;

class ScrollRect : public Component {
public:
    /// Keys: "viewport" and "content" (child paths from this object; the viewport is this
    /// object when absent), "dragThreshold" (canvas units).
    void Load(const nlohmann::json& settings) override;
    void Awake() override;
    void Update() override;

    /// How far the content is scrolled up from its authored place, in canvas units.
    float VerticalOffset() const;
    /// Clamped to 0 .. MaxOffset().
    void SetVerticalOffset(float offset);
    /// Content height beyond the viewport's height (0 when it fits).
    float MaxOffset() const;
    bool Dragging() const { return m_dragging; }
    UIRect* Content() const { return m_content; }
    UIRect* Viewport() const { return m_viewport; }

private:
    /// Whether a press at `pixel` lands on the viewport or a control inside it.
    bool PressStartsHere(const Vec2& pixel) const;
    void BeginTracking();
    void Track();
    void ReleaseContentButtons() const;
    /// The pointer's height in the viewport's space, or nothing when it cannot be mapped.
    std::optional<float> PointerHeight() const;

    std::string m_viewportPath;
    std::string m_contentPath;
    float m_dragThreshold = 12.0f;

    UIRect* m_viewport = nullptr;
    UIRect* m_content = nullptr;
    float m_restY = 0.0f;
    bool m_tracking = false;
    bool m_dragging = false;
    float m_startHeight = 0.0f;
    float m_startOffset = 0.0f;
};

} // namespace engine
