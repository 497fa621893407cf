/*
 * Turns the object's transform and the lens settings into view and projection matrices, and uses
 * them to map between window pixels and world space. ScreenPointToRay inverts the product of both
 * matrices, while WorldToScreenPoint applies them in turn. OnActivityChanged fills the scene's
 * camera list that Main searches.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"
#include "engine/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::Load(const nlohmann::json& settings)
{
    m_fieldOfView = JsonSettings::Float(settings, "fieldOfView", m_fieldOfView);
    m_near = JsonSettings::Float(settings, "near", m_near);
    m_far = JsonSettings::Float(settings, "far", m_far);
    m_orthographic = JsonSettings::Bool(settings, "orthographic", m_orthographic);
    m_orthographicSize = JsonSettings::Float(settings, "orthographicSize", m_orthographicSize);
}

Camera* Camera::Main()
{
    // The list keeps inactive cameras too, so each is asked; with several active, the earliest
    // listed wins.
    for (Camera* camera : Engine::Instance().GetScene().Cameras()) {
        if (camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::OnActivityChanged()
{
    // Activity can change many times, and m_listed keeps the camera from being added twice.
    if (Scene* scene = gameObject().GetScene(); scene != nullptr && !m_listed) {
        scene->m_cameras.push_back(this);
        m_listed = true;
    }
}

Mat4 Camera::ViewMatrix() const
{
    Vec3 eye = transform().Position();
    Quat rotation = transform().Rotation();
    return glm::lookAtLH(eye, eye + rotation * Vec3(0.0f, 0.0f, 1.0f), rotation * Vec3(0.0f, 1.0f, 0.0f));
}

Mat4 Camera::ProjectionMatrix(float aspect) const
{
    if (m_orthographic) {
        float halfWidth = m_orthographicSize * aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -m_orthographicSize, m_orthographicSize, m_near, m_far);
    }
    return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), aspect, m_near, m_far);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const
{
    Vec2 size = Engine::Instance().GetScreen().Size();
    // Pixel y grows downwards and NDC y upwards: in an 800 by 600 window, pixel (400, 0) becomes
    // (0, 1).
    Vec2 ndc(2.0f * pixel.x / size.x - 1.0f, 1.0f - 2.0f * pixel.y / size.y);
    Mat4 inverse = glm::inverse(ProjectionMatrix(size.x / size.y) * ViewMatrix());
    // Depth -1 is the near plane and 1 the far one; dividing by w below undoes the perspective.
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    Vec3 from = Vec3(nearPoint) / nearPoint.w;
    Vec3 to = Vec3(farPoint) / farPoint.w;
    return Ray{from, glm::normalize(to - from)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const
{
    Vec2 size = Engine::Instance().GetScreen().Size();
    Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix(size.x / size.y) * view;
    // In perspective, w is zero for a point level with the eye; the tiny value avoids dividing by
    // zero.
    float w = clip.w != 0.0f ? clip.w : 1e-12f;
    Vec2 ndc = Vec2(clip) / w;
    return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, view.z};
}

} // namespace engine
