#pragma once
// Moves its object along a SplinePath at a speed in world units per second.
//
// Life cycle: at Start the path named by "path" (a scene path from a root object, e.g.
// "Factory/HorseLine") is looked up unless one was set in code, and the object is placed
// at the start fraction. Each Update() while following, the position fraction moves by
// speed × frame time toward 1 (forward) or 0 (backward); at an end it stops exactly on
// 0 or 1 (never past it), and the end-reached callback runs once on arrival. Fractions
// are by arc length.

#include "engine/Component.h"
#include "engine/VectorMath.h"

#include <functional>
#include <string>

namespace engine {

class SplinePath;
class Transform;

enum class FollowDirection { Forward, Backward };

class SplineFollower : public Component {
public:
    /// Keys: "path", "speed" (or "followSpeed"), "direction" ("forward" | "backward"),
    /// "startPercent", "follow".
    void Load(const nlohmann::json& settings) override;
    void Start() override;
    void Update() override;

    SplinePath* Path() const { return m_path; }
    /// The path to follow (not owned; may be null). Keeps the current fraction.
    void SetPath(SplinePath* path);
    float FollowSpeed() const { return m_speed; }
    /// Units per second; a negative speed moves against the direction.
    void SetFollowSpeed(float speed) { m_speed = speed; }
    FollowDirection Direction() const { return m_direction; }
    void SetDirection(FollowDirection direction) { m_direction = direction; }
    bool Follow() const { return m_follow; }
    void SetFollow(bool follow) { m_follow = follow; }

    /// Current position fraction, 0..1.
    double Percent() const { return m_percent; }
    /// Places the object at a fraction (clamped to 0..1).
    void SetPercent(double percent);
    /// Sets the start fraction and places the object there.
    void SetStartPercent(double percent);
    double StartPercent() const { return m_startPercent; }
    /// Places the object at a distance from the path start (clamped to the length).
    void SetDistance(float distance);
    /// Path length between two fractions (either order); 0 without a path.
    float GetPathLength(double from = 0.0, double to = 1.0) const;
    /// Runs once each time the follower arrives at an end while moving.
    void SetOnEndReached(std::function<void()> callback) { m_onEndReached = std::move(callback); }

private:
    /// What a placement at rest depended on: while all of it holds, placing the object at
    /// the same fraction again would leave it where it is.
    struct Placement {
        const SplinePath* path = nullptr;
        unsigned pathRevision = 0;
        const Transform* parent = nullptr;
        unsigned parentVersion = 0;
        Vec3 localPosition{0.0f};
        double percent = -1.0;
    };

    void Place();
    /// Place, for a follower at rest: skipped while the last placement still holds.
    void Keep();
    Placement CurrentPlacement() const;
    void ResolvePathName();

    SplinePath* m_path = nullptr;
    std::string m_pathName;
    float m_speed = 1.0f;
    FollowDirection m_direction = FollowDirection::Forward;
    bool m_follow = true;
    double m_percent = 0.0;
    double m_startPercent = 0.0;
    /// Where on the path the last placement found itself, so the next one looks there first.
    size_t m_stretch = 0;
    /// Placed by code before Start, which then keeps that place.
    bool m_placed = false;
    Placement m_lastPlacement;
    std::function<void()> m_onEndReached;
};

} // namespace engine
