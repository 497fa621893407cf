#pragma once
// The engine's sound: each sound read once by its asset name ("audio/<name>.wav"), played
// once on a free channel or looped on a loop channel (music, ambience), through a back end
// that is silent until the program sets another.
//
// Thinning: a sound asked more often than its limit within one second (coins from five
// floors) is dropped beyond the limit, and a sound repeated within that second cycles
// through the back end's pitch variations, so that a burst does not sound like one note
// hammered. Seconds are the engine's unscaled time.
// Focus: while the window is unfocused or minimised (SetFocused(false)) everything fades to
// silence over FADE_SECONDS of real time, and back in after; loops keep their place. A
// screen that stops drawing (a hidden page runs no frames to fade) is silenced at once
// with FadeOutNow(), and fades back in after SetFocused(true).
// Sounds that arrive after start-up (the browser fetches them after its first frame): while
// SetSoundsArriving(true) holds, a sound file not there yet is no fault.
// Tick(unscaledDelta), once a frame from Engine::Tick, advances the fade and hands each
// loop's volume to the back end when it changed.

#include "engine/AudioBackend.h"

#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;
class Time;

class Audio {
public:
    static constexpr int DEFAULT_PLAYS_PER_SECOND = 4;
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr const char* FOLDER = "audio/";
    static constexpr int NO_SOUND = -1;

    /// `assets` and `clock` outlive the audio.
    Audio(const Assets& assets, const Time& clock);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Replaces the back end (null: the silent one) and loads every known sound into it;
    /// loops go on in the new one.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *m_backend; }

    /// The sound of asset "audio/<name>.wav", read once however often it is asked, played at
    /// most `playsPerSecond` times a second; NO_SOUND (an error logged) when there is no file.
    int Load(std::string_view name, int playsPerSecond = DEFAULT_PLAYS_PER_SECOND);

    /// Plays a sound once at `volume` (0 to 1); false when it was thinned, everything is
    /// faded out, or `sound` is not one Load gave.
    bool Play(int sound, float volume = 1.0f);
    /// Loops `sound` on `slot` (0 to LOOP_SLOTS - 1) at `volume`; a slot already looping it
    /// only changes its volume.
    void SetLoop(int slot, int sound, float volume);
    void StopLoop(int slot);

    void SetFocused(bool focused) { m_focused = focused; }
    /// Unfocused with everything silent at once, without waiting for frames to fade it.
    void FadeOutNow();
    /// While true, a missing sound file is taken for one still on its way and not logged.
    void SetSoundsArriving(bool arriving) { m_soundsArriving = arriving; }
    bool Focused() const { return m_focused; }
    /// 1 with the window in front, falling to 0 while it is not.
    float FocusGain() const { return m_focusGain; }
    void Tick(float unscaledDelta);

private:
    struct Sound {
        std::string name;
        std::filesystem::path file;
        int backendId = NO_SOUND;
        int playsPerSecond = DEFAULT_PLAYS_PER_SECOND;
        /// Unscaled times of the plays within the last second.
        std::deque<double> recent;
        /// Plays since the sound was last quiet for a second: picks the next pitch.
        size_t repeats = 0;
    };
    struct Loop {
        int sound = NO_SOUND;
        float volume = 0.0f;
        /// The volume the back end has; negative: not handed over yet.
        float applied = -1.0f;
    };

    bool Known(int sound) const { return sound >= 0 && sound < static_cast<int>(m_sounds.size()); }
    static bool ValidSlot(int slot) { return slot >= 0 && slot < AudioBackend::LOOP_SLOTS; }
    /// Drops the plays of `sound` that are a second old at `now`.
    static void Forget(Sound& sound, double now);
    /// The pitch of the next play of `sound`: the plain one after a quiet second.
    static float NextPitch(Sound& sound);
    void ApplyLoop(int slot);

    const Assets& m_assets;
    const Time& m_clock;
    std::unique_ptr<AudioBackend> m_backend;
    std::vector<Sound> m_sounds;
    std::array<Loop, AudioBackend::LOOP_SLOTS> m_loops;
    bool m_focused = true;
    float m_focusGain = 1.0f;
    bool m_soundsArriving = false;
};

} // namespace engine
