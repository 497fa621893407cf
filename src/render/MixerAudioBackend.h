#pragma once
// The desktop's sound: SDL2_mixer on the default device (SDL_AUDIODRIVER picks another,
// such as "disk" in tests). The device plays 44.1 kHz 16-bit stereo; every sound file is
// converted to it once when loaded. The first LOOP_SLOTS channels are the loop channels;
// sounds played once share the others, and one that finds them all busy is dropped.
// Pitch variations of a sound are resampled copies, made the first time one is asked.
//
// Life cycle: Open() starts SDL's audio and opens the device (null without one); the
// destructor stops every channel, frees the sounds and closes the device.

#include "engine/AudioBackend.h"

#include <SDL_stdinc.h>

#include <array>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace render {

class MixerAudioBackend : public engine::AudioBackend {
public:
    /// The back end on an open device, or null (the reason logged) without one.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    int Load(const std::string& name, const std::filesystem::path& file) override;
    void Play(int sound, float volume, float pitch) override;
    void SetLoop(int slot, int sound, float volume) override;
    void StopLoop(int slot) override;

private:
    struct Sound {
        /// One chunk per factor of PITCHES; [0] is the file itself, the others made on demand.
        std::array<Mix_Chunk*, PITCHES.size()> chunks{};
        std::array<std::vector<Sint16>, PITCHES.size()> resampled;
    };

    MixerAudioBackend() = default;
    Mix_Chunk* ChunkAt(int sound, float pitch);
    void MakeVariant(Sound& sound, size_t variant);

    std::vector<Sound> m_sounds;
    std::array<int, LOOP_SLOTS> m_looping{};
};

} // namespace render
