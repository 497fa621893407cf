#pragma once
// SIGINT and SIGTERM end the run cleanly: while a StopSignal lives, either signal only sets
// a flag that the frame loop reads between frames; the destructor puts the previous
// handlers back.

#include <csignal>

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    static bool Requested() { return s_requested != 0; }

private:
    static void Handle(int signal);

    static inline volatile std::sig_atomic_t s_requested = 0;
    struct sigaction m_previousInterrupt {};
    struct sigaction m_previousTerminate {};
};
