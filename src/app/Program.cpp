/*
 * Turns a command line into one of three runs: work on the preference database, a simulation, or a
 * game. Parsing writes into a single ProgramOptions that the options are bound to by reference, so
 * it must outlive the parse. Run then picks the branch; Simulate merely rewrites the options and
 * hands them to Play, which does the work for both kinds of game run. Play opens its inputs and
 * outputs first, so that a bad one ends the run before the loop starts, then attaches optional
 * helpers to the loop by pointer and settles the exit code once the loop is over.
 */
#include "app/Program.h"

#include "app/AppPaths.h"
#include "app/Autoplayer.h"
#include "app/BuildInfo.h"
#include "app/FrontEnd.h"
#include "app/GameLoop.h"
#include "app/GameSession.h"
#include "app/LogFile.h"
#include "app/ProgramOptions.h"
#include "app/RunReporter.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/SimulationTimeline.h"
#include "app/SoakChecker.h"
#include "core/NumberText.h"
#include "engine/Engine.h"
#include "engine/LibraryVersions.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "refdata/RefFloorType.h"
#include "services/AdTypes.h"
#include "services/EventSink.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

// Frame time of a headless run without --dt: 60 frames make one game second, however fast they are
// computed. A window run does not use it.
constexpr float HEADLESS_DELTA = 1.0f / 60.0f;
/// A longer fixed frame would let fast objects pass through triggers between two frames.
constexpr double MAX_FIXED_DELTA = 1.0;
/// The run ended, but changes could not be written to the save.
constexpr int UNSAVED_EXIT_CODE = 3;
/// simulate --soak: the soak checker found a fault (its log lines name it).
constexpr int SOAK_FAULT_EXIT_CODE = 4;
/// The events or log file could not be written completely (said once on stderr).
constexpr int RECORD_LOST_EXIT_CODE = 5;

const char* SCRIPT_HELP = R"(Script files: one command a line; blank lines and lines starting with # are skipped.
  wait SECONDS      run frames until that much game time has passed
  frames N          run N frames
  key NAME          the key (A, Escape, ...) goes down in the next frame
  down X Y          pointer pressed at window pixel X Y in the next frame
  move X Y          pointer moved to X Y in the next frame
  up X Y            pointer released at X Y in the next frame
  click PATH        press and release on the interface object at scene path PATH
  drag PATH PATH    press on the first object, move to the second and release there
  screenshot FILE   save a PNG of the window (headless runs only log it)
  prefs             print every preference: key, kind, value separated by tabs
  log TEXT          write TEXT as a line of the log)";

/// A number above `minimum` (or equal to it when `inclusive`), refused with a plain message.
CLI::Validator NumberAbove(double minimum, bool inclusive)
{
    // CLI11 takes an empty string from a validator as acceptance and anything else as the error
    // text. With minimum 0, "0" passes for --seconds (inclusive) but is refused for --hours. A NaN
    // fails both comparisons, so it is refused as well.
    return CLI::Validator(
        [minimum, inclusive](std::string& text) -> std::string {
            std::optional<double> value = NumberText::ParseDouble(text);
            if (value && (*value > minimum || (inclusive && *value == minimum))) {
                return {};
            }
            return "\"" + text + "\" is not a number " + (inclusive ? "of at least " : "above ") +
                   NumberText::FormatDouble(minimum);
        },
        "");
}

// Both limits are themselves allowed, and the error text of --window prints them, so a change here
// reaches the message too.
constexpr int MIN_WINDOW_SIDE = 100;
constexpr int MAX_WINDOW_SIDE = 8192;

/// "WxH" with both sides within the window limits, or nothing.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text)
{
    // "540x1170" splits at index 3 into "540" and "1170". The separator is the lower-case letter
    // alone, so "540X1170" yields nothing.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<int> width = NumberText::ParseInt(text.substr(0, cross));
    std::optional<int> height = NumberText::ParseInt(text.substr(cross + 1));
    // An empty optional, from a side that is not a number, fails the same test as a side out of
    // range. "99x960" is refused because of its width.
    auto fits = [](std::optional<int> side) { return side && *side >= MIN_WINDOW_SIDE && *side <= MAX_WINDOW_SIDE; };
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return std::make_pair(*width, *height);
}

/// A number no greater than `maximum`.
CLI::Validator NumberAtMost(double maximum)
{
    // Used next to NumberAbove on --dt, where both checks must pass: together they leave the range
    // above 0 up to and including 1.
    return CLI::Validator(
        [maximum](std::string& text) -> std::string {
            std::optional<double> value = NumberText::ParseDouble(text);
            if (value && *value <= maximum) {
                return {};
            }
            return "\"" + text + "\" is not a number of at most " + NumberText::FormatDouble(maximum);
        },
        "");
}

