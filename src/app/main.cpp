#include "app/FrontEnd.h"
#include "app/Program.h"
#include "engine/Log.h"

#include <iostream>

int main(int argc, char** argv)
{
    engine::Log::EnableConsole(true);
    Program::WindowFactory window;
#ifdef FORGEYARD_HAS_RENDER
    window = &CreateWindowFrontEnd;
#endif
    return Program::Run(argc, argv, std::cout, std::cerr, window);
}
