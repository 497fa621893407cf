#pragma once
// Base of every concrete window X (class X : public BaseWindowWrapper<X>). X declares
// `static constexpr const char* TYPE_NAME`, its class name. Instance() loads and creates
// the window (inactive) on first use without opening it, so callers can hand it data
// before WindowMgr::OpenWindow<X>(); it is null when the window's asset is missing.

#include "core/GameReset.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

template <typename T>
class BaseWindowWrapper : public BaseWindow {
public:
    static T* Instance()
    {
        if (instance_ == nullptr) {
            instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(T::TYPE_NAME));
            if (instance_ != nullptr) {
                GameReset::Register([] { instance_ = nullptr; });
            }
        }
        return instance_;
    }

    const char* WindowName() const override { return T::TYPE_NAME; }

private:
    static inline T* instance_ = nullptr;
};