/// A whole count from 0 to the largest the loop counts; a larger one is refused, not wrapped.
CLI::Validator WholeCount()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The conversion must use up all the trimmed text. "12abc" stops early, "-1" fails the
            // sign test, empty text is no number, and 9223372036854775808 reports an out-of-range
            // error instead of a value.
            long long count = -1;
            std::string_view digits = NumberText::Trim(text);
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            if (error == std::errc() && end == digits.data() + digits.size() && count >= 0) {
                return {};
            }
            return "\"" + text + "\" is not a whole number from 0 to " +
                   std::to_string(std::numeric_limits<long long>::max());
        },
        "");
}

/// A save path: not empty, and a regular file when it exists (checked before anything is made).
CLI::Validator SavePath()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) {
                return "an empty path names no save file";
            }
            std::error_code status;
            // The overload with an error code does not throw. A missing file gives not_found and
            // passes, because a save may be created later. When the status cannot be determined,
            // the type is neither of the two accepted ones, so the path is refused like a
            // directory.
            std::filesystem::file_type type = std::filesystem::status(text, status).type();
            if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
                return "\"" + text + "\" is not a regular file";
            }
            return {};
        },
        "");
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display, and one non-empty variable of the
        // two is enough.
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

// Gives null when the save cannot be opened, after writing the reason to `err`; the caller only
// has to stop. With a memory save the path in the options is not looked at.
std::unique_ptr<engine::PreferenceStore> OpenStore(const ProgramOptions& options, std::ostream& err)
{
    if (options.memorySave) {
        return std::make_unique<engine::MemoryPreferenceStore>();
    }
    engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(options.save);
    if (!opened.store) {
        err << opened.error << '\n';
    }
    // The explicit move is needed: `store` is a member of a local, which a return statement does
    // not move by itself, and a unique_ptr cannot be copied. After a failed open this hands back
    // the null pointer.
    return std::move(opened.store);
}

} // namespace

int Program::Run(int argc, char** argv, std::ostream& out, std::ostream& err, const ProgramHost& host)
{
    ProgramOptions options;
    // The defaults must be in place before the options are added, because capture_default_str
    // copies the current value into the help text at that moment.
    options.assets = AppPaths::DefaultAssetDir().string();
    options.save = AppPaths::DefaultSavePath().string();
    CLI::App app("Forgeyard: an idle forge-factory game. Without options it opens the game window.", "forgeyard");
    AddGameOptions(app, options);
    AddPrefsCommand(app, options);
    AddSimulateCommand(app, options);
    app.set_version_flag("--version", [&host] { return VersionText(host); }, "Print the version and exit");
    // After the subcommands, which would otherwise copy it into their own help.
    app.footer(SCRIPT_HELP);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version requests also arrive here as exceptions, with exit code 0. CLI11 has a
        // different non-zero code for each kind of parse error; they are all folded into 2, which
        // keeps them apart from the codes a finished run returns.
        int code = app.exit(error, out, err);
        return code == 0 ? 0 : 2;
    }
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    if (!options.prefs.action.empty()) {
        // The exclusion set up in AddGameOptions covers just the top-level --save, while each
        // prefs action has a --save of its own. This test catches --memory-save with prefs in
        // either case.
        if (options.memorySave) {
            err << "prefs works on a save file: --memory-save cannot be used with it\n";
            return 2;
        }
        // Both the top-level --save and the one of the action write to options.save, so the path
        // is copied only now, when parsing has settled it.
        options.prefs.save = options.save;
        return PrefsCommand::Run(options.prefs, out, err);
    }
    if (options.simulate) {
        // options.save is filled with a default and cannot show whether the user named a file, so
        // the option's count is asked instead. It also counts a --save written after "simulate",
        // since that falls through to the top-level option.
        return Simulate(options, app.get_option("--save")->count() > 0, out, err, host);
    }
    return Play(options, out, err, host);
}

std::string Program::VersionText(const ProgramHost& host)
{
    const std::string sdl = host.windowLibraryVersion.empty() ? "none (built without the window)"
                                                              : host.windowLibraryVersion;
    return std::string("forgeyard ") + BuildInfo::Version() + " (commit " + BuildInfo::Commit() + ")\nSQLite " +
           engine::LibraryVersions::Sqlite() + "\nSDL " + sdl + "\nBox2D " + engine::LibraryVersions::Box2D();
}

