#pragma once
// A primitive shape the renderer draws at its object's transform: box, cylinder, sphere,
// plane or capsule, of a colour, with `size` the extents before the transform's scale.
// Data only.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/VectorMath.h"

namespace engine {

enum class Primitive { Box, Cylinder, Sphere, Plane, Capsule };

class MeshShape : public Component {
public:
    /// Keys: "primitive" ("box" | "cylinder" | "sphere" | "plane" | "capsule"), "color", "size".
    void Load(const nlohmann::json& settings) override;

    Primitive GetPrimitive() const { return m_primitive; }
    void SetPrimitive(Primitive primitive) { m_primitive = primitive; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    const Vec3& Size() const { return m_size; }
    void SetSize(const Vec3& size) { m_size = size; }

private:
    Primitive m_primitive = Primitive::Box;
    Color m_color = COLOR_WHITE;
    Vec3 m_size{1.0f};
};

} // namespace engine
