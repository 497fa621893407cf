#include "engine/TweenRunner.h"

namespace engine {

void TweenRunner::Tick(float unscaledDelta) { (void)unscaledDelta; }
void TweenRunner::KillAll() {}

} // namespace engine
