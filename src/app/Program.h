#pragma once
// The forgeyard command line: parses the options, then either runs the prefs subcommand or
// plays the game (window or headless, optionally driven by a script).
// Exit codes: 0 done, 1 a failure while running (window, script command), 2 bad command
// line, script file or save file (reported on `err` before anything runs), 3 the run ended
// but its progress could not be written to the save (said once on `err`), 4 the soak checker
// of `simulate --soak` found a fault (its error lines name it).

#include <functional>
#include <iosfwd>
#include <memory>

class FrontEnd;
struct ProgramOptions;

namespace CLI { class App; }

class Program {
public:
    /// Makes the window front end; empty in builds without one (every run is headless).
    using WindowFactory = std::function<std::unique_ptr<FrontEnd>()>;

    static int Run(int argc, char** argv, std::ostream& out, std::ostream& err, const WindowFactory& window = {});

private:
    static void AddGameOptions(CLI::App& app, ProgramOptions& options);
    static void AddPrefsCommand(CLI::App& app, ProgramOptions& options);
    static void AddSimulateCommand(CLI::App& app, ProgramOptions& options);
    /// The simulate subcommand's run: headless autoplay for its hours, on a memory save
    /// unless --save was given, seed 1 unless --seed was.
    static int Simulate(ProgramOptions options, bool saveGiven, std::ostream& out, std::ostream& err);
    static int Play(const ProgramOptions& options, std::ostream& out, std::ostream& err, const WindowFactory& window);
};
