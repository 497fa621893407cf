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
    size_t ColliderCount() const { return m_colliders.size(); }

private:
    static constexpr size_t FEW_NEW_COLLIDERS = 16;

    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Contact {
        unsigned stampA;
        unsigned stampB;
    };
    using ContactEntry = std::pair<PairKey, Contact>;
    struct Live {
        Collider* collider;
        Bounds bounds;
        unsigned stamp;
    };
    struct Entered {
        PairKey key;
        Collider* first;
        Collider* second;
    };

    void CollectLive();
    void GatherLive(Collider& collider);
    /// Sorts m_live by lowest x, ties by id (registration order): an insertion sort for a
    /// list nearly in order, a full sort when many colliders are new to it.
    void SortLive(bool manyNew);
    void FindOverlaps();
    /// The contact of a pair in the last frame's sorted contact list, or null.
    const Contact* PreviousContact(const PairKey& key) const;
    bool InScene(const Collider& collider) const;
    static bool InLayers(const Collider& collider, uint32_t layerMask);
    static void Report(Collider& self, Collider& other);

    Scene& m_scene;
    std::vector<Collider*> m_colliders;
    /// Last frame's overlaps, sorted by pair.
    std::vector<ContactEntry> m_contacts;
    // Per-step buffers, kept so a steady frame allocates nothing.
    std::vector<Live> m_live;
    /// Last step's live colliders in sweep order: gathering in that order leaves the sort
    /// little to move, as colliders travel only a little from frame to frame.
    std::vector<Collider*> m_sweep;
    std::vector<ContactEntry> m_current;
    std::vector<Entered> m_entered;
    uint64_t m_nextId = 1;
};

} // namespace engine
