/*
 * Walks the scene tree depth first, a node before its children, and collects the particles found
 * under interface roots.
 */
#include "render/UiParticles.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/UIRoot.h"

namespace render {

std::vector<UiParticles::Square> UiParticles::Collect(const engine::Scene& scene, const engine::Vec2& canvas)
{
    std::vector<Square> squares;
    for (const engine::Transform* root : scene.Roots()) {
        CollectUnder(*root, canvas, squares);
    }
    return squares;
}

void UiParticles::CollectUnder(const engine::Transform& node, const engine::Vec2& canvas, std::vector<Square>& squares)
{
    // An inactive node ends the walk for its whole subtree.
    if (!node.gameObject().ActiveInHierarchy()) {
        return;
    }
    const auto* particles = node.gameObject().GetComponent<engine::ParticleSystem>();
    // A system outside an interface adds nothing, though its children are still visited.
    const engine::UIRoot* root = particles != nullptr ? engine::UIRoot::Of(node) : nullptr;
    if (root != nullptr) {
        const engine::Mat4 worldToRoot = glm::inverse(root->transform().LocalToWorldMatrix());
        for (const engine::ParticleSystem::Particle& particle : particles->Particles()) {
            const engine::Vec3 local(worldToRoot * engine::Vec4(particle.position, 1.0f));
            // The root's space is centred on the canvas, so half the canvas is added: at 800 x
            // 600, (0, 0) becomes (400, 300).
            squares.push_back(Square{engine::Vec2(local) + canvas * 0.5f, particle.size, particle.color});
        }
    }
    for (const engine::Transform* child : node.Children()) {
        CollectUnder(*child, canvas, squares);
    }
}

} // namespace render
