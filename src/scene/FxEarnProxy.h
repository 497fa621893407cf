#pragma once
// The earnings pop-up above a floor: a 3D text "+<short number>" with a small animation.
//
// Life cycle: authored on the pooled "coinCount" object (its text child assigned by
// "txtEarn", a child path). SetData shows it and starts a 2 s routine on the shared
// CoDelegator; ClearData then returns the object to the pool and tells its floor view.

#include "engine/Component.h"
#include "engine/Routine.h"
#include "scene/SceneTypes.h"

#include <string>

namespace engine {
class Animator;
class TextMesh;
} // namespace engine

class FloorView;

class FxEarnProxy : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FxEarnProxy";

    /// Keys: "txtEarn": path of the child carrying the TextMesh ("" = this object).
    void Load(const nlohmann::json& settings) override;
    void Awake() override;

    /// Shows `text` (the "+gain" text of EarnText) for 2 s on behalf of `floorView` (may be null).
    void SetData(std::string text, FloorView* floorView);
    /// The pop-up's text for a gain: "+<short number>".
    static std::string EarnText(double gain);
    void ClearData();

    ItemState State() const { return m_state; }
    FloorView* GetFloorView() const { return m_floorView; }
    engine::TextMesh* TxtEarn() const { return txtEarn; }

private:
    engine::Routine Delay();

    engine::Animator* animEarn = nullptr;
    engine::TextMesh* txtEarn = nullptr;
    std::string m_txtEarnPath;
    ItemState m_state = ItemState::None;
    FloorView* m_floorView = nullptr;
};
