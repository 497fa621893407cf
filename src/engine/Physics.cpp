/*
 * Tracks overlaps by working only on the colliders touched since the last step. Step first puts
 * all of them in their places in the sweep lists and only then searches, so every search sees the
 * new boxes. What it finds replaces those colliders' old contacts, and the new overlaps then go to
 * the components on both sides. Colliders carry part of the state themselves (owner, id, list and
 * index), which Add, Remove and Reset must keep in step with the lists here. Raycast does without
 * the sweep lists and goes through the registered colliders one by one.
 */
#include "engine/Physics.h"

#include "engine/ActivationStamp.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <iterator>

namespace engine {

// A collider that outlives this object must not keep a pointer to it, so Reset clears them.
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
    // Ids only rise, even across Reset, so sorting by id gives registration order; a collider
    // added again gets a new one.
    collider.m_physicsId = m_nextId++;
    m_colliders.push_back(&collider);
    // Must follow the owner assignment, because Touch ignores a collider that belongs elsewhere.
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
    if (collider.m_sweepList != nullptr) {
        collider.m_sweepList->Erase(collider.m_sweepIndex);
    }
    // Contacts hold plain pointers, so none may remain for a collider that is leaving.
    std::erase_if(m_contacts, [&collider](const ContactEntry& entry) {
        return entry.second.first == &collider || entry.second.second == &collider;
    });
    collider.m_touched = false;
    collider.m_sweepList = nullptr;
    collider.m_physics = nullptr;
}

void Physics::Reset()
{
    for (Collider* collider : m_colliders) {
        collider->m_physics = nullptr;
        // A flag left set would make Touch ignore the collider after it is added again.
        collider->m_touched = false;
        collider->m_sweepList = nullptr;
    }
    m_colliders.clear();
    m_triggers.Clear();
    m_solids.Clear();
    m_contacts.clear();
    m_touched.clear();
    m_changing.clear();
}

