// Start-up of the program as a whole process: a headless run to its first frame on an
// in-memory store, against `--help` (which loads nothing) in the same run, so the
// difference is what start-up itself costs: tables, templates, the first scene.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

/// Runs the program with the arguments, its output discarded; gives its exit status.
int RunProgram(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), FORGEYARD_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments)
{
    for (auto _ : state) {
        if (RunProgram(arguments) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

void BM_Help(benchmark::State& state) { Measure(state, {"--help"}); }

void BM_HeadlessFirstFrame(benchmark::State& state)
{
    Measure(state, {"--headless", "--memory-save", "--frames", "1"});
}

} // namespace

BENCHMARK(BM_Help)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_HeadlessFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK_MAIN();
