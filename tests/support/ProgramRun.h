#pragma once
// Runs the program in-process, as the command line would start it, and keeps what it said.

#include <string>
#include <vector>

struct ProgramRun {
    int code = 0;
    std::string out;
    std::string err;

    /// Runs the program with `argv` as it receives it: the program's name first.
    static ProgramRun Of(std::vector<std::string> argv);
};
