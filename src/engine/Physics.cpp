#include "engine/Physics.h"

#include "engine/ActivationStamp.h"
#include "engine/Bounds.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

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
    m_sweep.erase(std::remove(m_sweep.begin(), m_sweep.end(), &collider), m_sweep.end());
    collider.m_inSweep = false;
    uint64_t id = collider.m_physicsId;
    std::erase_if(m_contacts, [id](const ContactEntry& entry) {
        return entry.first.first == id || entry.first.second == id;
    });
    collider.m_physics = nullptr;
}

void Physics::Reset()
{
    for (Collider* collider : m_colliders) {
        collider->m_physics = nullptr;
        collider->m_inSweep = false;
    }
    m_colliders.clear();
    m_sweep.clear();
    m_contacts.clear();
}

bool Physics::InLayers(const Collider& collider, uint32_t layerMask)
{
    const int layer = collider.gameObject().Layer();
    return layer >= 0 && layer < 32 && (layerMask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool Physics::InScene(const Collider& collider) const { return collider.gameObject().GetScene() == &m_scene; }

void Physics::CollectLive()
{
    m_live.clear();
    for (Collider* collider : m_sweep) {
        GatherLive(*collider);
    }
    size_t known = m_live.size();
    for (Collider* collider : m_colliders) {
        if (!collider->m_inSweep) {
            GatherLive(*collider);
        }
    }
    // Sweep along x: only boxes whose x ranges meet can overlap.
    SortLive(m_live.size() - known > FEW_NEW_COLLIDERS);
    for (Collider* collider : m_sweep) {
        collider->m_inSweep = false;
    }
    m_sweep.clear();
    for (const Live& live : m_live) {
        live.collider->m_inSweep = true;
        m_sweep.push_back(live.collider);
    }
}

void Physics::GatherLive(Collider& collider)
{
    if (InScene(collider) && collider.IsActiveAndEnabled()) {
        m_live.push_back({&collider, collider.WorldBounds(), ActivationStamp::Of(collider.transform())});
    }
}

void Physics::SortLive(bool manyNew)
{
    auto before = [](const Live& a, const Live& b) {
        if (a.bounds.Min().x != b.bounds.Min().x) {
            return a.bounds.Min().x < b.bounds.Min().x;
        }
        return a.collider->m_physicsId < b.collider->m_physicsId;
    };
    if (manyNew) {
        std::sort(m_live.begin(), m_live.end(), before);
        return;
    }
    for (size_t i = 1; i < m_live.size(); ++i) {
        Live moving = m_live[i];
        size_t at = i;
        for (; at > 0 && before(moving, m_live[at - 1]); --at) {
            m_live[at] = m_live[at - 1];
        }
        m_live[at] = moving;
    }
}

const Physics::Contact* Physics::PreviousContact(const PairKey& key) const
{
    auto it = std::lower_bound(m_contacts.begin(), m_contacts.end(), key,
                               [](const ContactEntry& entry, const PairKey& k) { return entry.first < k; });
    return it != m_contacts.end() && it->first == key ? &it->second : nullptr;
}

void Physics::FindOverlaps()
{
    m_current.clear();
    m_entered.clear();
    for (size_t i = 0; i < m_live.size(); ++i) {
        for (size_t j = i + 1; j < m_live.size() && m_live[j].bounds.Min().x <= m_live[i].bounds.Max().x; ++j) {
            const Live* first = &m_live[i];
            const Live* second = &m_live[j];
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
            const Contact* previous = PreviousContact(key);
            if (previous == nullptr || previous->stampA != contact.stampA || previous->stampB != contact.stampB) {
                m_entered.push_back({key, first->collider, second->collider});
            }
            m_current.emplace_back(key, contact);
        }
    }
    std::sort(m_current.begin(), m_current.end(),
              [](const ContactEntry& a, const ContactEntry& b) { return a.first < b.first; });
    m_contacts.swap(m_current);
}

void Physics::Step()
{
    CollectLive();
    FindOverlaps();
    // Registration order, so a run reports the same way every time. Reports go out after
    // the overlap set is settled, from a copy the handlers cannot disturb.
    std::sort(m_entered.begin(), m_entered.end(), [](const Entered& a, const Entered& b) { return a.key < b.key; });
    for (size_t i = 0; i < m_entered.size(); ++i) {
        Entered entered = m_entered[i];
        Report(*entered.first, *entered.second);
        Report(*entered.second, *entered.first);
    }
}

void Physics::Report(Collider& self, Collider& other)
{
    // By index: a handler may add components to the object it is called on.
    const auto& components = self.gameObject().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* receiver = components[i].get();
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
    return Raycast(ray, maxDistance, ALL_LAYERS);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const
{
    std::optional<RaycastHit> nearest;
    for (Collider* collider : m_colliders) {
        if (!InScene(*collider) || !collider->IsActiveAndEnabled() || !InLayers(*collider, layerMask)) {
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
