#pragma once
// The particles that live in the interface: every active ParticleSystem under a UIRoot,
// as squares in canvas units (origin bottom-left, y up). Particles are simulated in world
// space; the root's world placement maps them back into its canvas. Needs no GPU.

#include "engine/Color.h"
#include "engine/VectorMath.h"

#include <vector>

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace render {

class UiParticles {
public:
    struct Square {
        engine::Vec2 centre{0.0f};
        float size = 0.0f;
        engine::Color color;
    };

    /// The interface's live particles for a canvas of `canvas` units, roots in scene order.
    static std::vector<Square> Collect(const engine::Scene& scene, const engine::Vec2& canvas);

private:
    static void CollectUnder(const engine::Transform& node, const engine::Vec2& canvas, std::vector<Square>& squares);
};

} // namespace render
