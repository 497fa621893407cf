#pragma once
// An object template read from JSON. A template is immutable once loaded; every copy made
// from it is a fresh object tree, so a copy never shares state with its template.
//
// Format of a node:
//   { "name": "Floor", "active": true, "tag": "Floor", "layer": 0,
//     "position": [x, y, z], "rotation": [degX, degY, degZ], "scale": [x, y, z] | s,
//     "components": [ { "type": "Collider", ...settings... } ],
//     "children": [ node, ... ] }
// A child may be { "prefab": "Prefab/Weapon/Sword-LV1", ...overrides... }: the nested
// template is expanded in place, and the node's own keys override the nested root's.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefab {
public:
    Prefab(std::string name, std::string path, nlohmann::json root);

    /// The template written in `text`, or nullptr when the text is not JSON or its root is
    /// not an object. Never throws.
    static std::shared_ptr<const Prefab> Parse(std::string name, std::string path, std::string_view text);

    /// The template's name: the last part of its path.
    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }
    const nlohmann::json& Root() const { return m_root; }

private:
    std::string m_name;
    std::string m_path;
    nlohmann::json m_root;
};

} // namespace engine
