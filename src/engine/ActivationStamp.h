#pragma once
// A number that grows whenever a node or one of its parents is activated again. Two equal
// stamps of a node mean it has not been switched off and on in between; triggers and
// particle effects use this to re-arm pooled objects.

namespace engine {

class Transform;

class ActivationStamp {
public:
    static unsigned Of(const Transform& node);
};

} // namespace engine
