/*
 * Turns JSON text into a shared, read-only template.
 */
#include "engine/Prefab.h"

namespace engine {

Prefab::Prefab(std::string name, std::string path, nlohmann::json root)
    : m_name(std::move(name)), m_path(std::move(path)), m_root(std::move(root))
{
}

std::shared_ptr<const Prefab> Prefab::Parse(std::string name, std::string path, std::string_view text)
{
    // With exceptions off, a syntax error comes back as a discarded value; valid JSON such as [1,
    // 2] still fails the object test.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return nullptr;
    }
    return std::make_shared<const Prefab>(std::move(name), std::move(path), std::move(root));
}

} // namespace engine
