/*
 * Keeps the pressed state on the buttons themselves, so a press and its release may fall in
 * different frames, and finds the pressed ones at release by scanning the scene.
 */
#include "engine/UIInput.h"

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/UIRaycast.h"

namespace engine {

void UIInput::Process(Scene& scene, Input& input)
{
    if (input.PointerDown()) {
        Button* button = UIRaycast::ButtonAt(input.PointerPosition());
        if (button != nullptr && button->IsInteractable()) {
            button->SetPressed(true);
        }
    }
    if (!input.PointerUp()) {
        return;
    }
    Button* released = nullptr;
    Button* under = UIRaycast::ButtonAt(input.PointerPosition());
    for (Component* component : scene.AllComponents()) {
        if (auto* button = dynamic_cast<Button*>(component); button != nullptr && button->IsPressed()) {
            button->SetPressed(false);
            if (button == under && !button->Destroyed()) {
                released = button;
            }
        }
    }
    // Clicking waits for the end of the loop, so click handlers do not run while the component
    // list is being walked.
    if (released != nullptr) {
        input.MarkButtonClicked();
        released->Click();
    }
}

} // namespace engine
