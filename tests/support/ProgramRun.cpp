#include "support/ProgramRun.h"

#include "app/Program.h"

#include <sstream>

ProgramRun ProgramRun::Of(std::vector<std::string> argv)
{
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = Program::Run(static_cast<int>(pointers.size()), pointers.data(), out, err);
    return {code, out.str(), err.str()};
}
