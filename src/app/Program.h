#pragma once
// The forgeyard command line: parses the options, then either runs the prefs subcommand or
// plays the game (window or headless, optionally driven by a script).
// Exit codes: 0 done, 1 a failure while running (window, script command), 2 bad command
// line, script file or save file (reported on `err` before anything runs), 3 the run ended
// but its progress could not be written to the save (said once on `err`), 4 the soak checker
// of `simulate --soak` found a fault (its error lines name it).

#include "app/ProgramHost.h"

#include <iosfwd>
#include <string>

struct ProgramOptions;

namespace CLI { class App; }

class Program {
public:
    static int Run(int argc, char** argv, std::ostream& out, std::ostream& err, const ProgramHost& host = {});
    /// The --version text: the program's version and commit, and its libraries' versions.
    static std::string VersionText(const ProgramHost& host);

private:
    static void AddGameOptions(CLI::App& app, ProgramOptions& options);
    static void AddPrefsCommand(CLI::App& app, ProgramOptions& options);
    static void AddSimulateCommand(CLI::App& app, ProgramOptions& options);
    /// The simulate subcommand's run: headless autoplay for its hours, on a memory save
    /// unless --save was given, seed 1 unless --seed was.
    static int Simulate(ProgramOptions options, bool saveGiven, std::ostream& out, std::ostream& err, ProgramHost host);
    static int Play(const ProgramOptions& options, std::ostream& out, std::ostream& err, const ProgramHost& host);
};
