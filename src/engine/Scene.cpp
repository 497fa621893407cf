#include "engine/Scene.h"

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/JsonSettings.h"
#include "engine/Log.h"
#include "engine/Prefab.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {

constexpr int MAX_TEMPLATE_DEPTH = 32;

} // namespace

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent)
{
    m_objects.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* object = m_objects.back().get();
    m_roots.push_back(&object->GetTransform());
    if (parent != nullptr) {
        object->GetTransform().SetParent(parent, false);
    }
    return object;
}

GameObject* Scene::Instantiate(const Prefab* prefab, Transform* parent)
{
    if (prefab == nullptr) {
        return nullptr;
    }
    std::vector<Component*> created;
    GameObject* root = Build(prefab->Root(), parent, created, 0);
    if (root == nullptr) {
        return nullptr;
    }
    root->SetName(prefab->Name() + "(Clone)");
    for (Component* component : created) {
        component->Awake();
    }
    return root;
}

void Scene::ApplyNode(GameObject& object, const nlohmann::json& node, std::vector<Component*>& created)
{
    if (auto it = node.find("name"); it != node.end() && it->is_string()) {
        object.SetName(it->get<std::string>());
    }
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) {
        object.SetActive(it->get<bool>());
    }
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) {
        object.SetTag(it->get<std::string>());
    }
    object.SetLayer(JsonSettings::Int(node, "layer", object.Layer()));
    Transform& t = object.GetTransform();
    if (auto it = node.find("position"); it != node.end()) {
        t.SetLocalPosition(JsonSettings::ToVector3(*it, t.LocalPosition()));
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        t.SetLocalEulerAngles(JsonSettings::ToVector3(*it, Vec3(0.0f)));
    }
    if (auto it = node.find("scale"); it != node.end()) {
        t.SetLocalScale(JsonSettings::ToVector3(*it, t.LocalScale()));
    }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const nlohmann::json& settings : *it) {
            std::string type = JsonSettings::String(settings, "type", std::string());
            std::unique_ptr<Component> component = ComponentRegistry::Instance().Create(type);
            if (component == nullptr) {
                Log::Error(fmt::format("Unknown component type '{}' on '{}'", type, object.Name()));
                continue;
            }
            Component* raw = object.AttachUnawoken(std::move(component));
            raw->Load(settings);
            created.push_back(raw);
        }
    }
}

GameObject* Scene::Build(const nlohmann::json& node, Transform* parent, std::vector<Component*>& created, int depth)
{
    if (!node.is_object() || depth > MAX_TEMPLATE_DEPTH) {
        Log::Error("Template node is not an object or nests too deep");
        return nullptr;
    }
    GameObject* object = nullptr;
    if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
        std::shared_ptr<const Prefab> nested = m_assets != nullptr ? m_assets->LoadPrefab(it->get<std::string>()) : nullptr;
        if (nested == nullptr) {
            Log::Error(fmt::format("Nested template '{}' is missing", it->get<std::string>()));
            return nullptr;
        }
        object = Build(nested->Root(), parent, created, depth + 1);
        if (object == nullptr) {
            return nullptr;
        }
        object->SetName(nested->Name());
    } else {
        object = CreateObject("GameObject", parent);
    }
    ApplyNode(*object, node, created);
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const nlohmann::json& child : *it) {
            Build(child, &object->GetTransform(), created, depth + 1);
        }
    }
    return object;
}

void Scene::Destroy(GameObject* object)
{
    if (object == nullptr || object->m_destroyed) {
        return;
    }
    object->GetTransform().SetParent(nullptr, true);
    RemoveRoot(&object->GetTransform());
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        current->m_destroyed = true;
        current->m_active = false;
        for (auto& component : current->m_components) {
            component->m_destroyed = true;
        }
        for (Transform* child : current->GetTransform().Children()) {
            stack.push_back(&child->gameObject());
        }
    }
}

GameObject* Scene::FindRoot(std::string_view name) const
{
    for (Transform* root : m_roots) {
        if (root->gameObject().Name() == name && !root->gameObject().Destroyed()) {
            return &root->gameObject();
        }
    }
    return nullptr;
}

void Scene::RemoveRoot(Transform* root) { m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), root), m_roots.end()); }

void Scene::TickComponents()
{
    // Index loops: components added by a hook are seen on this pass or the next frame,
    // never through an invalidated iterator.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* component = m_components[i];
        if (!component->m_started && component->IsActiveAndEnabled()) {
            component->m_started = true;
            component->Start();
        }
    }
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* component = m_components[i];
        if (component->m_started && component->IsActiveAndEnabled()) {
            component->Update();
        }
    }
}

void Scene::Clear()
{
    m_components.clear();
    m_roots.clear();
    m_objects.clear();
}

} // namespace engine
