// Crash durability: starts the game on a save, kills it with SIGKILL at a random moment,
// and checks the save each time: it passes PRAGMA integrity_check, the game starts on it,
// no key is lost, every value is stored as its kind, the coins never fall below the last
// value seen, and they hold at least what the game printed a game second before the kill
// (idle income waits at most that long to be saved). Then it kills the game right after a
// scripted purchase and right after a paid order were printed, and finds each in the save
// (a player's action is saved in its frame).
//
// With a first-play script it then kills new players' first plays while the first order is
// being paid (between its slot's freeing and the last coin and experience shown), each kill
// timed from the moment that run's save shows the slot freed, and checks that the order's
// 33 coins and 20 experience are in the save, paid or owed, and paid by the next start.
//
// Usage: crash_harness PROGRAM [KILLS] [SEED] [PAYOUT_KILLS FIRST_PLAY_SCRIPT]
// Exit 0 when every kill left a sound save, 1 at the first one that did not (the payout
// kills all run, and the lost payouts are counted).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Stored {
    std::string kind;
    int sqlType;
    std::string text;
};

using Rows = std::map<std::string, Stored>;

/// Kills after each scripted action.
constexpr int ACTION_RUNS = 5;
/// Game seconds of the listing script the random kills run (more than any kill delay lets run).
constexpr int LISTING_SECONDS = 20000;

/// A late-game save, so that every frame has floors selling and counters changing.
const char* const LATE_GAME[][2] = {
    {"Floor_Sword", "20"}, {"Floor_Axe", "20"}, {"Floor_Shield", "20"}, {"Floor_Dagger", "20"},
    {"Floor_Ring", "20"},  {"Mine", "3"},       {"MinerLevel", "20"},   {"Minecar", "20"},
    {"MeltingLevel", "10"},
};

