#include "engine/Physics.h"

#include "engine/ActivationStamp.h"
#include "engine/Bounds.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

/// Sweep order: lowest x, ties by id.
bool Before(float x, uint64_t id, float otherX, uint64_t otherId)
{
    return x != otherX ? x < otherX : id < otherId;
}

float Width(const Bounds& bounds) { return bounds.Max().x - bounds.Min().x; }

} // namespace

Physics::~Physics() { Reset(); }

void Physics::Add(Collider& collider)
{
    if (collider.m_physics == this) {
        return;
    }
    if (collider.m_physics != nullptr) {
        collider.m_physics->Remove(collider);
    }
    collider.m_physics = this;
    collider.m_physicsId = m_nextId++;
    m_colliders.push_back(&collider);
    Touch(collider);
}

void Physics::Remove(Collider& collider)
{
    if (collider.m_physics != this) {
        return;
    }
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), &collider), m_colliders.end());
    m_touched.erase(std::remove(m_touched.begin(), m_touched.end(), &collider), m_touched.end());
    m_changing.erase(std::remove(m_changing.begin(), m_changing.end(), &collider), m_changing.end());
    if (collider.m_inSweep) {
        Erase(SweepIndex(collider));
    }
    std::erase_if(m_contacts, [&collider](const ContactEntry& entry) {
        return entry.second.first == &collider || entry.second.second == &collider;
    });
    collider.m_touched = false;
    collider.m_changing = false;
    collider.m_physics = nullptr;
}

void Physics::Touch(Collider& collider)
{
    if (collider.m_physics == this && !collider.m_touched) {
        collider.m_touched = true;
        m_touched.push_back(&collider);
    }
}

void Physics::Reset()
{
    for (Collider* collider : m_colliders) {
        collider->m_physics = nullptr;
        collider->m_touched = false;
        collider->m_changing = false;
        collider->m_inSweep = false;
    }
    m_colliders.clear();
    m_live.clear();
    m_widest = 0.0f;
    m_widestStale = false;
    m_contacts.clear();
    m_touched.clear();
    m_changing.clear();
}

