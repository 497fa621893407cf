#pragma once
// The persistent interface root holding the four layer roots windows are parented to.
//
// Load: reads the child paths of the four layers. Awake: the first root becomes Instance
// and resolves the layers; a second one destroys its object at once. The root stays for
// the whole run; GameReset forgets it.

#include "engine/Component.h"
#include "ui/WindowTypes.h"

#include <string>

namespace engine {
class Transform;
} // namespace engine

class UIRootTwoD : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIRootTwoD";
    /// Interface part copied when a window needs a root and the scene has none.
    static constexpr const char* PREFAB_NAME = "UIRoot2D";

    /// The live root, or nullptr.
    static UIRootTwoD* Instance() { return s_instance; }
    /// The live root, made from the "UIRoot2D" interface part when there is none yet;
    /// nullptr when that part is missing.
    static UIRootTwoD* Ensure();

    /// Keys: "normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas" (child paths).
    void Load(const nlohmann::json& settings) override;
    void Awake() override;

    /// The layer root of a window type, or nullptr for a value without a layer.
    engine::Transform* LayerRoot(WindowType windowType) const;
    /// Re-parents `node` under the layer of `windowType`, keeping its local placement.
    void SortWindow(engine::Transform* node, WindowType windowType) const;

    engine::Transform* normalCanvas = nullptr;
    engine::Transform* modalCanvas = nullptr;
    engine::Transform* tipCanvas = nullptr;
    engine::Transform* systemCanvas = nullptr;

private:
    static inline UIRootTwoD* s_instance = nullptr;

    std::string m_normalPath = "NormalCanvas";
    std::string m_modalPath = "ModalCanvas";
    std::string m_tipPath = "TipCanvas";
    std::string m_systemPath = "SystemCanvas";
};
