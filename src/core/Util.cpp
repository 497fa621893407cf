#include "core/Util.h"

void Util::SetPosZ(engine::Transform* node, float z)
{
    if (node == nullptr) {
        return;
    }
    engine::Vec3 position = node->LocalPosition();
    position.z = z;
    node->SetLocalPosition(position);
}
