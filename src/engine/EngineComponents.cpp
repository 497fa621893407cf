/*
 * Ties each built-in component type to the text name it is registered under. The component headers
 * are included here alone, so code that calls RegisterAll() needs only the small header.
 */
#include "engine/EngineComponents.h"

#include "engine/Animator.h"
#include "engine/Body.h"
#include "engine/Body2D.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ComponentRegistry.h"
#include "engine/FadeGroup.h"
#include "engine/Image.h"
#include "engine/MeshShape.h"
#include "engine/ParticleSystem.h"
#include "engine/RectMask.h"
#include "engine/ScrollRect.h"
#include "engine/SplineFollower.h"
#include "engine/SplinePath.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"

namespace engine {

// The names are literals separate from the C++ types: renaming a class leaves its registered name
// as it was, while editing a literal changes the name that authored data has to use. Graphic has
// no entry, since it is only the base of the drawn controls.
void EngineComponents::RegisterAll(ComponentRegistry& registry)
{
    registry.Register<Collider>("Collider");
    registry.Register<Body>("Body");
    registry.Register<Body2D>("Body2D");
    registry.Register<Camera>("Camera");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<UIRoot>("UIRoot");
    registry.Register<UIRect>("UIRect");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<FadeGroup>("FadeGroup");
    registry.Register<SplinePath>("SplinePath");
    registry.Register<SplineFollower>("SplineFollower");
    registry.Register<MeshShape>("MeshShape");
    registry.Register<TextMesh>("TextMesh");
    registry.Register<RectMask>("RectMask");
    registry.Register<ScrollRect>("ScrollRect");
}

} // namespace engine
