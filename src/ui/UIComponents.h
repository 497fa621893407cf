#pragma once
// Registers the interface's component types (window settings, the interface root and
// every window class) under their template names.

namespace engine {
class ComponentRegistry;
} // namespace engine

class UIComponents {
public:
    static void RegisterAll(engine::ComponentRegistry& registry);
};
