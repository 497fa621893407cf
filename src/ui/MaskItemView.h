#pragma once
// One pooled dimming mask. The window manager creates it around a copy of the
// "WindowMask" interface part and keeps it for the run; SetData puts it directly behind
// a window, ClearData frees it for the next window (it stays in its layer, inactive).

#include "ui/WindowTypes.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class MaskItemView {
public:
    /// `itemGO` is the mask object; it must not be null.
    explicit MaskItemView(engine::GameObject* itemGO) : m_itemGO(itemGO) {}

    engine::GameObject* ItemGO() const { return m_itemGO; }
    UIMaskState State() const { return m_state; }

    /// Places the mask in the window's layer, just behind the window, and marks it used.
    void SetData(engine::Transform* winTR);
    void ClearData();

private:
    engine::GameObject* m_itemGO;
    UIMaskState m_state = UIMaskState::None;
};
