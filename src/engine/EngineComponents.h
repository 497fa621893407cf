#pragma once
// Registers the engine's own component types under their template names.

namespace engine {

class ComponentRegistry;

class EngineComponents {
public:
    static void RegisterAll(ComponentRegistry& registry);
};

} // namespace engine