void Program::AddSimulateCommand(CLI::App& app, ProgramOptions& options)
{
    CLI::App* simulate = app.add_subcommand(
        "simulate", "Let the game play itself headless and write a timeline, one CSV row a game minute "
                    "(the game's options such as --seed, --dt and --save may follow)");
    // Options that the subcommand does not know are passed up to the main command, which is how
    // "simulate --hours 2 --csv t.csv --seed 7" reaches --seed without declaring it twice.
    simulate->fallthrough();
    simulate->add_option("--hours", options.simulateHours, "Game hours to play")
        ->type_name("H")
        ->required()
        ->check(NumberAbove(0.0, false));
    simulate->add_option("--csv", options.csv, "Timeline file to write")->type_name("FILE")->required();
    simulate->add_flag("--soak", options.soak,
                       "Check the game every game second and log the memory every game hour; exit code 4 when a "
                       "check fails");
    // The callback runs only when the subcommand was given, and it is what Run later tests. It
    // fires during the parse, after this function has returned, so it may refer to `options` but
    // to no local.
    simulate->callback([&options] { options.simulate = true; });
}

// Takes the options and the host by value because it overwrites parts of both; the caller's copies
// stay as parsed.
int Program::Simulate(ProgramOptions options, bool saveGiven, std::ostream& out, std::ostream& err, ProgramHost host)
{
    options.headless = true;
    options.autoplay = true;
    options.memorySave = !saveGiven;
    // Replaces a --seconds given on the same command line: 1.5 hours become 5400 seconds. A
    // --frames limit is left alone and can still end the run sooner.
    options.seconds = options.simulateHours * 3600.0;
    // Without --seed the number is fixed, so repeated simulations start from the same seed rather
    // than from an unset one.
    options.seed = options.seed.value_or(1);
    host.window = {};
    return Play(options, out, err, host);
}

void Program::AddGameOptions(CLI::App& app, ProgramOptions& options)
{
    app.add_flag("--headless", options.headless,
                 "Run without a window (a run without a display is headless anyway)");
    app.add_option("--frames", options.frames, "Stop after N frames, even in the middle of a script")
        ->type_name("N")
        ->check(WholeCount());
    app.add_option("--seconds", options.seconds, "Stop after S seconds of game time, even in the middle of a script")
        ->type_name("S")
        ->check(NumberAbove(0.0, true));
    app.add_option("--dt", options.dt,
                   "Fixed frame time in seconds, at most 1 (default: real time in a window, 1/60 headless)")
        ->type_name("SECONDS")
        ->check(NumberAbove(0.0, false))
        ->check(NumberAtMost(MAX_FIXED_DELTA));
    app.add_option("--assets", options.assets, "Folder of the game's assets")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
        ->capture_default_str();
    auto* save = app.add_option("--save", options.save, "Preference database the game saves to")
                     ->type_name("PATH")
                     ->check(SavePath())
                     ->capture_default_str();
    app.add_flag("--memory-save", options.memorySave, "Keep preferences in memory only: nothing is saved")
        ->excludes(save);
    app.add_option("--seed", options.seed, "Seed of the game's random source")->type_name("N");
    app.add_option("--log", options.log, "Also write the whole log to FILE")->type_name("FILE");
    app.add_flag("-v,--verbose", options.verbose,
                 "Show info lines on stderr too (without it only warnings and errors; --log keeps everything)");
    app.add_flag("--quiet", options.quiet, "No status line once a game minute in a run without a window");
    app.add_flag("--debug-keys", options.debugKeys, "Make the debug key live: A adds 500 experience");
    app.add_flag("--autoplay", options.autoplay,
                 "The game plays itself by taps and drags: at real speed in a window, as fast as it can headless "
                 "with --frames or --seconds");
    app.add_option("--script", options.script, "Drive the game from the commands in FILE (listed below)")
        ->type_name("FILE");
    app.add_option("--screenshot", options.screenshot, "Save a PNG of the last frame to FILE (window runs only)")
        ->type_name("FILE");
    app.add_option("--fps", options.fps, "Frame-rate cap of the window, 1 to 1000")
        ->type_name("N")
        ->check(CLI::Range(1, 1000).description(""))
        ->capture_default_str();
    app.add_option("--ads", options.ads, "Ad back end: none (nothing loads) or test (ads of our own, drawn by the game)")
        ->type_name("none|test")
        ->check(CLI::IsMember({"none", "test"}, CLI::ignore_case).description(""));
    app.add_option("--events", options.events, "Append the analytics events to FILE, one JSON object a line")
        ->type_name("FILE");
    // One option fills two fields, so it cannot be bound to a variable directly. The check below
    // runs before this function and has already refused bad text, which means the size is parsed
    // twice and the width and height are only ever set together.
    app.add_option_function<std::string>(
           "--window",
           [&options](const std::string& text) {
               if (std::optional<std::pair<int, int>> size = ParseWindowSize(text)) {
                   std::tie(options.windowWidth, options.windowHeight) = *size;
               }
           },
           "Window size in pixels, e.g. 540x1170 (default 540x960; not remembered)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return ParseWindowSize(text) ? std::string() : "\"" + text + "\" is not a window size WxH of " +
                                                                   std::to_string(MIN_WINDOW_SIDE) + " to " +
                                                                   std::to_string(MAX_WINDOW_SIDE) + " pixels a side";
            },
            ""));
}

