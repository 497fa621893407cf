/*
 * Holds the non-template helpers: changing a node's local z while keeping x and y, and reporting a
 * format failure for SetText.
 */
#include "core/Util.h"

#include "engine/Log.h"

void Util::SetPosZ(engine::Transform* node, float z)
{
    if (node == nullptr) {
        return;
    }
    engine::Vec3 position = node->LocalPosition();
    position.z = z;
    node->SetLocalPosition(position);
}

void Util::LogFormatError(std::string_view format, const char* reason)
{
    engine::Log::Error("Cannot fill the text format \"" + std::string(format) + "\": " + reason);
}
