/*
 * Creates components by type name from a process-wide table of factories that is filled on first
 * use.
 */
#include "engine/ComponentRegistry.h"

#include "engine/Component.h"
#include "engine/EngineComponents.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance()
{
    static ComponentRegistry registry;
    return registry;
}

// Runs while Instance() is still building its static, so registration must use the reference it is
// given and not call Instance().
ComponentRegistry::ComponentRegistry() { EngineComponents::RegisterAll(*this); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const
{
    auto it = m_factories.find(std::string(typeName));
    return it != m_factories.end() ? it->second() : nullptr;
}

bool ComponentRegistry::Has(std::string_view typeName) const { return m_factories.count(std::string(typeName)) > 0; }

} // namespace engine
