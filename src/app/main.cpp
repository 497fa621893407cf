#include "app/FrontEnd.h"
#include "app/Program.h"
#include "engine/Log.h"

#include <csignal>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include "app/WebGame.h"

// The browser has no command line: the page runs the game itself, and its console keeps
// every line for whoever looks.
int main()
{
    engine::Log::EnableConsole(true);
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    return WebGame::Start();
}
#else
#include <sys/ioctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A write past the file size limit (ulimit -f) fails as a write, reported as such,
    // instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::Log::EnableConsole(true);
    ProgramHost host;
#ifdef FORGEYARD_HAS_RENDER
    host.window = &CreateWindowFrontEnd;
    host.windowLibraryVersion = WindowLibraryVersion();
#endif
    host.errIsTerminal = isatty(STDERR_FILENO) == 1;
    winsize size{};
    if (host.errIsTerminal && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        host.terminalWidth = size.ws_col;
    }
    return Program::Run(argc, argv, std::cout, std::cerr, host);
}
#endif
