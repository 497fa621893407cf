/*
 * Routes SIGINT and SIGTERM to one flag for the object's lifetime.
 */
#include "app/StopSignal.h"

StopSignal::StopSignal()
{
    // Cleared before the handlers go in, so an early signal is not lost.
    s_requested = 0;
    struct sigaction action {};
    action.sa_handler = &StopSignal::Handle;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInterrupt);
    sigaction(SIGTERM, &action, &m_previousTerminate);
}

StopSignal::~StopSignal()
{
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
    sigaction(SIGTERM, &m_previousTerminate, nullptr);
}

void StopSignal::Handle(int signal)
{
    (void)signal;
    s_requested = 1;
}