/// Starts PROGRAM with its standard error thrown away, and its standard output too unless
/// `out` is a pipe's write end to hand it.
pid_t Spawn(const std::vector<std::string>& args, int out = -1)
{
    pid_t child = fork();
    if (child == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        dup2(out >= 0 ? out : devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

int RunAndWait(const std::vector<std::string>& args)
{
    int status = 0;
    waitpid(Spawn(args), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Starts the game and kills it after `delay` or, sooner, right after it printed a line for
/// which `stop` is true. Returns the complete lines it printed.
std::vector<std::string> RunAndKill(const std::vector<std::string>& args, std::chrono::microseconds delay,
                                    const std::function<bool(const std::string&)>& stop = nullptr)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    pid_t child = Spawn(args, pipeEnds[1]);
    close(pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + delay;
    std::vector<std::string> lines;
    std::string partial;
    bool stopped = false;
    while (!stopped) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        partial.append(buffer, static_cast<size_t>(got));
        for (size_t end = partial.find('\n'); end != std::string::npos && !stopped; end = partial.find('\n')) {
            lines.push_back(partial.substr(0, end));
            partial.erase(0, end + 1);
            stopped = stop && stop(lines.back());
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    return lines;
}

/// The coin totals of the "Coin" rows among `lines` (the script's `prefs` listings), in order.
std::vector<double> PrintedCoins(const std::vector<std::string>& lines)
{
    std::vector<double> coins;
    for (const std::string& line : lines) {
        if (line.rfind("Coin\tstring\t", 0) == 0) {
            coins.push_back(std::strtod(line.c_str() + 12, nullptr));
        }
    }
    return coins;
}

/// A script file listing the save once a game second, for `seconds`.
fs::path WriteListingScript(const fs::path& path, int seconds)
{
    std::ofstream script(path);
    for (int second = 0; second < seconds; ++second) {
        script << "wait 1\nprefs\n";
    }
    return path;
}

std::optional<Rows> ReadSave(const fs::path& path, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open the save";
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    bool sound = sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!sound) {
        error = "integrity_check failed";
        sqlite3_close(db);
        return std::nullopt;
    }
    Rows rows;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW) {
        rows[reinterpret_cast<const char*>(sqlite3_column_text(list, 0))] = {
            reinterpret_cast<const char*>(sqlite3_column_text(list, 1)), sqlite3_column_type(list, 2),
            reinterpret_cast<const char*>(sqlite3_column_text(list, 2))};
    }
    sqlite3_finalize(list);
    sqlite3_close(db);
    return rows;
}

bool StoredAsItsKind(const Stored& value)
{
    return (value.kind == "int" && value.sqlType == SQLITE_INTEGER) ||
           (value.kind == "float" && value.sqlType == SQLITE_FLOAT) ||
           (value.kind == "string" && value.sqlType == SQLITE_TEXT);
}

/// The first fault in `now` against the save seen before the kill, or nothing.
std::optional<std::string> Compare(const Rows& before, const Rows& now, double& lastCoin)
{
    for (const auto& [key, value] : before) {
        if (!now.contains(key)) {
            return "key lost: " + key;
        }
    }
    for (const auto& [key, value] : now) {
        if (!StoredAsItsKind(value)) {
            return "not stored as its kind: " + key + " (" + value.kind + ")";
        }
    }
    if (auto coin = now.find("Coin"); coin != now.end()) {
        double value = std::strtod(coin->second.text.c_str(), nullptr);
        if (value < lastCoin) {
            return "coins fell from " + std::to_string(lastCoin) + " to " + coin->second.text;
        }
        lastCoin = value;
    }
    return std::nullopt;
}

double Number(const Rows& rows, const std::string& key)
{
    auto found = rows.find(key);
    return found != rows.end() ? std::strtod(found->second.text.c_str(), nullptr) : 0.0;
}

/// The first order of the first play: what it pays, and the frame time that stretches its
/// payout over enough real time (about 0.1 s) for a kill to land anywhere in it, while the
/// run up to it stays short (about 2 s).
constexpr double FIRST_ORDER_COIN = 33.0;
constexpr double FIRST_ORDER_EXP = 20.0;
constexpr double EXP_ROUNDING = 0.001;
const char* const PAYOUT_DT = "0.0001";

/// A first play's save as a kill left it.
struct FirstPlay {
    bool completed = false; ///< the first order left its slot (the tutorial ended with it)
    double coin = 0.0;
    double exp = 0.0;
    double owedCoin = 0.0;
    double owedExp = 0.0;

    static FirstPlay From(const Rows& rows)
    {
        auto teach = rows.find("IsOnTeach");
        return {teach != rows.end() && teach->second.text == "0", Number(rows, "Coin"), Number(rows, "EXP"),
                Number(rows, "OwedCoin"), Number(rows, "OwedEXP")};
    }
    bool ShownPaid() const { return coin >= FIRST_ORDER_COIN && exp >= FIRST_ORDER_EXP - EXP_ROUNDING; }
    bool PaidOrOwed() const
    {
        return coin + owedCoin >= FIRST_ORDER_COIN && exp + owedExp >= FIRST_ORDER_EXP - EXP_ROUNDING;
    }
};

std::vector<std::string> FirstPlayArgs(const std::string& program, const fs::path& save, const std::string& script)
{
    return {program, "--headless", "--save", save.string(), "--script", script, "--dt", PAYOUT_DT};
}

void RemoveSave(const fs::path& save)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
        std::error_code ignored;
        fs::remove(save.string() + suffix, ignored);
    }
}

/// The first play's save as it stands, or nothing while it cannot be read.
std::optional<FirstPlay> Peek(const fs::path& save)
{
    std::string error;
    std::optional<Rows> rows = fs::exists(save) ? ReadSave(save, error) : std::nullopt;
    return rows ? std::optional<FirstPlay>(FirstPlay::From(*rows)) : std::nullopt;
}

/// How often a first play's save is looked at while its payout is awaited.
constexpr auto PEEK_INTERVAL = std::chrono::milliseconds(1);
/// Share of the first play's time to its payout before the save is watched (a run's pace
/// varies with the machine's load; looking at the save costs the game time).
constexpr double WATCH_FROM_SHARE = 0.8;
/// Share of the payout's measured length that the kills first spread over, and what it is
/// multiplied by after a kill that came when the order was already shown paid.
constexpr double FIRST_KILL_SHARE = 0.9;
constexpr double LATE_SHRINK = 0.9;

using Seconds = std::chrono::duration<double>;

/// A first play started on a new save; it is killed when it goes out of scope.
class FirstPlayRun {
public:
    FirstPlayRun(const std::string& program, const fs::path& save, const std::string& script)
        : m_start(std::chrono::steady_clock::now()), m_child(Spawn(FirstPlayArgs(program, save, script)))
    {
    }
    ~FirstPlayRun()
    {
        if (!m_ended) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }
    FirstPlayRun(const FirstPlayRun&) = delete;
    FirstPlayRun& operator=(const FirstPlayRun&) = delete;

    double Elapsed() const { return Seconds(std::chrono::steady_clock::now() - m_start).count(); }
    /// True while the game runs; reaps it once it ended.
    bool Running()
    {
        m_ended = m_ended || waitpid(m_child, nullptr, WNOHANG) != 0;
        return !m_ended;
    }
    /// Looks at `save` every PEEK_INTERVAL, from `from` seconds after the start, until
    /// `until` is true of it; false when the game ended first.
    bool WatchUntil(const fs::path& save, double from, const std::function<bool(const FirstPlay&)>& until)
    {
        std::this_thread::sleep_until(m_start +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(from)));
        while (Running()) {
            if (std::optional<FirstPlay> play = Peek(save); play && until(*play)) {
                return true;
            }
            std::this_thread::sleep_for(PEEK_INTERVAL);
        }
        return false;
    }

private:
    std::chrono::steady_clock::time_point m_start;
    pid_t m_child;
    bool m_ended = false;
};

/// When, after the start, a first play frees the first order's slot, and how long it then
/// takes to show the order paid, watched in the save of one run.
std::optional<std::pair<double, double>> PayoutWindow(const std::string& program, const fs::path& save,
                                                      const std::string& script)
{
    RemoveSave(save);
    FirstPlayRun run(program, save, script);
    if (!run.WatchUntil(save, 0.0, [](const FirstPlay& play) { return play.completed; })) {
        return std::nullopt;
    }
    const double freed = run.Elapsed();
    if (!run.WatchUntil(save, 0.0, [](const FirstPlay& play) { return play.ShownPaid(); })) {
        return std::nullopt;
    }
    return std::pair{freed, run.Elapsed() - freed};
}

/// Kills first plays during their payout until `wanted` kills landed inside it (a freed
/// slot, the reward not all shown); counts the rewards neither paid nor owed, and those the
/// next start did not pay. 0 when none was lost.
int PayoutKills(const std::string& program, const std::string& script, int wanted, std::mt19937& random)
{
    const fs::path save = fs::temp_directory_path() / ("forgeyard-payout-" + std::to_string(getpid()) + ".db");
    const std::optional<std::pair<double, double>> window = PayoutWindow(program, save, script);
    if (!window) {
        std::cerr << "crash_harness: the first play never paid its first order\n";
        return 1;
    }
    // Each kill is timed from the moment its own run's save shows the slot freed, so the
    // pace of the run before it does not matter; the share of the payout's length that the
    // kills spread over shrinks after a kill that came too late.
    const auto [freedAt, length] = *window;
    double share = FIRST_KILL_SHARE;
    std::uniform_real_distribution<double> spread(0.0, 1.0);
    int inside = 0;
    int lost = 0;
    int notRepaid = 0;
    int kills = 0;
    for (; inside < wanted && kills < wanted * 3; ++kills) {
        RemoveSave(save);
        {
            FirstPlayRun run(program, save, script);
            const auto freed = [](const FirstPlay& play) { return play.completed; };
            if (!run.WatchUntil(save, freedAt * WATCH_FROM_SHARE, freed)) {
                continue;
            }
            std::this_thread::sleep_for(Seconds(spread(random) * share * length));
        }
        std::string error;
        std::optional<Rows> rows = ReadSave(save, error);
        if (!rows) {
            std::cerr << "crash_harness: a save killed during a payout: " << error << '\n';
            return 1;
        }
        const FirstPlay play = FirstPlay::From(*rows);
        if (play.ShownPaid()) {
            share *= LATE_SHRINK;
            continue;
        }
        ++inside;
        lost += play.PaidOrOwed() ? 0 : 1;
        if (RunAndWait({program, "--headless", "--save", save.string(), "--frames", "1"}) != 0) {
            std::cerr << "crash_harness: the game does not start on a save killed during a payout\n";
            return 1;
        }
        std::optional<FirstPlay> next = Peek(save);
        notRepaid += next && next->ShownPaid() && next->owedCoin == 0.0 && next->owedExp == 0.0 ? 0 : 1;
    }
    RemoveSave(save);
    std::cout << "crash_harness: payout window from " << freedAt << " s after the start, " << length << " s long; "
              << kills << " kills, " << inside << " inside it; " << lost << " lost the order's coins or experience, "
              << notRepaid << " not paid by the next start\n";
    return inside >= wanted && lost == 0 && notRepaid == 0 ? 0 : 1;
}

int Fail(int kill, const std::string& why)
{
    std::cerr << "crash_harness: after kill " << kill << ": " << why << '\n';
    return 1;
}

/// The first play up to the merge that fills the tutorial order, then a listing of the save
/// every frame, so that the coins of the paid order are printed in the frame after they are.
fs::path WriteFirstOrderScript(const fs::path& path)
{
    std::ifstream firstPlay(FORGEYARD_FIRST_PLAY);
    std::ofstream script(path);
    std::string line;
    while (std::getline(firstPlay, line)) {
        if (line.rfind("screenshot", 0) != 0) {
            script << line << '\n';
        }
        if (line.rfind("drag", 0) == 0) {
            break;
        }
    }
    for (int frame = 0; frame < 600; ++frame) {
        script << "frames 1\nprefs\n";
    }
    return path;
}

/// One player's action: the save it starts from, the script that does it and prints the
/// save, and the row that shows it was done.
struct Action {
    const char* name;
    std::vector<std::pair<std::string, std::string>> start;
    std::string script;
    std::string key;
    std::string value;
};

/// Runs the action on a new save, kills the game right after it printed the action's row,
/// and checks the save holds that row. The fault, or nothing.
std::optional<std::string> ActionSurvivesAKill(const std::string& program, const Action& action, const fs::path& save)
{
    RemoveSave(save);
    for (const auto& [key, value] : action.start) {
        if (RunAndWait({program, "prefs", "set", key, value, "--save", save.string()}) != 0) {
            return std::string("prefs set failed");
        }
    }
    const std::string row = action.key + "\t" + (action.key == "Coin" ? "string" : "int") + "\t" + action.value;
    bool printed = false;
    RunAndKill({program, "--headless", "--save", save.string(), "--script", action.script, "--dt", "0.0166667"},
               std::chrono::seconds(60), [&](const std::string& line) { return printed = line == row; });
    if (!printed) {
        return std::string(action.name) + ": the game never printed \"" + row + "\"";
    }
    std::string error;
    std::optional<Rows> now = ReadSave(save, error);
    if (!now) {
        return std::string(action.name) + ": " + error;
    }
    auto stored = now->find(action.key);
    if (stored == now->end() || stored->second.text != action.value) {
        return std::string(action.name) + ": killed right after it, the save holds " + action.key + " = " +
               (stored == now->end() ? "nothing" : stored->second.text);
    }
    return std::nullopt;
}

/// A purchase and a paid order, each killed right after the game printed it.
std::optional<std::string> CheckActions(const std::string& program, const std::string& base)
{
    const fs::path purchase = base + "-purchase.txt";
    std::ofstream(purchase) << "wait 1\n"
                               "click UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade\n"
                               "wait 0.5\n"
                               "click \"UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow/Root/background/BuildScroll "
                               "View/imgBuilding/Content/Sword/btnUpgrade\"\n"
                               "frames 1\nprefs\nwait 100\n";
    const fs::path firstOrder = WriteFirstOrderScript(base + "-order.txt");
    const Action actions[] = {
        {"a floor upgrade", {{"Floor_Sword", "1"}, {"Coin", "100000"}, {"IsOnTeach", "0"}}, purchase.string(),
         "Floor_Sword", "2"},
        {"the first order paid", {}, firstOrder.string(), "Coin", "33"},
    };
    const fs::path save = base + "-action.db";
    for (const Action& action : actions) {
        for (int run = 0; run < ACTION_RUNS; ++run) {
            if (std::optional<std::string> fault = ActionSurvivesAKill(program, action, save)) {
                return fault;
            }
        }
    }
    RemoveSave(save);
    fs::remove(purchase);
    fs::remove(firstOrder);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: crash_harness PROGRAM [KILLS] [SEED] [PAYOUT_KILLS FIRST_PLAY_SCRIPT]\n";
        return 2;
    }
    const std::string program = argv[1];
    const int kills = argc > 2 ? std::atoi(argv[2]) : 300;
    std::mt19937 random(argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1u);
    const fs::path save = fs::temp_directory_path() / ("forgeyard-crash-" + std::to_string(getpid()) + ".db");
    for (const auto& [key, value] : LATE_GAME) {
        if (RunAndWait({program, "prefs", "set", key, value, "--save", save.string()}) != 0) {
            return Fail(0, "prefs set failed");
        }
    }
    const fs::path listing = WriteListingScript(save.string() + ".txt", LISTING_SECONDS);
    std::string error;
    std::optional<Rows> seen = ReadSave(save, error);
    double lastCoin = 0.0;
    std::uniform_int_distribution<int> delayMicros(5'000, 400'000);
    for (int kill = 1; kill <= kills && seen; ++kill) {
        const std::vector<double> printed = PrintedCoins(
            RunAndKill({program, "--headless", "--save", save.string(), "--script", listing.string(), "--dt", "0.0166667"},
                       std::chrono::microseconds(delayMicros(random))));
        std::optional<Rows> now = ReadSave(save, error);
        if (!now) {
            return Fail(kill, error);
        }
        if (std::optional<std::string> fault = Compare(*seen, *now, lastCoin)) {
            return Fail(kill, *fault);
        }
        // The listing before the last one was printed a game second before the last, which
        // came before the kill: its coins must be saved.
        if (printed.size() >= 2 && lastCoin < printed[printed.size() - 2]) {
            return Fail(kill, "the save holds " + std::to_string(lastCoin) + " coins, the game printed " +
                                  std::to_string(printed[printed.size() - 2]) + " a game second before its last listing");
        }
        if (RunAndWait({program, "--headless", "--save", save.string(), "--frames", "1"}) != 0) {
            return Fail(kill, "the game does not start on the save");
        }
        seen = ReadSave(save, error);
    }
    RemoveSave(save);
    fs::remove(listing);
    if (!seen) {
        return Fail(kills, error);
    }
    if (std::optional<std::string> fault = CheckActions(program, save.string())) {
        return Fail(kills, *fault);
    }
    std::cout << "crash_harness: " << kills << " kills, every save sound; coins reached " << lastCoin << "; "
              << ACTION_RUNS << " kills after each of a purchase and a paid order, each found in the save\n";
    return argc > 5 ? PayoutKills(program, argv[5], std::atoi(argv[4]), random) : 0;
}
