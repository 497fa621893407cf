#include "app/FrontEnd.h"
#include "app/Program.h"
#include "engine/Log.h"

#include <csignal>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include "app/WebGame.h"

// The browser has no command line: the page runs the game itself.
int main()
{
    engine::Log::EnableConsole(true);
    return WebGame::Start();
}
#else
int main(int argc, char** argv)
{
    // A write past the file size limit (ulimit -f) fails as a write, reported as such,
    // instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::Log::EnableConsole(true);
    Program::WindowFactory window;
#ifdef FORGEYARD_HAS_RENDER
    window = &CreateWindowFrontEnd;
#endif
    return Program::Run(argc, argv, std::cout, std::cerr, window);
}
#endif
