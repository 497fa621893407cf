/*
 * Flattens the interface trees into one list, bottom first, and searches it from the end for the
 * control under a pixel. SortedRoots gives the trees, DrawOrder joins their graphics and
 * TopmostGraphic tests them with Hits. Nothing is cached here: each query walks the scene again.
 */
#include "engine/UIRaycast.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FadeGroup.h"
#include "engine/Graphic.h"
#include "engine/RectMask.h"
#include "engine/Scene.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"

#include <algorithm>

namespace engine {

namespace {

// A node's own graphics go in before its children's, so children lie on top. An inactive node cuts
// off its whole subtree. A nested UIRoot does too, as SortedRoots lists active ones by themselves;
// the start node is exempt because it carries a UIRoot as well.
void CollectGraphics(const Transform& node, const Transform& root, std::vector<Graphic*>& out)
{
    const GameObject& object = node.gameObject();
    if (!object.ActiveSelf() || (&node != &root && object.GetComponent<UIRoot>() != nullptr)) {
        return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled()) {
            out.push_back(graphic);
        }
    }
    for (const Transform* child : node.Children()) {
        CollectGraphics(*child, root, out);
    }
}

} // namespace

std::vector<UIRoot*> UIRaycast::SortedRoots(const Scene& scene)
{
    std::vector<UIRoot*> roots;
    for (Component* component : scene.AllComponents()) {
        if (auto* root = dynamic_cast<UIRoot*>(component); root != nullptr && root->IsActiveAndEnabled()) {
            roots.push_back(root);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const UIRoot* a, const UIRoot* b) { return a->SortOrder() < b->SortOrder(); });
    return roots;
}

std::vector<Graphic*> UIRaycast::DrawOrder(const Scene& scene)
{
    std::vector<Graphic*> graphics;
    for (UIRoot* root : SortedRoots(scene)) {
        CollectGraphics(root->transform(), root->transform(), graphics);
    }
    return graphics;
}

std::vector<Graphic*> UIRaycast::DrawOrder() { return DrawOrder(Engine::Instance().GetScene()); }

bool UIRaycast::Hits(const Graphic& graphic, const Vec2& pixel)
{
    if (!graphic.RaycastTarget() || !FadeGroup::HierarchyBlocksRaycasts(graphic.transform())) {
        return false;
    }
    const UIRect* rect = graphic.gameObject().GetComponent<UIRect>();
    return rect != nullptr && rect->ContainsScreenPoint(pixel) &&
           RectMask::Admits(graphic.transform(), UIRoot::ScreenToCanvas(pixel));
}

Graphic* UIRaycast::TopmostGraphic(const Vec2& pixel)
{
    std::vector<Graphic*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Hits(**it, pixel)) {
            return *it;
        }
    }
    return nullptr;
}

Button* UIRaycast::ButtonAt(const Vec2& pixel)
{
    Graphic* hit = TopmostGraphic(pixel);
    // Only the topmost hit counts: a graphic with no Button on it or above it in the tree hides a
    // button drawn beneath it, and the result is nullptr.
    for (const Transform* node = hit != nullptr ? &hit->transform() : nullptr; node != nullptr; node = node->Parent()) {
        if (Button* button = node->gameObject().GetComponent<Button>()) {
            return button;
        }
    }
    return nullptr;
}

} // namespace engine
