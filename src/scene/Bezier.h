#pragma once
// Curve mathematics of the flight arcs: a uniform Catmull-Rom spline through control
// points (named Bezier although the curve is Catmull-Rom). Static functions only; the
// results go into caller-owned vectors so a reused flight allocates nothing.

#include "engine/VectorMath.h"

#include <vector>

class Bezier {
public:
    /// Samples per track point when a path is densified.
    static constexpr int baseCount = 3;

    /// `path` (at least 3 points) with a phantom point before and after it; a closed path
    /// (first point equal to last) gets phantoms that close the curve smoothly.
    static void PathControlPointGenerator(const std::vector<engine::Vec3>& path, std::vector<engine::Vec3>& control);
    /// The curve through `pos` (at least 4 points) at t: pos[1] at 0, the second-to-last at 1;
    /// t above 1 extrapolates the last section.
    static engine::Vec3 Interp(const std::vector<engine::Vec3>& pos, float t);
    /// `track` densified to track size × baseCount + 1 points from its first to its last;
    /// `control` is scratch space.
    static void GetTrackPoint(const std::vector<engine::Vec3>& track, std::vector<engine::Vec3>& control,
                              std::vector<engine::Vec3>& result);
};
