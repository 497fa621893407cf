#include "engine/Physics.h"

namespace engine {

void Physics::Step() {}
void Physics::Reset() {}

} // namespace engine
