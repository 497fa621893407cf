#pragma once
// A viewpoint: perspective (vertical field of view in degrees, near and far planes) or
// orthographic (half the view height in world units). The camera looks along its
// object's forward (+z) with +y up, and world +x shows to the right of the picture.
// Screen points are window pixels with the origin top-left, over the engine Screen size.
//
// The renderer reuses ViewMatrix()/ProjectionMatrix(): the view is left-handed (view-space
// +z in front of the camera) and the projection maps depth to OpenGL's -1..1 range.

#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/VectorMath.h"

namespace engine {

class Camera : public Component {
public:
    /// Keys: "fieldOfView", "near", "far", "orthographic", "orthographicSize".
    void Load(const nlohmann::json& settings) override;

    /// The first active and enabled camera of the engine's scene, or nullptr.
    static Camera* Main();

    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float NearClip() const { return m_near; }
    void SetNearClip(float distance) { m_near = distance; }
    float FarClip() const { return m_far; }
    void SetFarClip(float distance) { m_far = distance; }
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float halfHeight) { m_orthographicSize = halfHeight; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    /// Ray from the near plane through a window pixel, unit direction.
    Ray ScreenPointToRay(const Vec2& pixel) const;
    /// Window pixel (x, y, origin top-left) of a world point, and in z its depth in front
    /// of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;

private:
    /// The scene calls this first as it registers the camera: it joins the scene's cameras.
    void OnActivityChanged() override;

    bool m_listed = false;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
};

} // namespace engine
