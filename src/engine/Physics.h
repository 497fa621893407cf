#pragma once
// Trigger volumes and ray casts over the scene's colliders.
//
// Colliders register themselves when they wake and leave when they are freed. Step(),
// once per frame before the components update, finds the overlaps among active colliders
// where at least one is a trigger and reports each new one once: OnTriggerEnter on every
// component of both objects, each given the other's collider. An overlap that ends and
// begins again reports again; so does one whose object (or a parent) was deactivated and
// activated again since the last report. Reports are sent after the frame's overlap set is
// settled, so handlers may move, activate or create objects freely.
//
// The step is incremental: a collider tells Physics when it moves, changes its volume, its
// trigger flag or its activity (Touch), and Step looks only at those. The active triggers
// and the active solid colliders are kept from frame to frame in two lists sorted by their
// lowest x, and so are the overlaps; a touched collider is moved to its new place in its
// list, and its overlaps are looked for again among its neighbours in the trigger list
// (and, for a trigger, in the solid list). A collider that stays still costs a step nothing.

#include "engine/Collider.h"
#include "engine/PhysicsSweepList.h"
#include "engine/Ray.h"
#include "engine/VectorMath.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Scene;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    explicit Physics(Scene& scene) : m_scene(scene) {}
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    ~Physics();

    /// Reports each new overlap of a trigger with another collider to both objects.
    void Step();
    /// Forgets every collider and overlap.
    void Reset();

    /// Nearest active collider (triggers included) hit by the ray within `maxDistance`.
    /// The direction need not be unit length; a zero direction hits nothing.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity()) const;
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity()) const;
    /// As above, among colliders whose object's layer is in `layerMask` (bit n = layer n).
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const;

    /// Called by Collider; a collider registers once.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    /// Called by Collider when its placement, volume, trigger flag or activity may have
    /// changed: the next Step looks at it again. Inline: every move of a collider's object
    /// comes here.
    void Touch(Collider& collider)
    {
        if (collider.m_physics == this && !collider.m_touched) {
            collider.m_touched = true;
            m_touched.push_back(&collider);
        }
    }
    size_t ColliderCount() const { return m_colliders.size(); }

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    using Entry = PhysicsSweepList::Entry;
    /// A pair's colliders (the lower id first) with their activation stamps when found.
    struct Contact {
        Collider* first;
        Collider* second;
        unsigned stampA;
        unsigned stampB;
    };
    using ContactEntry = std::pair<PairKey, Contact>;

    /// Brings the sweep lists up to date for one touched collider.
    void Place(Collider& collider);
    /// Finds the overlaps of every touched collider and settles this frame's contacts.
    void FindOverlaps();
    /// A trigger meets triggers and solid colliders; a solid one meets only triggers.
    void FindOverlapsOf(Collider& collider);
    /// Looks from `start`, where `self` sorts in the list: sorted by lowest x, a box can
    /// only meet those after it that begin before it ends, and those before it that begin
    /// at most the list's widest box before it.
    void FindOverlapsIn(const Entry& self, PhysicsSweepList& list, size_t start);
    /// Notes the contact of a touched collider's entry with another when they overlap.
    void Pair(const Entry& self, const Entry& other)
    {
        // Two touched colliders find each other: the one with the lower id keeps the pair.
        if ((other.step != m_step || other.id >= self.id) && self.bounds.Intersects(other.bounds)) {
            PairBoxesMeet(self, other);
        }
    }
    /// Pair for boxes that meet: tests the volumes and notes the contact.
    void PairBoxesMeet(const Entry& self, const Entry& other);
    /// Last frame's contacts without those of touched colliders, merged with the new ones.
    void SettleContacts();
    /// The contact of a pair in the last frame's sorted contact list, or null.
    const Contact* PreviousContact(const PairKey& key) const;
    bool Changing(const Collider& collider) const;
    bool InScene(const Collider& collider) const;
    static bool InLayers(const Collider& collider, uint32_t layerMask);
    static void Report(Collider& self, Collider& other);

    Scene& m_scene;
    std::vector<Collider*> m_colliders;
    /// The active colliders in the scene.
    PhysicsSweepList m_triggers;
    PhysicsSweepList m_solids;
    /// Last frame's overlaps, sorted by pair.
    std::vector<ContactEntry> m_contacts;
    /// Colliders touched since the last step.
    std::vector<Collider*> m_touched;
    /// Counts steps; the colliders a step looks at are marked with its number.
    uint64_t m_step = 0;
    // Per-step buffers, kept so a steady frame allocates nothing.
    /// The touched colliders this step looks at.
    std::vector<Collider*> m_changing;
    std::vector<ContactEntry> m_found;
    std::vector<ContactEntry> m_merged;
    std::vector<ContactEntry> m_entered;
    uint64_t m_nextId = 1;
};

} // namespace engine