bool Physics::InLayers(const Collider& collider, uint32_t layerMask)
{
    const int layer = collider.gameObject().Layer();
    return layer >= 0 && layer < 32 && (layerMask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool Physics::InScene(const Collider& collider) const { return collider.gameObject().GetScene() == &m_scene; }

void Physics::Place(Collider& collider)
{
    bool live = InScene(collider) && collider.IsActiveAndEnabled();
    if (!collider.m_inSweep) {
        if (live) {
            Insert({&collider, collider.WorldBounds(), ActivationStamp::Of(collider.transform())});
        }
        return;
    }
    size_t at = SweepIndex(collider);
    if (!live) {
        Erase(at);
        return;
    }
    Live& entry = m_live[at];
    float oldWidth = Width(entry.bounds);
    entry.bounds = collider.WorldBounds();
    entry.stamp = ActivationStamp::Of(collider.transform());
    NoteWidth(oldWidth, Width(entry.bounds));
    Resort(at);
}

void Physics::Insert(const Live& live)
{
    auto at = std::lower_bound(m_live.begin(), m_live.end(), live, [](const Live& a, const Live& b) {
        return Before(a.bounds.Min().x, a.collider->m_physicsId, b.bounds.Min().x, b.collider->m_physicsId);
    });
    m_live.insert(at, live);
    live.collider->m_inSweep = true;
    live.collider->m_sweepX = live.bounds.Min().x;
    m_widest = std::max(m_widest, Width(live.bounds));
}

void Physics::Erase(size_t at)
{
    Collider* collider = m_live[at].collider;
    NoteWidth(Width(m_live[at].bounds), 0.0f);
    m_live.erase(m_live.begin() + static_cast<std::ptrdiff_t>(at));
    collider->m_inSweep = false;
}

void Physics::Resort(size_t at)
{
    auto before = [this](size_t a, size_t b) {
        return Before(m_live[a].bounds.Min().x, m_live[a].collider->m_physicsId, m_live[b].bounds.Min().x,
                      m_live[b].collider->m_physicsId);
    };
    for (; at > 0 && before(at, at - 1); --at) {
        std::swap(m_live[at], m_live[at - 1]);
    }
    for (; at + 1 < m_live.size() && before(at + 1, at); ++at) {
        std::swap(m_live[at], m_live[at + 1]);
    }
    m_live[at].collider->m_sweepX = m_live[at].bounds.Min().x;
}

size_t Physics::SweepIndex(const Collider& collider) const
{
    auto at = std::lower_bound(m_live.begin(), m_live.end(), collider, [](const Live& live, const Collider& c) {
        return Before(live.bounds.Min().x, live.collider->m_physicsId, c.m_sweepX, c.m_physicsId);
    });
    if (at == m_live.end() || at->collider != &collider) {
        // A box with no order on x (a NaN position) defeats the search.
        at = std::find_if(m_live.begin(), m_live.end(), [&collider](const Live& live) { return live.collider == &collider; });
    }
    return static_cast<size_t>(at - m_live.begin());
}

void Physics::NoteWidth(float oldWidth, float newWidth)
{
    if (newWidth >= m_widest) {
        m_widest = newWidth;
    } else if (oldWidth >= m_widest) {
        m_widestStale = true;
    }
}

float Physics::Widest()
{
    if (m_widestStale) {
        m_widest = 0.0f;
        for (const Live& live : m_live) {
            m_widest = std::max(m_widest, Width(live.bounds));
        }
        m_widestStale = false;
    }
    return m_widest;
}

const Physics::Contact* Physics::PreviousContact(const PairKey& key) const
{
    auto it = std::lower_bound(m_contacts.begin(), m_contacts.end(), key,
                               [](const ContactEntry& entry, const PairKey& k) { return entry.first < k; });
    return it != m_contacts.end() && it->first == key ? &it->second : nullptr;
}

void Physics::FindOverlaps()
{
    m_found.clear();
    m_entered.clear();
    for (Collider* collider : m_changing) {
        if (collider->m_inSweep) {
            FindOverlapsOf(SweepIndex(*collider));
        }
    }
    SettleContacts();
}

void Physics::FindOverlapsOf(size_t at)
{
    // Sorted by lowest x, a box can only meet those after it that begin before it ends,
    // and those before it that begin at most the widest box's width before it.
    const Live& self = m_live[at];
    for (size_t j = at + 1; j < m_live.size() && m_live[j].bounds.Min().x <= self.bounds.Max().x; ++j) {
        Pair(self, m_live[j]);
    }
    const float reach = self.bounds.Min().x - Widest();
    for (size_t j = at; j > 0 && m_live[j - 1].bounds.Min().x >= reach; --j) {
        Pair(self, m_live[j - 1]);
    }
}

void Physics::Pair(const Live& self, const Live& other)
{
    // Two touched colliders find each other: the one with the lower id keeps the pair.
    if (other.collider->m_changing && other.collider->m_physicsId < self.collider->m_physicsId) {
        return;
    }
    if (!self.collider->IsTrigger() && !other.collider->IsTrigger()) {
        return;
    }
    if (!self.bounds.Intersects(other.bounds) || !self.collider->Overlaps(*other.collider)) {
        return;
    }
    const Live& first = self.collider->m_physicsId < other.collider->m_physicsId ? self : other;
    const Live& second = &first == &self ? other : self;
    PairKey key{first.collider->m_physicsId, second.collider->m_physicsId};
    Contact contact{first.collider, second.collider, first.stamp, second.stamp};
    const Contact* previous = PreviousContact(key);
    if (previous == nullptr || previous->stampA != contact.stampA || previous->stampB != contact.stampB) {
        m_entered.emplace_back(key, contact);
    }
    m_found.emplace_back(key, contact);
}

void Physics::SettleContacts()
{
    auto byKey = [](const ContactEntry& x, const ContactEntry& y) { return x.first < y.first; };
    std::sort(m_found.begin(), m_found.end(), byKey);
    std::erase_if(m_contacts, [](const ContactEntry& entry) {
        return entry.second.first->m_changing || entry.second.second->m_changing;
    });
    m_merged.clear();
    std::merge(m_contacts.begin(), m_contacts.end(), m_found.begin(), m_found.end(), std::back_inserter(m_merged),
               byKey);
    m_contacts.swap(m_merged);
}

void Physics::Step()
{
    // Handlers below may touch colliders again; those wait for the next step.
    m_changing.swap(m_touched);
    for (Collider* collider : m_changing) {
        collider->m_touched = false;
        collider->m_changing = true;
    }
    for (Collider* collider : m_changing) {
        Place(*collider);
    }
    FindOverlaps();
    for (Collider* collider : m_changing) {
        collider->m_changing = false;
    }
    m_changing.clear();
    // Registration order, so a run reports the same way every time. Reports go out after
    // the overlap set is settled, from a copy the handlers cannot disturb.
    std::sort(m_entered.begin(), m_entered.end(),
              [](const ContactEntry& x, const ContactEntry& y) { return x.first < y.first; });
    for (size_t i = 0; i < m_entered.size(); ++i) {
        Contact entered = m_entered[i].second;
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
