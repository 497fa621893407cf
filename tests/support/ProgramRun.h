#pragma once
// Runs the program in-process, as the command line would start it, and keeps what it said.
// The summary line a run ends with is kept apart from the rest of stdout.

#include "app/ProgramHost.h"

#include <string>
#include <vector>

struct ProgramRun {
    int code = 0;
    std::string out;
    std::string err;
    /// The run's last stdout line when it is the summary (without its line end); else empty.
    std::string summary;

    /// Runs the program with `argv` as it receives it: the program's name first.
    static ProgramRun Of(std::vector<std::string> argv, const ProgramHost& host = {});
};
