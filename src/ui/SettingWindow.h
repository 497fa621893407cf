#pragma once
// An empty settings window that nothing opens yet. It has no behaviour of its own: opening
// and closing are the base window's.

#include "ui/BaseWindowWrapper.h"

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    static constexpr const char* TYPE_NAME = "SettingWindow";
};
