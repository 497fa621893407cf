#pragma once
// The settings of one window, authored on the window's root object next to its window
// component. Read once when the template is copied; the window reads them on every
// open and close.

#include "engine/Component.h"
#include "engine/VectorMath.h"
#include "ui/WindowTypes.h"

class WindowInfo : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "WindowInfo";

    /// Keys: "windowType" (Normal | Modal | Tips | System), "openAnimType" and
    /// "closeAnimType" (None | Position | Scale | Alpha | ScaleAndAlpha | Custom),
    /// "animTime", "closeOnEmpty", "mask", "defaultPos", "openPos", "group".
    void Load(const nlohmann::json& settings) override;

    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    engine::Vec3 defaultPos{0.0f};
    engine::Vec3 openPos{0.0f};
    /// 0 means no group: opening closes no other window.
    int group = 0;
};
