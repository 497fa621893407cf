/*
 * Keeps a single interface root and hands out its layer transforms by window type. Awake resolves
 * the child paths, so Load has to run before it for paths in the settings to count. Ensure makes
 * the root on demand, and the layer lookups work from the pointers Awake stored.
 */
#include "ui/UIRootTwoD.h"

#include "core/GameReset.h"
#include "core/LocalAssetMgr.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"
#include "engine/Log.h"
#include "engine/Scene.h"

UIRootTwoD* UIRootTwoD::Ensure()
{
    if (s_instance == nullptr) {
        PrefabRef prefab = LocalAssetMgr::Instance().Load_UIPrefab(PREFAB_NAME);
        engine::Engine::Instance().GetScene().Instantiate(prefab.get());
    }
    // Awake sets s_instance while the prefab is being instantiated, so the pointer is read again
    // here instead of using what Instantiate returns.
    return s_instance;
}

void UIRootTwoD::Load(const nlohmann::json& settings)
{
    using engine::JsonSettings;
    m_normalPath = JsonSettings::String(settings, "normalCanvas", m_normalPath);
    m_modalPath = JsonSettings::String(settings, "modalCanvas", m_modalPath);
    m_tipPath = JsonSettings::String(settings, "tipCanvas", m_tipPath);
    m_systemPath = JsonSettings::String(settings, "systemCanvas", m_systemPath);
}

void UIRootTwoD::Awake()
{
    if (s_instance != nullptr) {
        engine::Engine::Instance().GetScene().Destroy(&gameObject());
        engine::Log::Info(" UIRoot2D Already Awaked !!! ");
        // A second root leaves before the lookups, so its canvas pointers stay null and the first
        // root stays registered.
        return;
    }
    s_instance = this;
    GameReset::Register([] { s_instance = nullptr; });
    normalCanvas = transform().Find(m_normalPath);
    modalCanvas = transform().Find(m_modalPath);
    tipCanvas = transform().Find(m_tipPath);
    systemCanvas = transform().Find(m_systemPath);
}

engine::Transform* UIRootTwoD::LayerRoot(WindowType windowType) const
{
    switch (windowType) {
    case WindowType::Normal:
        return normalCanvas;
    case WindowType::Modal:
        return modalCanvas;
    case WindowType::Tips:
        return tipCanvas;
    case WindowType::System:
        return systemCanvas;
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform* node, WindowType windowType) const
{
    if (engine::Transform* root = LayerRoot(windowType)) {
        node->SetParent(root, false);
    }
}