void Program::AddPrefsCommand(CLI::App& app, ProgramOptions& options)
{
    CLI::App* prefs = app.add_subcommand("prefs", "Read and edit the preference database (each action takes --save)");
    // Exactly one action is required: "prefs" alone and "prefs" with two actions are both parse
    // errors.
    prefs->require_subcommand(1, 1);
    PrefsCommand::Arguments& arguments = options.prefs;
    // Gives each action its own --save, bound to the same string as the top-level one, and returns
    // the action so that its positional arguments can be added.
    auto addAction = [&](const char* name, const char* description) {
        CLI::App* action = prefs->add_subcommand(name, description);
        action->add_option("--save", options.save, "Preference database")
            ->type_name("PATH")
            ->check(SavePath())
            ->capture_default_str();
        // `name` is captured by value because the callback runs after this lambda has returned;
        // the pointer stays valid as the callers pass string literals. The stored action is what
        // makes Run choose the prefs branch.
        action->callback([&arguments, name] { arguments.action = name; });
        return action;
    };
    addAction("list", "Print every key: key, kind and value separated by tabs");
    addAction("get", "Print the value of KEY (exit code 1 when absent)")
        ->add_option("KEY", arguments.key, "Key")->required();
    CLI::App* set = addAction("set", "Store VALUE under KEY with the kind the game reads it with");
    set->add_option("KEY", arguments.key, "Key")->required();
    set->add_option("VALUE", arguments.value, "Value")->required();
    set->add_option("--kind", arguments.kind, "Kind to store a key the game does not read with")
        ->type_name("KIND")
        ->check(CLI::IsMember({"int", "float", "string"}));
    addAction("reset", "Delete every key");
}

