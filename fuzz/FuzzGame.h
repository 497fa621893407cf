#pragma once
// A headless game for the fuzz targets: a fresh engine on the shipped assets, started on
// the given preference store, ticked at 1/60 s frames and torn down when it goes out of
// scope, so every input starts from the same state.

#include <memory>

namespace engine {
class PreferenceStore;
}

class GameSession;

namespace fuzz {

class FuzzGame {
public:
    explicit FuzzGame(std::unique_ptr<engine::PreferenceStore> store);
    ~FuzzGame();
    FuzzGame(const FuzzGame&) = delete;
    FuzzGame& operator=(const FuzzGame&) = delete;

    void Run(int frames);

    /// Turns the console log off: the fuzzers run millions of inputs.
    static void QuietLog();

private:
    std::unique_ptr<GameSession> m_session;
};

} // namespace fuzz
