#pragma once
// Maps the component type names used in templates to factories, so engine and game
// components can both be authored in JSON. Registration happens once per process.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <typename T>
    void Register(const std::string& typeName)
    {
        m_factories[typeName] = [] { return std::make_unique<T>(); };
    }
    /// A new component of the named type, or nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const;

private:
    ComponentRegistry();
    std::unordered_map<std::string, Factory> m_factories;
};

} // namespace engine
