/*
 * Turns a few track points into a dense, smooth path. GetTrackPoint first pads the track through
 * PathControlPointGenerator, then samples the padded list with Interp, which needs a neighbour on
 * both sides of the section it evaluates.
 */
#include "scene/Bezier.h"

#include <algorithm>
#include <cmath>

void Bezier::PathControlPointGenerator(const std::vector<engine::Vec3>& path, std::vector<engine::Vec3>& control)
{
    const size_t n = path.size();
    control.resize(n + 2);
    std::copy(path.begin(), path.end(), control.begin() + 1);
    // Each phantom mirrors the neighbour across the end point: points at 0 and 2 give a phantom at
    // -2.
    control[0] = control[1] + (control[1] - control[2]);
    control[n + 1] = control[n] + (control[n] - control[n - 1]);
    if (control[1] == control[n]) {
        const engine::Vec3 closingStart = control[n - 1];
        const engine::Vec3 closingEnd = control[2];
        control[0] = closingStart;
        control[n + 1] = closingEnd;
    }
}

engine::Vec3 Bezier::Interp(const std::vector<engine::Vec3>& pos, float t)
{
    const int sections = static_cast<int>(pos.size()) - 3;
    // The cap keeps t = 1 inside the last section: five points make two sections, so k is 1 rather
    // than 2, u becomes 1 and k + 3 stays at index 4.
    const int k = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
    const float u = t * static_cast<float>(sections) - static_cast<float>(k);
    const engine::Vec3& a = pos[static_cast<size_t>(k)];
    const engine::Vec3& b = pos[static_cast<size_t>(k + 1)];
    const engine::Vec3& c = pos[static_cast<size_t>(k + 2)];
    const engine::Vec3& d = pos[static_cast<size_t>(k + 3)];
    return engine::VectorMath::CatmullRom(a, b, c, d, u);
}

void Bezier::GetTrackPoint(const std::vector<engine::Vec3>& track, std::vector<engine::Vec3>& control,
                           std::vector<engine::Vec3>& result)
{
    const int count = static_cast<int>(track.size()) * baseCount;
    PathControlPointGenerator(track, control);
    result.resize(static_cast<size_t>(count) + 1);
    // The ends are copied, not sampled, so rounding can't shift them.
    result[0] = track.front();
    for (int i = 1; i < count; ++i) {
        result[static_cast<size_t>(i)] = Interp(control, static_cast<float>(i) / static_cast<float>(count));
    }
    result[static_cast<size_t>(count)] = track.back();
}
