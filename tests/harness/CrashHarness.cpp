// Crash durability: starts the game on a save, kills it with SIGKILL at a random moment,
// and checks the save each time: it passes PRAGMA integrity_check, the game starts on it,
// no key is lost, every value is stored as its kind, and the coins never fall below the
// last value seen.
//
// Usage: crash_harness PROGRAM [KILLS] [SEED]
// Exit 0 when every kill left a sound save, 1 at the first one that did not.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

/// A late-game save, so that every frame has floors selling and counters changing.
const char* const LATE_GAME[][2] = {
    {"Floor_Sword", "20"}, {"Floor_Axe", "20"}, {"Floor_Shield", "20"}, {"Floor_Dagger", "20"},
    {"Floor_Ring", "20"},  {"Mine", "3"},       {"MinerLevel", "20"},   {"Minecar", "20"},
    {"MeltingLevel", "10"},
};

/// Starts PROGRAM with its output thrown away.
pid_t Spawn(const std::vector<std::string>& args)
{
    pid_t child = fork();
    if (child == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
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

/// Starts the game and kills it after `delay`, whatever it is doing then.
void RunAndKill(const std::vector<std::string>& args, std::chrono::microseconds delay)
{
    pid_t child = Spawn(args);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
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

int Fail(int kill, const std::string& why)
{
    std::cerr << "crash_harness: after kill " << kill << ": " << why << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: crash_harness PROGRAM [KILLS] [SEED]\n";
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
    std::string error;
    std::optional<Rows> seen = ReadSave(save, error);
    double lastCoin = 0.0;
    std::uniform_int_distribution<int> delayMicros(5'000, 400'000);
    for (int kill = 1; kill <= kills && seen; ++kill) {
        RunAndKill({program, "--headless", "--save", save.string(), "--seconds", "1000000", "--dt", "0.0166667"},
                   std::chrono::microseconds(delayMicros(random)));
        std::optional<Rows> now = ReadSave(save, error);
        if (!now) {
            return Fail(kill, error);
        }
        if (std::optional<std::string> fault = Compare(*seen, *now, lastCoin)) {
            return Fail(kill, *fault);
        }
        if (RunAndWait({program, "--headless", "--save", save.string(), "--frames", "1"}) != 0) {
            return Fail(kill, "the game does not start on the save");
        }
        seen = ReadSave(save, error);
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        fs::remove(save.string() + suffix, ignored);
    }
    if (!seen) {
        return Fail(kills, error);
    }
    std::cout << "crash_harness: " << kills << " kills, every save sound; coins reached " << lastCoin << '\n';
    return 0;
}
