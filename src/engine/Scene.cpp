/*
 * Builds objects from JSON templates, keeps the list of all components and the shorter live list
 * in step, and drives Start and Update over the live one. A template is copied in two phases:
 * Build recurses through the nodes while ApplyNode attaches and loads components unawoken, then
 * Instantiate wakes them together. RefreshLive keeps the live list sorted by registration order
 * and raises a version number that a running walk checks. Destroy only marks and detaches; the
 * memory goes in Clear.
 */
#include "engine/Scene.h"

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/JsonSettings.h"
#include "engine/Log.h"
#include "engine/Prefab.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Child levels and nested templates both count, so a template that contains itself ends in an
// error instead of endless recursion. Depth 32 is still built, 33 is refused.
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
    // Replaces whatever name the root node carried: a template "Coin" gives "Coin(Clone)".
    root->SetName(prefab->Name() + "(Clone)");
    // Awake waits until the whole tree exists, so a component may look up children by path in it,
    // as ScrollRect does. Within a node the order is its own components first, then those of its
    // children.
    for (Component* component : created) {
        component->Awake();
    }
    return root;
}

// Changes only what the node mentions; a missing key leaves the object's present value. That lets
// the same method fill a fresh object and lay a node's overrides over a nested template.
// Components are the exception in that they add to those already attached.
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
    // Position and scale pass the current value as the fallback, rotation passes zero angles.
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
                // An unknown type costs only that component; the rest of the node still loads.
                continue;
            }
            // Load comes before the later Awake, which may depend on the loaded settings.
            Component* raw = object.AttachUnawoken(std::move(component));
            raw->Load(settings);
            created.push_back(raw);
        }
    }
}

// Null means this node could not be built. For a child the result is ignored, so its siblings and
// parent stay; at the root it makes Instantiate return null.
GameObject* Scene::Build(const nlohmann::json& node, Transform* parent, std::vector<Component*>& created, int depth)
{
    if (!node.is_object() || depth > MAX_TEMPLATE_DEPTH) {
        Log::Error("Template node is not an object or nests too deep");
        return nullptr;
    }
    GameObject* object = nullptr;
    if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
        // The shared pointer keeps the nested template alive while the recursion reads its JSON.
        std::shared_ptr<const Prefab> nested = m_assets != nullptr ? m_assets->LoadPrefab(it->get<std::string>()) : nullptr;
        if (nested == nullptr) {
            Log::Error(fmt::format("Nested template '{}' is missing", it->get<std::string>()));
            return nullptr;
        }
        object = Build(nested->Root(), parent, created, depth + 1);
        if (object == nullptr) {
            return nullptr;
        }
        // Set before ApplyNode, so a "name" on the placing node wins over the template's name.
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
    // Only the top object is detached; the descendants stay attached to it, and the walk below
    // reaches them through Children().
    object->GetTransform().SetParent(nullptr, true);
    RemoveRoot(&object->GetTransform());
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        current->m_destroyed = true;
        current->m_active = false;
        current->m_activeInHierarchy = false;
        for (auto& component : current->m_components) {
            // The flags are set before RefreshLive, which decides from the state it finds.
            component->m_destroyed = true;
            RefreshLive(*component);
        }
        for (Transform* child : current->GetTransform().Children()) {
            stack.push_back(&child->gameObject());
        }
    }
}

void Scene::Register(Component* component)
{
    // The order is the index in m_components, so it is unique and rises with each registration;
    // the searches in the live list rely on that.
    component->m_order = m_components.size();
    m_components.push_back(component);
    // Room for every component in the live list, so one that wakes in a steady frame
    // never allocates.
    if (m_live.capacity() < m_components.size()) {
        m_live.reserve(m_components.capacity());
    }
    RefreshLive(*component);
}

void Scene::RefreshLive(Component& component)
{
    component.OnActivityChanged();
    bool live = component.IsActiveAndEnabled() && (!component.m_started || component.m_hasUpdate);
    if (live == component.m_live) {
        return;
    }
    component.m_live = live;
    // One search serves both cases. With live orders 2, 5, 9, a component of order 7 goes in
    // before 9, and taking out 5 lands exactly on it.
    auto at = std::lower_bound(m_live.begin(), m_live.end(), component.m_order,
                               [](const Component* c, size_t order) { return c->m_order < order; });
    if (live) {
        m_live.insert(at, &component);
    } else {
        m_live.erase(at);
    }
    // Only unstarted components are counted here; TickComponents lowers the count itself when it
    // starts one.
    if (!component.m_started) {
        m_liveUnstarted = live ? m_liveUnstarted + 1 : m_liveUnstarted - 1;
    }
    ++m_liveVersion;
}

void Scene::RefreshLive(const GameObject& object)
{
    for (const auto& component : object.m_components) {
        RefreshLive(*component);
    }
}

template <typename Visit>
void Scene::VisitLive(Visit visit)
{
    unsigned version = m_liveVersion;
    for (size_t i = 0; i < m_live.size();) {
        Component* component = m_live[i];
        visit(*component);
        if (version == m_liveVersion) {
            ++i;
            continue;
        }
        // The old index may now point elsewhere, so the walk finds its place again by order. If
        // live orders are 2, 5, 9 and visiting 5 removes 2, the next index is 1, where 9 now
        // stands; a plain step to 2 would miss it. The visited component may have left the list,
        // but its order still marks the place.
        version = m_liveVersion;
        auto next = std::upper_bound(m_live.begin(), m_live.end(), component->m_order,
                                     [](size_t order, const Component* c) { return order < c->m_order; });
        i = static_cast<size_t>(next - m_live.begin());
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

void Scene::RemoveRoot(Transform* root)
{
    // A node is a root at most once, so the search may run from either end. It runs from
    // the back: the roots that come and go (pooled objects taken and given back) are the
    // ones added last, while the scene's fixed roots fill the front.
    if (auto at = std::find(m_roots.rbegin(), m_roots.rend(), root); at != m_roots.rend()) {
        // A reverse iterator's base() lies one past its element, so the step comes first. For
        // roots A, B, C and a match on B, next(at) is A and its base() is B.
        m_roots.erase(std::next(at).base());
    }
}

void Scene::TickComponents()
{
    // Components added by a hook are seen on this pass (they come last) or the next frame.
    if (m_liveUnstarted > 0) {
        VisitLive([this](Component& component) {
            if (!component.m_started) {
                // Flag and count change before the call, so a RefreshLive caused by Start itself
                // sees a started component and does not lower the count again.
                component.m_started = true;
                --m_liveUnstarted;
                component.Start();
            }
        });
    }
    VisitLive([this](Component& component) {
        // A component that became live during this pass has not had its Start yet and waits for
        // the next frame.
        if (component.m_started) {
            component.Update();
            // Read after the call: a component without an Update leaves the live list here.
            if (!component.m_hasUpdate) {
                RefreshLive(component);
            }
        }
    });
}

void Scene::Clear()
{
    // The lists of raw pointers are emptied before m_objects frees what they point to.
    m_live.clear();
    m_liveUnstarted = 0;
    m_cameras.clear();
    m_components.clear();
    m_roots.clear();
    m_objects.clear();
}

} // namespace engine
