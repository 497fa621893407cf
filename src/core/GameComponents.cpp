#include "core/GameComponents.h"

#include "core/CoDelegator.h"
#include "engine/ComponentRegistry.h"

void GameComponents::RegisterAll()
{
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<CoDelegator>("CoDelegator");
}
