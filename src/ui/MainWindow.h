#pragma once
// The window of the main game state, which the game never enters. It has no behaviour of
// its own: opening and closing are the base window's.

#include "ui/BaseWindowWrapper.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    static constexpr const char* TYPE_NAME = "MainWindow";
};
