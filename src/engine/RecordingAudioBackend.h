#pragma once
// A back end for tests: keeps what played, when (the engine's unscaled time), how loud
// and at what pitch, and what each loop channel holds now.

#include "engine/AudioBackend.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class Time;

class RecordingAudioBackend : public AudioBackend {
public:
    struct Played {
        std::string sound;
        double time = 0.0;
        float volume = 0.0f;
        float pitch = 1.0f;
    };
    struct Loop {
        /// Empty while the slot is silent.
        std::string sound;
        float volume = 0.0f;
    };
    /// `clock` (the engine's time) outlives the back end.
    explicit RecordingAudioBackend(const Time& clock) : m_clock(clock) {}

    int Load(const std::string& name, const std::filesystem::path& file) override;
    void Play(int sound, float volume, float pitch) override;
    void SetLoop(int slot, int sound, float volume) override;
    void StopLoop(int slot) override;

    const std::vector<std::string>& Loaded() const { return m_names; }
    const std::vector<Played>& Plays() const { return m_plays; }
    /// The sounds played so far, in order.
    std::vector<std::string> PlayedNames() const;
    const Loop& LoopAt(int slot) const { return m_loops.at(static_cast<size_t>(slot)); }
    void Clear() { m_plays.clear(); }

private:
    const std::string& NameOf(int sound) const;

    const Time& m_clock;
    std::vector<std::string> m_names;
    std::vector<Played> m_plays;
    std::array<Loop, LOOP_SLOTS> m_loops;
};

} // namespace engine