// Returns 2 for an unusable script, log, events, timeline, save or floor data and 1 for a window
// that does not open, all before the first frame. From the loop on there is no early return, so
// the closing steps are reached whatever code the loop gave.
int Program::Play(const ProgramOptions& options, std::ostream& out, std::ostream& err, const ProgramHost& host)
{
    std::optional<Script> script;
    if (!options.script.empty()) {
        Script::ParseResult parsed = Script::Load(options.script);
        if (!parsed.Ok()) {
            err << parsed.error << '\n';
            return 2;
        }
        script = std::move(parsed.script);
    }
    std::unique_ptr<LogFile> logFile;
    if (!options.log.empty()) {
        // Declared before the session and the loop, so it is destroyed after them and is still
        // there for what they log.
        logFile = std::make_unique<LogFile>(options.log);
        if (!logFile->Error().empty()) {
            err << logFile->Error() << '\n';
            return 2;
        }
    }
    std::unique_ptr<EventSink> events;
    if (!options.events.empty()) {
        events = std::make_unique<EventSink>(options.events);
        if (!events->Error().empty()) {
            err << events->Error() << '\n';
            return 2;
        }
    }
    // The session owns the sink; it lives until the run's end is reported.
    const EventSink* eventSink = events.get();
    std::ofstream csv;
    if (!options.csv.empty()) {
        // An existing timeline is emptied here, unlike the events file, which is appended to.
        csv.open(options.csv, std::ios::binary | std::ios::trunc);
        if (!csv) {
            err << "Cannot write the timeline \"" << options.csv << "\"\n";
            return 2;
        }
    }
    std::unique_ptr<engine::PreferenceStore> store = OpenStore(options, err);
    if (!store) {
        return 2;
    }
    const bool wantsWindow = !options.headless && HasDisplay();
    const ProgramHost::WindowFactory& window = host.window;
    if (wantsWindow && !window) {
        engine::Log::Info("This build has no window front end: running headless");
    }
    // A window needs three things: no --headless, a display, and a factory in the host. Everything
    // below asks this flag, not the options, so a run that fell back to headless is treated as
    // headless throughout.
    const bool windowed = wantsWindow && window;
    // Takes over the store; `store` is null from here on, and saving goes through the session.
    GameSession session({options.assets, std::move(store), options.seed, options.debugKeys});
    // Can be asked only once the session exists, because the floor data is read while it is being
    // set up.
    if (!RefFloorType::LoadError().empty()) {
        return 2; // Logged as it was read, naming the file and the field.
    }
    session.SetServices(AdBackendFromName(options.ads), std::move(events));
    // Headless runs lay the interface out for the same shape a window would have.
    engine::Engine::Instance().GetScreen().SetSize(options.windowWidth, options.windowHeight);
    // Stays null in a headless run, and the script runner and the loop are given that null pointer
    // as it is.
    std::unique_ptr<FrontEnd> frontEnd = windowed ? window() : nullptr;
    const FrontEndOptions frontEndOptions{.width = options.windowWidth, .height = options.windowHeight, .fps = options.fps};
    if (windowed && (!frontEnd || !frontEnd->Open(frontEndOptions))) {
        err << "Cannot open the game window\n";
        return 1;
    }
    std::optional<ScriptRunner> runner;
    if (script) {
        runner.emplace(std::move(*script), frontEnd.get(), out);
    }
    GameLoop loop(session, frontEnd.get(), runner ? &*runner : nullptr,
                  {options.frames, options.seconds, windowed ? options.dt : options.dt.value_or(HEADLESS_DELTA)});
    std::optional<SimulationTimeline> timeline;
    if (csv.is_open()) {
        // emplace returns a reference to the object inside the optional, and the loop keeps its
        // address. The optional must therefore not be filled again or emptied before Run has
        // returned; the same holds for the soak checker and the autoplayer.
        loop.SetTimeline(&timeline.emplace(csv));
    }
    std::optional<SoakChecker> soak;
    // The checker looks at the game through the timeline, so it cannot be made without one.
    if (options.soak && timeline) {
        loop.SetSoakChecker(&soak.emplace(SoakChecker::DEFAULT_LIMITS, SoakChecker::LookAtGame(*timeline)));
    }
    std::optional<Autoplayer> autoplayer;
    if (options.autoplay) {
        loop.SetAutoplayer(&autoplayer.emplace());
    }
    // Planned seconds are passed for a simulation only. A plain headless run with --seconds shows
    // the status line but no progress bar or milestones.
    RunReporter reporter(err, {.status = !windowed && !options.quiet,
                               .terminal = host.errIsTerminal,
                               .width = host.terminalWidth,
                               .plannedSeconds = options.simulate ? options.seconds : std::nullopt});
    loop.SetReporter(&reporter);
    int code = loop.Run();
    // Finish closes the console status, so it comes before the messages below are written to the
    // same stream. The summary itself is held back and printed near the end.
    const std::string summary = reporter.Finish(engine::Engine::Instance().GetTime().GameTime());
    // Stream errors stick, so this one test also notices a row that failed in the middle of the
    // run, not just the final flush.
    if (timeline && !csv.flush()) {
        err << "The timeline \"" << options.csv << "\" could not be written completely\n";
        code = 1;
    }
    if (soak) {
        out << soak->Report() << '\n';
        // A fault sets code 4 only over a 0. If the timeline was also lost, the code stays 1,
        // though the checker's report is printed either way.
        code = code == 0 && !soak->Clean() ? SOAK_FAULT_EXIT_CODE : code;
    }
    if (!session.WriteUnsaved()) {
        err << "Progress of this run could not be saved to \"" << options.save
            << "\": the save holds an earlier state (the log names the failed writes)\n";
        // Replaces whatever code stands so far, so lost progress outranks a failed script command
        // or a soak fault.
        code = UNSAVED_EXIT_CODE;
    }
    // The picture has to be taken while the window is still open, hence before Close.
    if (!options.screenshot.empty() && frontEnd) {
        frontEnd->Screenshot(options.screenshot);
    } else if (!options.screenshot.empty()) {
        engine::Log::Info("No window in a headless run: screenshot \"" + options.screenshot + "\" not taken");
    }
    if (frontEnd) {
        frontEnd->Close();
    }
    engine::Log::Info("Run ended after " + std::to_string(loop.Frames()) + " frames");
    // Pushes out the log's last lines before the log file is asked below whether a write failed.
    engine::Log::Flush();
    out << summary << '\n';
    // Both files are checked and each loss is reported, but code 5 is used only if nothing else
    // went wrong: an unsaved run with a lost log still returns 3.
    for (const std::string& lost : {eventSink != nullptr ? eventSink->WriteError() : std::string(),
                                    logFile ? logFile->WriteError() : std::string()}) {
        if (!lost.empty()) {
            err << lost << '\n';
            code = code == 0 ? RECORD_LOST_EXIT_CODE : code;
        }
    }
    return code;
}
