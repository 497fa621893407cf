#pragma once
// Pans the factory camera with the pointer and glides it to a newly built floor.
//
// Init(): once at start-up, after the scene's main camera exists; takes its position as
//         the pan target.
// OnUpdate(): every frame from Launch. Gliding (after CamChange) ignores the pointer;
//         otherwise a drag that started outside the interface moves the target within
//         the pan limits and the camera eases toward it.
// CamChange(): from the factory view when a floor is built during play; the glide keeps
//         the viewing distance the camera rests at.
// Frame(): once at start, after the factory is built: places the camera so that the given
//         world points lie inside a band of the screen (between the top bar and the
//         order panel), pulling back from the authored view when they do not fit.
// SetFactoryOutline(): once at start: from then on the pan, its easing and the glide keep
//         the middle of the screen's safe area within the factory as seen on screen, so
//         that no drag loses the factory, at any window size.

#include "core/Singleton.h"
#include "engine/VectorMath.h"

#include <optional>
#include <vector>

namespace engine {
class Camera;
}

class CameraMgr : public Singleton<CameraMgr> {
public:
    /// Height and depth of every floor's viewpoint; its x is the floor type's (RefFloorType).
    static constexpr float VIEW_HEIGHT = 25.2f;
    static constexpr float VIEW_Z = -28.45f;

    /// Takes the scene's main camera; without one the manager stays idle.
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    void OnUpdate();
    /// Starts a glide to the viewpoint of floor `index`; an index without one is logged.
    void CamChange(int index);
    /// Largest pull-back from the authored viewing distance Frame may use.
    static constexpr float MAX_PULL_BACK = 2.5f;
    /// Screen pixels kept free around the framed points.
    static constexpr float FRAME_MARGIN = 12.0f;
    /// Moves the camera (and the pan target) so that every point of `points` shows between
    /// window rows `top` and `bottom` (pixels), centred; the pan limits widen to hold the
    /// framed place. Nothing without points or a camera.
    void Frame(const std::vector<engine::Vec3>& points, float top, float bottom);
    /// World points that make up the factory; none: only the pan limits hold.
    void SetFactoryOutline(std::vector<engine::Vec3> points);
    /// `position` moved along the ground, the least it takes, so that from there the middle
    /// of the screen's safe area lies within the factory outline's screen box.
    engine::Vec3 KeepFactoryInView(const engine::Vec3& position);

    const engine::Vec3& TargetPos() const { return targetPos; }
    /// The viewpoint the camera glides to for each floor index.
    static std::vector<engine::Vec3> FloorPos();
    /// Lowest and highest pan target (x, z).
    engine::Vec2 PanMin() const { return {minX, minZ}; }
    engine::Vec2 PanMax() const { return {maxX, maxZ}; }
    bool IsChange() const { return isChange; }

private:
    friend class Singleton<CameraMgr>;
    CameraMgr() = default;

    void Glide(float deltaTime);
    void Pan(float deltaTime);
    /// Whether a pan frame without a drag would leave everything as it is: the camera (no
    /// parent) still on its target, and the target one KeepFactoryInView keeps in place.
    bool Resting();
    void Move();
    /// `viewpoint` moved along the line of sight to the height the camera rests at.
    engine::Vec3 AtRestingDistance(const engine::Vec3& viewpoint) const;
    static bool IsPointerOverUI();
    /// Centres the points' screen box in the band at viewing distance `distance` from their
    /// middle; true when the box then fits the band.
    bool PlaceFor(const std::vector<engine::Vec3>& points, float distance, float top, float bottom);

    /// The screen column and row through the safe area's middle, as planes through the
    /// sight line there (their normals `across` and `upward`), and how far the factory
    /// outline reaches along each normal; made again when the middle or the screen changes.
    struct ViewPlanes {
        engine::Vec2 middle{-1.0f};
        engine::Vec2 screen{0.0f};
        engine::Vec3 across{0.0f};
        engine::Vec3 upward{0.0f};
        /// The sight line's origin from the camera's position.
        engine::Vec3 sightOffset{0.0f};
        engine::Vec2 low{0.0f};
        engine::Vec2 high{0.0f};
        /// A position KeepFactoryInView returned bit for bit as it was, under these planes.
        std::optional<engine::Vec3> kept;
    };
    const ViewPlanes& Planes();

    engine::Camera* cam = nullptr;
    engine::Vec3 startPos{0.0f};
    float smoothTime = 0.2f;
    engine::Vec3 velocity{0.0f};
    float minX = -40.0f;
    float maxX = 4.0f;
    float minZ = -40.0f;
    float maxZ = -11.0f;
    engine::Vec3 targetPos{0.0f};
    engine::Vec3 lastPos{0.0f};
    bool canMove = false;
    bool isChange = false;
    engine::Vec3 changePos{0.0f};
    std::vector<engine::Vec3> factoryOutline;
    ViewPlanes viewPlanes;
    float moveSpeed = 5.0f;
};
