#pragma once
// A whole game on an in-memory save with the sword floor built and the tutorial done (and
// any further keys), heard through the recording back end and played in frames of `dt`.
// Made started, past the loading screen's fade, with nothing heard yet.

#include "app/GameSession.h"
#include "engine/VectorMath.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class RecordingAudioBackend;
} // namespace engine

class HeardGame {
public:
    using Keys = std::vector<std::pair<std::string, int>>;

    explicit HeardGame(const Keys& keys = {}, float dt = 1.0f / 60.0f);

    void Run(int frames);
    void RunSeconds(float seconds);
    /// Presses and releases the pointer at `at` (window pixels), a frame each.
    void TapAt(engine::Vec2 at);
    /// The same on the centre of `object`'s rectangle; a test failure when it is missing.
    void Tap(const engine::GameObject* object);

    engine::RecordingAudioBackend& Heard() { return *m_recording; }
    float Dt() const { return m_dt; }

private:
    float m_dt;
    std::unique_ptr<GameSession> m_session;
    engine::RecordingAudioBackend* m_recording = nullptr;
};
