#pragma once
// Where the engine's sounds go: a silent back end (headless runs), a recording one (tests)
// or the desktop's mixer. The engine's Audio decides what plays, how loud and when; a back
// end only loads sound files and plays them.
//
// Life cycle: Audio loads every sound it knows into a back end as soon as it is set, then
// calls Play and SetLoop/StopLoop from the main thread; the back end lives until Audio
// replaces or drops it.

#include <array>
#include <filesystem>
#include <string>

namespace engine {

class AudioBackend {
public:
    /// Loop channels (music, ambience), apart from the channels of sounds played once.
    static constexpr int LOOP_SLOTS = 4;
    /// The pitch factors a sound plays at: the plain one first, then the variations a
    /// sound repeated within a second cycles through.
    static constexpr std::array<float, 5> PITCHES{1.0f, 1.06f, 0.94f, 1.12f, 0.89f};

    virtual ~AudioBackend() = default;

    /// Reads a sound file once; its id for Play and SetLoop, or -1 when it cannot be read
    /// (the reason logged).
    virtual int Load(const std::string& name, const std::filesystem::path& file) = 0;
    /// Plays a loaded sound once on a free channel at `volume` (0 to 1) and `pitch` (a
    /// factor of PITCHES); dropped when every channel is busy.
    virtual void Play(int sound, float volume, float pitch) = 0;
    /// Loops a loaded sound on loop channel `slot` (0 to LOOP_SLOTS - 1) at
    /// `volume`; a slot already looping that sound only changes its volume.
    virtual void SetLoop(int slot, int sound, float volume) = 0;
    virtual void StopLoop(int slot) = 0;
};

} // namespace engine
