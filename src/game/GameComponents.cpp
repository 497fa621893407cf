/*
 * Gives the engine's registry a name for each of the game's component types, then passes the same
 * registry to the UI for its own. CoDelegator and AnimationEvent use literal names, so renaming
 * those classes does not change their registered names.
 */
#include "game/GameComponents.h"

#include "core/CoDelegator.h"
#include "engine/ComponentRegistry.h"
#include "scene/AnimationEvent.h"
#include "scene/FxEarnProxy.h"
#include "scene/MoveProxy.h"
#include "scene/TriggerProxy.h"
#include "services/AdsManager.h"
#include "ui/UIComponents.h"

void GameComponents::RegisterAll()
{
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<CoDelegator>("CoDelegator");
    registry.Register<FxEarnProxy>(FxEarnProxy::TYPE_NAME);
    registry.Register<AnimationEvent>("AnimationEvent");
    registry.Register<TriggerProxy>(TriggerProxy::TYPE_NAME);
    registry.Register<MoveProxy>(MoveProxy::TYPE_NAME);
    UIComponents::RegisterAll(registry);
    registry.Register<AdsManager>(AdsManager::TYPE_NAME);
}
