/*
 * Makes the Escape key press the close button of an open window, so closing runs through the
 * button's own click. BeforeTick() watches the key, CloseTopWindow() picks the window, and Close()
 * finds the button.
 */
#include "app/EscapeKey.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "ui/BaseWindow.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

#include <string_view>

namespace {

constexpr std::string_view CLOSE_BUTTON = "btnClose";

/// The first active, tappable button named "btnClose" at or below `object`.
engine::Button* CloseButtonUnder(engine::GameObject& object)
{
    if (object.Name() == CLOSE_BUTTON) {
        if (auto* button = object.GetComponent<engine::Button>(); button != nullptr && button->IsInteractable()) {
            return button;
        }
    }
    // Searches depth first, in child order.
    for (engine::Transform* child : object.GetTransform().Children()) {
        if (engine::Button* found = CloseButtonUnder(child->gameObject())) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void EscapeKey::BeforeTick()
{
    if (engine::Engine::Instance().GetInput().KeyDown("Escape")) {
        CloseTopWindow();
    }
}

bool EscapeKey::CloseTopWindow()
{
    WindowMgr& windows = WindowMgr::Instance();
    const std::vector<std::string> open = windows.OpenList();
    // Walks the list from its end, passing over windows that are gone or not open.
    for (auto name = open.rbegin(); name != open.rend(); ++name) {
        BaseWindow* window = windows.GetWindow(*name);
        if (window == nullptr || !window->hasOpen) {
            continue;
        }
        const WindowType type = window->windowInfo().windowType;
        // The main screen is no window to close, and a passing tip is not the one meant.
        if (type == WindowType::Normal || type == WindowType::Tips) {
            continue;
        }
        // Only the first window that qualifies is tried; if it has no usable button, those further
        // down the list stay untouched.
        return Close(*window);
    }
    return false;
}

bool EscapeKey::Close(BaseWindow& window)
{
    engine::Button* button = CloseButtonUnder(window.gameObject());
    // The window's `emptyClose` object is the fallback, and its button must be interactable too.
    if (button == nullptr && window.emptyClose != nullptr) {
        button = window.emptyClose->GetComponent<engine::Button>();
        if (button != nullptr && !button->IsInteractable()) {
            button = nullptr;
        }
    }
    if (button == nullptr) {
        return false;
    }
    button->Click();
    return true;
}
