#pragma once
// A path through authored points in its object's local space: a smooth Catmull-Rom curve
// through them (or straight segments), optionally closed back to the first point.
// Sampling is in world space and by arc length: fraction f is the point at distance
// f × Length() from the first point. The arc-length table is rebuilt when the points or
// the object's world matrix change (its transform's world version tells).

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/VectorMath.h"

#include <vector>

namespace engine {

class SplinePath : public Component {
public:
    /// Keys: "points": [[x,y,z], ...], "closed", "smooth" (default true).
    void Load(const nlohmann::json& settings) override;

    const std::vector<Vec3>& Points() const { return m_points; }
    void SetPoints(std::vector<Vec3> points);
    bool Closed() const { return m_closed; }
    void SetClosed(bool closed);
    bool Smooth() const { return m_smooth; }
    void SetSmooth(bool smooth);

    /// World-space length of the whole path.
    float Length() const
    {
        Refresh();
        return m_length;
    }
    /// World-space length between two fractions, in either order.
    float CalculateLength(double from = 0.0, double to = 1.0) const;
    /// World point at a distance from the start, clamped to the path.
    Vec3 EvaluateAtDistance(float distance) const;
    /// World point at a fraction 0..1 of the length (clamped).
    Vec3 Evaluate(double fraction) const;
    /// The same point; `stretch` is where the search for the stretch of the path that
    /// holds it begins, and it is left where that stretch was found. A follower keeps it
    /// from frame to frame: it seldom moves past the next stretch.
    Vec3 Evaluate(double fraction, size_t& stretch) const;
    /// Unit direction of travel (forward) at a fraction; +z for a degenerate path.
    Vec3 EvaluateDirection(double fraction) const;
    double DistanceToFraction(float distance) const;
    /// Changes whenever the tables are made again; read it after Length() (or any
    /// evaluation): an equal number means every point sampled since is where it was.
    unsigned Revision() const { return m_revision; }

private:
    static constexpr int SAMPLES_PER_SEGMENT = 16;

    void Invalidate() { m_cacheValid = false; }
    /// Rebuilds the tables when the points or the world matrix changed since they were made:
    /// the world version moves whenever that matrix goes stale.
    void Refresh() const
    {
        if (!m_cacheValid || transform().WorldVersion() != m_cacheVersion) {
            Rebuild();
        }
    }
    void Rebuild() const;
    std::vector<Vec3> LocalSamples() const;
    /// Index of the sample ending the stretch that holds `distance` (1..samples-1).
    size_t SegmentAt(float distance) const;
    /// The same, looked for first at `hint` and the stretch after it.
    size_t SegmentAt(float distance, size_t hint) const;
    /// EvaluateAtDistance on tables already rebuilt, from the stretch at `hint`.
    Vec3 SampleAtDistance(float distance, size_t& hint) const;

    std::vector<Vec3> m_points;
    bool m_closed = false;
    bool m_smooth = true;

    mutable bool m_cacheValid = false;
    mutable unsigned m_cacheVersion = 0;
    mutable std::vector<Vec3> m_samples;
    mutable std::vector<float> m_cumulative;
    /// The last cumulative length (0 without samples).
    mutable float m_length = 0.0f;
    mutable unsigned m_revision = 0;
};

} // namespace engine
