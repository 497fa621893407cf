/*
 * Registers component types with the engine's registry under text names, then passes the same
 * registry to the UI layer so that it can add its own.
 */
#include "core/GameComponents.h"

#include "core/CoDelegator.h"
#include "engine/ComponentRegistry.h"
#include "scene/AnimationEvent.h"
#include "scene/FxEarnProxy.h"
#include "ui/UIComponents.h"

void GameComponents::RegisterAll()
{
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<CoDelegator>("CoDelegator");
    registry.Register<FxEarnProxy>(FxEarnProxy::TYPE_NAME);
    registry.Register<AnimationEvent>("AnimationEvent");
    UIComponents::RegisterAll(registry);
}
