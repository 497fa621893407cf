/*
 * Sums the activation counts from a node up to its root, so activating any of them again changes
 * the stamp.
 */
#include "engine/ActivationStamp.h"

#include "engine/GameObject.h"

namespace engine {

unsigned ActivationStamp::Of(const Transform& node)
{
    unsigned stamp = 0;
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        stamp += at->gameObject().ActivationCount();
    }
    return stamp;
}

} // namespace engine
