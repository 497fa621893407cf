#pragma once
// The window of the loading state, open only while start-up runs. While open it listens
// to LoadingProgress (a float from 0 to 1), which nothing in the game sends yet; it shows
// no progress.

#include "core/Payload.h"
#include "ui/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    static constexpr const char* TYPE_NAME = "LoadingWindow";

    void OnLoadingProgress(const Payload& objs);

protected:
    void InitMsg() override;
    void ClearMsg() override;
};
