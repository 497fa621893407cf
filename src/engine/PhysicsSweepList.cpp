/*
 * Keeps boxes in a vector sorted by lowest x, then id, with each collider's m_sweepIndex following
 * its entry. Insert, Update and Erase rewrite the index of the entries they move, so it stays
 * usable as `at`. m_widest is kept alongside: it may run too high for a while, and Widest recounts
 * it on demand.
 */
#include "engine/PhysicsSweepList.h"

#include "engine/Collider.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool Before(const PhysicsSweepList::Entry& entry, float minX, uint64_t id)
{
    const float x = entry.bounds.Min().x;
    return x != minX ? x < minX : entry.id < id;
}

bool Before(const PhysicsSweepList::Entry& a, const PhysicsSweepList::Entry& b)
{
    return Before(a, b.bounds.Min().x, b.id);
}

float Width(const Bounds& bounds) { return bounds.Max().x - bounds.Min().x; }

} // namespace

// Walks left while the entry before `at` does not sort before the key, then right while the entry
// at `at` does. With entries at x 1, 3 and 5 and a key at 4, hint 0 steps right to 2 and hint 3
// steps left to 2.
size_t PhysicsSweepList::LowerBound(size_t hint, float minX, uint64_t id) const
{
    size_t at = std::min(hint, m_entries.size());
    while (at > 0 && !Before(m_entries[at - 1], minX, id)) {
        --at;
    }
    while (at < m_entries.size() && Before(m_entries[at], minX, id)) {
        ++at;
    }
    return at;
}

void PhysicsSweepList::Insert(const Entry& entry)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry,
                               [](const Entry& a, const Entry& b) { return Before(a, b); });
    const auto at = static_cast<size_t>(it - m_entries.begin());
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
    Renumber(at);
    m_widest = std::max(m_widest, Width(entry.bounds));
}

void PhysicsSweepList::Update(size_t at, const Bounds& bounds, unsigned stamp, uint64_t step)
{
    Entry& entry = m_entries[at];
    // Has to come before the new box is stored, as it needs the old width.
    NoteWidth(Width(entry.bounds), Width(bounds));
    entry.bounds = bounds;
    entry.stamp = stamp;
    entry.step = step;
    // Colliders travel a little from frame to frame: a few steps left or right at most.
    for (; at > 0 && Before(m_entries[at], m_entries[at - 1]); --at) {
        Swap(at, at - 1);
    }
    for (; at + 1 < m_entries.size() && Before(m_entries[at + 1], m_entries[at]); ++at) {
        Swap(at, at + 1);
    }
}

void PhysicsSweepList::Swap(size_t a, size_t b)
{
    std::swap(m_entries[a], m_entries[b]);
    m_entries[a].collider->m_sweepIndex = a;
    m_entries[b].collider->m_sweepIndex = b;
}

void PhysicsSweepList::Erase(size_t at)
{
    // A new width of 0 stands for the entry leaving.
    NoteWidth(Width(m_entries[at].bounds), 0.0f);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(at);
}

void PhysicsSweepList::Renumber(size_t from)
{
    for (size_t i = from; i < m_entries.size(); ++i) {
        m_entries[i].collider->m_sweepIndex = i;
    }
}

// Losing the widest box only marks the value stale, which puts off the pass over the entries until
// Widest is asked. With widths 2 and 5, cutting the 5 to 3 leaves m_widest at 5 and stale; the
// recount then gives 3.
void PhysicsSweepList::NoteWidth(float oldWidth, float newWidth)
{
    if (newWidth >= m_widest) {
        m_widest = newWidth;
    } else if (oldWidth >= m_widest) {
        m_widestStale = true;
    }
}

void PhysicsSweepList::RecountWidest()
{
    m_widest = 0.0f;
    for (const Entry& entry : m_entries) {
        m_widest = std::max(m_widest, Width(entry.bounds));
    }
    m_widestStale = false;
}

void PhysicsSweepList::Clear()
{
    m_entries.clear();
    m_widest = 0.0f;
    m_widestStale = false;
}

} // namespace engine
