#pragma once
// The active colliders of one kind (triggers, or solid ones) for Physics: sorted by their
// boxes' lowest x, ties by id, and kept from frame to frame, so a collider that moved is
// only shifted from its old place to its new one. The keys sit in the entries themselves,
// so finding a collider's place reads nothing else.

#include "engine/Bounds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class PhysicsSweepList {
public:
    struct Entry {
        Bounds bounds;
        uint64_t id;
        Collider* collider;
        unsigned stamp;
        /// The physics step that last placed it.
        uint64_t step;
    };

    const std::vector<Entry>& Entries() const { return m_entries; }
    /// The first entry that does not sort before a box beginning at `minX` with that id,
    /// looked for from `hint` (where it was last frame: it is seldom far).
    size_t LowerBound(size_t hint, float minX, uint64_t id) const;
    void Insert(const Entry& entry);
    /// Gives the entry at `at` a new box and stamp, placed in `step`, and shifts it to
    /// its place.
    void Update(size_t at, const Bounds& bounds, unsigned stamp, uint64_t step);
    void Erase(size_t at);
    /// The widest box's x extent: how far left of a box an overlapping one can begin.
    float Widest()
    {
        if (m_widestStale) {
            RecountWidest();
        }
        return m_widest;
    }
    void Clear();

private:
    /// Tells the colliders from `from` on where they now sit.
    void Renumber(size_t from);
    void Swap(size_t a, size_t b);
    void NoteWidth(float oldWidth, float newWidth);
    void RecountWidest();

    std::vector<Entry> m_entries;
    float m_widest = 0.0f;
    /// The widest box may have shrunk or left: m_widest is then only an upper bound.
    bool m_widestStale = false;
};

} // namespace engine
