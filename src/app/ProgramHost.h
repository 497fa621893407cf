#pragma once
// What the process around the program gives it: the window, the window library's version,
// and what stderr is.

#include <functional>
#include <memory>
#include <string>

class FrontEnd;

/// What the process around the program gives it.
struct ProgramHost {
    /// Makes the window front end; empty in builds without one (every run is headless).
    using WindowFactory = std::function<std::unique_ptr<FrontEnd>()>;
    WindowFactory window;
    /// The window library's version for --version; empty in builds without a window.
    std::string windowLibraryVersion;
    /// Whether `err` is a terminal, and its width in columns.
    bool errIsTerminal = false;
    int terminalWidth = 80;
};
