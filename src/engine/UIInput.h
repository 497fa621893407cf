#pragma once
// Turns the primary pointer into button clicks, once per frame from Engine::Tick (after
// physics, before the components): pointer down over an interactable button presses it;
// pointer up releases every pressed button and clicks the one under the pointer if it is
// the one that was pressed, and marks the click in the input for the frame.

namespace engine {

class Input;
class Scene;

class UIInput {
public:
    static void Process(Scene& scene, Input& input);
};

} // namespace engine
