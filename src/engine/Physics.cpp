#include "engine/Physics.h"

#include "engine/ActivationStamp.h"
#include "engine/Bounds.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

struct Physics::Live {
    Collider* collider;
    Bounds bounds;
    unsigned stamp;
};

Physics::~Physics() { Reset(); }

void Physics::Add(Collider& collider)
{
    if (collider.m_physics == this) {
        return;
    }
    collider.m_physics = this;
    collider.m_physicsId = m_nextId++;
    m_colliders.push_back(&collider);
}

void Physics::Remove(Collider& collider)
{
    if (collider.m_physics != this) {
        return;
    }
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), &collider), m_colliders.end());
    uint64_t id = collider.m_physicsId;
    std::erase_if(m_contacts, [id](const auto& entry) { return entry.first.first == id || entry.first.second == id; });
    collider.m_physics = nullptr;
}

void Physics::Reset()
{
    for (Collider* collider : m_colliders) {
        collider->m_physics = nullptr;
    }
    m_colliders.clear();
    m_contacts.clear();
}

bool Physics::InScene(const Collider& collider) const { return collider.gameObject().GetScene() == &m_scene; }

std::vector<Physics::Live> Physics::CollectLive() const
{
    std::vector<Live> live;
    live.reserve(m_colliders.size());
    for (Collider* collider : m_colliders) {
        if (InScene(*collider) && collider->IsActiveAndEnabled()) {
            live.push_back({collider, collider->WorldBounds(), ActivationStamp::Of(collider->transform())});
        }
    }
    return live;
}

void Physics::Step()
{
    std::vector<Live> live = CollectLive();
    // Sweep along x: only boxes whose x ranges meet can overlap.
    std::stable_sort(live.begin(), live.end(),
                     [](const Live& a, const Live& b) { return a.bounds.Min().x < b.bounds.Min().x; });
    std::map<PairKey, Contact> current;
    std::vector<std::pair<PairKey, std::pair<Collider*, Collider*>>> entered;
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size() && live[j].bounds.Min().x <= live[i].bounds.Max().x; ++j) {
            const Live* first = &live[i];
            const Live* second = &live[j];
            if (!first->collider->IsTrigger() && !second->collider->IsTrigger()) {
                continue;
            }
            if (!first->bounds.Intersects(second->bounds) || !first->collider->Overlaps(*second->collider)) {
                continue;
            }
            if (first->collider->m_physicsId > second->collider->m_physicsId) {
                std::swap(first, second);
            }
            PairKey key{first->collider->m_physicsId, second->collider->m_physicsId};
            Contact contact{first->stamp, second->stamp};
            auto previous = m_contacts.find(key);
            bool isNew = previous == m_contacts.end() || previous->second.stampA != contact.stampA ||
                         previous->second.stampB != contact.stampB;
            current.emplace(key, contact);
            if (isNew) {
                entered.push_back({key, {first->collider, second->collider}});
            }
        }
    }
    m_contacts = std::move(current);
    // Registration order, so a run reports the same way every time.
    std::sort(entered.begin(), entered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, pair] : entered) {
        Report(*pair.first, *pair.second);
        Report(*pair.second, *pair.first);
    }
}

void Physics::Report(Collider& self, Collider& other)
{
    std::vector<Component*> receivers;
    for (const auto& component : self.gameObject().Components()) {
        receivers.push_back(component.get());
    }
    for (Component* receiver : receivers) {
        if (!receiver->Destroyed()) {
            receiver->OnTriggerEnter(other);
        }
    }
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const
{
    float length = glm::length(direction);
    if (length < 1e-12f) {
        return std::nullopt;
    }
    return Raycast(Ray{origin, direction / length}, maxDistance);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) const
{
    std::optional<RaycastHit> nearest;
    for (Collider* collider : m_colliders) {
        if (!InScene(*collider) || !collider->IsActiveAndEnabled()) {
            continue;
        }
        float limit = nearest ? nearest->distance : maxDistance;
        std::optional<float> distance = collider->Raycast(ray, limit);
        if (distance && (!nearest || *distance < nearest->distance)) {
            nearest = RaycastHit{collider, ray.GetPoint(*distance), *distance};
        }
    }
    return nearest;
}

} // namespace engine
