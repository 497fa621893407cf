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
// The step is incremental: a collider tells Physics when it moves, changes its volume or
// its activity (Touch), and Step looks only at those. The active colliders are kept from
// frame to frame in a list sorted by their lowest x, and so are the overlaps; a touched
// collider is moved to its new place in the list and its overlaps are looked for again
// among its neighbours there. A collider that stays still costs a step nothing.

#include "engine/Bounds.h"
#include "engine/Ray.h"
#include "engine/VectorMath.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Collider;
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
    /// changed: the next Step looks at it again.
    void Touch(Collider& collider);
    size_t ColliderCount() const { return m_colliders.size(); }

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    /// A pair's colliders (the lower id first) with their activation stamps when found.
    struct Contact {
        Collider* first;
        Collider* second;
        unsigned stampA;
        unsigned stampB;
    };
    using ContactEntry = std::pair<PairKey, Contact>;
    struct Live {
        Collider* collider;
        Bounds bounds;
        unsigned stamp;
    };

    /// Brings the sweep list up to date for one touched collider.
    void Place(Collider& collider);
    void Insert(const Live& live);
    void Erase(size_t at);
    /// Moves the entry at `at` left or right to where its lowest x now belongs.
    void Resort(size_t at);
    /// Where a collider in the sweep list sits.
    size_t SweepIndex(const Collider& collider) const;
    void NoteWidth(float oldWidth, float newWidth);
    /// The widest box's x extent: how far left of a box an overlapping one can begin.
    float Widest();
    /// Finds the overlaps of every touched collider and settles this frame's contacts.
    void FindOverlaps();
    void FindOverlapsOf(size_t at);
    /// Notes the contact of a touched collider's entry with a neighbour's when they overlap.
    void Pair(const Live& self, const Live& other);
    /// Last frame's contacts without those of touched colliders, merged with the new ones.
    void SettleContacts();
    /// The contact of a pair in the last frame's sorted contact list, or null.
    const Contact* PreviousContact(const PairKey& key) const;
    bool InScene(const Collider& collider) const;
    static bool InLayers(const Collider& collider, uint32_t layerMask);
    static void Report(Collider& self, Collider& other);

    Scene& m_scene;
    std::vector<Collider*> m_colliders;
    /// The active colliders in the scene, sorted by lowest x, ties by id (registration order).
    std::vector<Live> m_live;
    float m_widest = 0.0f;
    /// The widest box may have shrunk or left: m_widest is then only an upper bound.
    bool m_widestStale = false;
    /// Last frame's overlaps, sorted by pair.
    std::vector<ContactEntry> m_contacts;
    /// Colliders touched since the last step.
    std::vector<Collider*> m_touched;
    // Per-step buffers, kept so a steady frame allocates nothing.
    /// The touched colliders this step looks at.
    std::vector<Collider*> m_changing;
    std::vector<ContactEntry> m_found;
    std::vector<ContactEntry> m_merged;
    std::vector<ContactEntry> m_entered;
    uint64_t m_nextId = 1;
};

} // namespace engine
