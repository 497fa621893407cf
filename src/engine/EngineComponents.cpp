#include "engine/EngineComponents.h"

#include "engine/ComponentRegistry.h"

namespace engine {

void EngineComponents::RegisterAll(ComponentRegistry& registry)
{
    (void)registry;
}

} // namespace engine
