#include "engine/Prefab.h"

namespace engine {

Prefab::Prefab(std::string name, std::string path, nlohmann::json root)
    : m_name(std::move(name)), m_path(std::move(path)), m_root(std::move(root))
{
}

} // namespace engine
