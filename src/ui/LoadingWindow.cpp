#include "ui/LoadingWindow.h"

#include "core/Send.h"

void LoadingWindow::InitMsg()
{
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack::Bind(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::ClearMsg()
{
    Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack::Bind(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::OnLoadingProgress(const Payload& objs)
{
    // The progress is read (a wrong type is logged) but not displayed.
    (void)PayloadReader::Read<float>(objs, 0, "OnLoadingProgress");
}
