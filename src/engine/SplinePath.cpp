/*
 * Turns the authored points into a table of world-space samples with running distances, and
 * answers position, direction and length queries from it. The setters only mark the table stale,
 * and the next query rebuilds it, so several edits in a row cost one rebuild. A query turns its
 * fraction into a distance, finds the two samples around it and blends linearly between them. The
 * tables are mutable and rebuilt inside const methods, so concurrent queries on one path need
 * outside locking.
 */
#include "engine/SplinePath.h"

#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void SplinePath::Load(const nlohmann::json& settings)
{
    // A missing or non-array "points" keeps the present points.
    if (auto it = settings.find("points"); it != settings.end() && it->is_array()) {
        std::vector<Vec3> points;
        for (const nlohmann::json& point : *it) {
            points.push_back(JsonSettings::ToVector3(point, Vec3(0.0f)));
        }
        SetPoints(std::move(points));
    }
    SetClosed(JsonSettings::Bool(settings, "closed", m_closed));
    SetSmooth(JsonSettings::Bool(settings, "smooth", m_smooth));
}

void SplinePath::SetPoints(std::vector<Vec3> points)
{
    m_points = std::move(points);
    Invalidate();
}

void SplinePath::SetClosed(bool closed)
{
    m_closed = closed;
    Invalidate();
}

void SplinePath::SetSmooth(bool smooth)
{
    m_smooth = smooth;
    Invalidate();
}

std::vector<Vec3> SplinePath::LocalSamples() const
{
    std::vector<Vec3> corners = m_points;
    // Two points stay an open line even when closed.
    if (m_closed && corners.size() > 2) {
        corners.push_back(corners.front());
    }
    if (!m_smooth || corners.size() < 3) {
        return corners;
    }
    int count = static_cast<int>(corners.size());
    auto at = [&](int index) {
        if (m_closed) {
            // The closing copy of the first point is skipped when wrapping around.
            int loop = count - 1;
            // Adding loop before the second % keeps negative indices in range: with 4 points,
            // count is 5 and loop 4, so -1 gives 3 and 5 gives 1.
            return corners[static_cast<size_t>(((index % loop) + loop) % loop)];
        }
        return corners[static_cast<size_t>(std::clamp(index, 0, count - 1))];
    };
    std::vector<Vec3> samples;
    for (int segment = 0; segment + 1 < count; ++segment) {
        // t stops short of 1 because the next segment starts on that point; the last corner is
        // added after the loop. Four open points give 3 × 16 + 1 = 49 samples.
        for (int step = 0; step < SAMPLES_PER_SEGMENT; ++step) {
            float t = static_cast<float>(step) / static_cast<float>(SAMPLES_PER_SEGMENT);
            samples.push_back(VectorMath::CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t));
        }
    }
    samples.push_back(corners.back());
    return samples;
}

void SplinePath::Rebuild() const
{
    const Mat4& world = transform().LocalToWorldMatrix();
    m_cacheVersion = transform().WorldVersion();
    m_cacheValid = true;
    ++m_revision;
    m_samples.clear();
    m_cumulative.clear();
    for (const Vec3& local : LocalSamples()) {
        // Distances are measured after the transform, so the object's scale counts in the length.
        Vec3 point = Vec3(world * Vec4(local, 1.0f));
        m_cumulative.push_back(m_samples.empty() ? 0.0f : m_cumulative.back() + glm::length(point - m_samples.back()));
        m_samples.push_back(point);
    }
    m_length = m_cumulative.empty() ? 0.0f : m_cumulative.back();
}

float SplinePath::CalculateLength(double from, double to) const
{
    // On a closed path this never takes the short way over the seam: 0.9 to 0.1 spans 0.8.
    double span = std::fabs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0));
    return static_cast<float>(span * static_cast<double>(Length()));
}

double SplinePath::DistanceToFraction(float distance) const
{
    float length = Length();
    if (length <= 0.0f) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(distance) / static_cast<double>(length), 0.0, 1.0);
}

size_t SplinePath::SegmentAt(float distance) const
{
    // With sums {0, 3, 7}, distance 3 gives 2, and 7 gives 3, clamped to 2. Needs at least two
    // samples, or the clamp's bounds cross.
    auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), distance);
    size_t index = static_cast<size_t>(it - m_cumulative.begin());
    return std::clamp<size_t>(index, 1, m_samples.size() - 1);
}

size_t SplinePath::SegmentAt(float distance, size_t hint) const
{
    // The first sample beyond `distance`, as the search finds it: the one whose stretch
    // begins at most at the distance and ends beyond it.
    for (size_t at = hint; at < hint + 2 && at < m_cumulative.size(); ++at) {
        // A stale hint costs only the full search, since the stretch is tested before use.
        if (at >= 1 && m_cumulative[at - 1] <= distance && distance < m_cumulative[at]) {
            return at;
        }
    }
    return SegmentAt(distance);
}

Vec3 SplinePath::EvaluateAtDistance(float distance) const
{
    Refresh();
    size_t stretch = 0;
    return SampleAtDistance(distance, stretch);
}

Vec3 SplinePath::SampleAtDistance(float distance, size_t& hint) const
{
    // Reads the tables as they are, so callers refresh first. The early returns leave the hint
    // unchanged.
    if (m_samples.empty()) {
        return transform().Position();
    }
    if (m_samples.size() == 1 || distance <= 0.0f) {
        return m_samples.front();
    }
    if (distance >= m_cumulative.back()) {
        return m_samples.back();
    }
    size_t end = SegmentAt(distance, hint);
    hint = end;
    float span = m_cumulative[end] - m_cumulative[end - 1];
    // With sums {0, 3, 7}, distance 5 ends at sample 2: span 4, t 0.5.
    float t = span > 0.0f ? (distance - m_cumulative[end - 1]) / span : 0.0f;
    return m_samples[end - 1] + (m_samples[end] - m_samples[end - 1]) * t;
}

Vec3 SplinePath::Evaluate(double fraction) const
{
    size_t stretch = 0;
    return Evaluate(fraction, stretch);
}

Vec3 SplinePath::Evaluate(double fraction, size_t& stretch) const
{
    float length = Length();
    return SampleAtDistance(static_cast<float>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(length)), stretch);
}

Vec3 SplinePath::EvaluateDirection(double fraction) const
{
    Refresh();
    if (m_samples.size() < 2) {
        return {0.0f, 0.0f, 1.0f};
    }
    float distance = static_cast<float>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(m_cumulative.back()));
    size_t end = SegmentAt(std::min(distance, m_cumulative.back() - 1e-6f));
    // The direction is that of the straight stretch between samples, so it changes in steps;
    // exactly on a sample, the outgoing stretch counts.
    Vec3 direction = m_samples[end] - m_samples[end - 1];
    float length = glm::length(direction);
    return length > 0.0f ? direction / length : Vec3(0.0f, 0.0f, 1.0f);
}

} // namespace engine
