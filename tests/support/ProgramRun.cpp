/*
 * Calls the program's entry point with string streams, then splits the summary off the captured
 * output.
 */
#include "support/ProgramRun.h"

#include "app/Program.h"
#include "app/RunSummary.h"

#include <cstring>
#include <sstream>

ProgramRun ProgramRun::Of(std::vector<std::string> argv, const ProgramHost& host)
{
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = Program::Run(static_cast<int>(pointers.size()), pointers.data(), out, err, host);
    ProgramRun run{code, out.str(), err.str(), {}};
    // Skips the closing line end: in "a\nb\n" the search starts at index 2, finds 1 and gives 2.
    // With a single line, npos + 1 wraps to 0.
    const size_t lineStart = run.out.empty() ? 0 : run.out.rfind('\n', run.out.size() - 2) + 1;
    if (run.out.compare(lineStart, std::strlen(RunSummary::PREFIX), RunSummary::PREFIX) == 0) {
        run.summary = run.out.substr(lineStart, run.out.size() - lineStart - 1);
        run.out.erase(lineStart);
    }
    return run;
}