bool Physics::InLayers(const Collider& collider, uint32_t layerMask)
{
    const int layer = collider.gameObject().Layer();
    // The range test comes first because shifting by a negative amount or by 32 and more is
    // undefined. Layer 3 tests the bit 0x8.
    return layer >= 0 && layer < 32 && (layerMask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool Physics::InScene(const Collider& collider) const { return collider.gameObject().GetScene() == &m_scene; }

bool Physics::Changing(const Collider& collider) const { return collider.m_step == m_step; }

void Physics::Place(Collider& collider)
{
    PhysicsSweepList* wanted = nullptr;
    if (InScene(collider) && collider.IsActiveAndEnabled()) {
        wanted = collider.IsTrigger() ? &m_triggers : &m_solids;
    }
    PhysicsSweepList* list = collider.m_sweepList;
    // Leaves the old list when the trigger flag has flipped or the collider is no longer active in
    // this scene; an unchanged list goes on to the update below.
    if (list != nullptr && list != wanted) {
        list->Erase(collider.m_sweepIndex);
        list = nullptr;
    }
    collider.m_sweepList = wanted;
    if (wanted == nullptr) {
        return;
    }
    const Bounds& bounds = collider.WorldBounds();
    const unsigned stamp = ActivationStamp::Of(collider.transform());
    if (list == nullptr) {
        wanted->Insert({bounds, collider.m_physicsId, &collider, stamp, m_step});
    } else {
        wanted->Update(collider.m_sweepIndex, bounds, stamp, m_step);
    }
}

const Physics::Contact* Physics::PreviousContact(const PairKey& key) const
{
    // The binary search relies on m_contacts being sorted by key, which SettleContacts keeps up.
    auto it = std::lower_bound(m_contacts.begin(), m_contacts.end(), key,
                               [](const ContactEntry& entry, const PairKey& k) { return entry.first < k; });
    return it != m_contacts.end() && it->first == key ? &it->second : nullptr;
}

void Physics::FindOverlaps()
{
    m_found.clear();
    m_entered.clear();
    for (Collider* collider : m_changing) {
        // An inactive collider is in no list and finds nothing. SettleContacts still drops its old
        // contacts, so they can be reported anew once it is active again.
        if (collider->m_sweepList != nullptr) {
            FindOverlapsOf(*collider);
        }
    }
    SettleContacts();
}

void Physics::FindOverlapsOf(Collider& collider)
{
    const Entry& self = collider.m_sweepList->Entries()[collider.m_sweepIndex];
    const bool trigger = collider.m_sweepList == &m_triggers;
    PhysicsSweepList& other = trigger ? m_solids : m_triggers;
    // Finds where this box would sort in the list it is not a member of, starting from the place
    // found last time.
    collider.m_otherHint = other.LowerBound(collider.m_otherHint, self.bounds.Min().x, self.id);
    if (trigger) {
        FindOverlapsIn(self, m_triggers, collider.m_sweepIndex);
    }
    FindOverlapsIn(self, other, collider.m_otherHint);
}

void Physics::FindOverlapsIn(const Entry& self, PhysicsSweepList& list, size_t start)
{
    const std::vector<Entry>& entries = list.Entries();
    for (size_t j = start; j < entries.size() && entries[j].bounds.Min().x <= self.bounds.Max().x; ++j) {
        // In its own list the forward scan starts at the entry itself.
        if (entries[j].id != self.id) {
            Pair(self, entries[j]);
        }
    }
    // Example: a box from x 2 to 4 with a widest box of 3 looks ahead to entries starting at 4 and
    // back to those starting at -1. One starting earlier ends before 2.
    const float reach = self.bounds.Min().x - list.Widest();
    for (size_t j = start; j > 0 && entries[j - 1].bounds.Min().x >= reach; --j) {
        Pair(self, entries[j - 1]);
    }
}

void Physics::PairBoxesMeet(const Entry& self, const Entry& other)
{
    if (!self.collider->Overlaps(*other.collider)) {
        return;
    }
    // Putting the lower id first gives a pair the same key whichever side found it.
    const Entry& first = self.id < other.id ? self : other;
    const Entry& second = self.id < other.id ? other : self;
    PairKey key{first.id, second.id};
    Contact contact{first.collider, second.collider, first.stamp, second.stamp};
    const Contact* previous = PreviousContact(key);
    // A changed stamp means that an object was activated anew, so the pair is reported again
    // though it was already in contact. This lookup needs the last step's contacts, so it must run
    // before SettleContacts.
    if (previous == nullptr || previous->stampA != contact.stampA || previous->stampB != contact.stampB) {
        m_entered.emplace_back(key, contact);
    }
    m_found.emplace_back(key, contact);
}

void Physics::SettleContacts()
{
    auto byKey = [](const ContactEntry& x, const ContactEntry& y) { return x.first < y.first; };
    std::sort(m_found.begin(), m_found.end(), byKey);
    // Touched colliders were searched in full, so their lasting overlaps are in m_found again.
    // Keeping the old entries would duplicate those and hold on to overlaps that have ended.
    std::erase_if(m_contacts, [this](const ContactEntry& entry) {
        return Changing(*entry.second.first) || Changing(*entry.second.second);
    });
    m_merged.clear();
    // Both inputs are sorted by key, since erasing keeps the order, so the result is sorted too.
    std::merge(m_contacts.begin(), m_contacts.end(), m_found.begin(), m_found.end(), std::back_inserter(m_merged),
               byKey);
    m_contacts.swap(m_merged);
}

void Physics::Step()
{
    // Handlers below may touch colliders again; those wait for the next step.
    ++m_step;
    // m_changing was emptied at the end of the last step, so the swap leaves m_touched empty to
    // collect new touches.
    m_changing.swap(m_touched);
    for (Collider* collider : m_changing) {
        collider->m_touched = false;
        // This mark is what Changing reads, and through the entries Place writes, it also tells
        // Pair which colliders search for themselves.
        collider->m_step = m_step;
        Place(*collider);
    }
    FindOverlaps();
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
    // The size is read on each pass, so a component added by a handler is called too.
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
    // Normalising makes distances world lengths: a direction of (0, 0, 5) gives the same hit as
    // (0, 0, 1).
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
        // Activity is asked afresh, so a collider switched off since the last step is already
        // passed over.
        if (!InScene(*collider) || !collider->IsActiveAndEnabled() || !InLayers(*collider, layerMask)) {
            continue;
        }
        // Each hit shortens the reach for the rest. On equal distances the collider registered
        // first stays.
        float limit = nearest ? nearest->distance : maxDistance;
        std::optional<float> distance = collider->Raycast(ray, limit);
        if (distance && (!nearest || *distance < nearest->distance)) {
            nearest = RaycastHit{collider, ray.GetPoint(*distance), *distance};
        }
    }
    return nearest;
}

} // namespace engine
