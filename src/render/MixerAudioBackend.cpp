/*
 * Plays sounds by index: Load() appends to m_sounds and returns the position, which Play() and
 * SetLoop() hand to ChunkAt() to get a chunk of the nearest pitch. A missing variant is resampled
 * there by MakeVariant() and kept for later calls. Loops use their slot number as the channel
 * number, and m_looping remembers which sound each slot runs, so that repeated SetLoop() calls
 * change only the volume. Indices outside the list play nothing, which lets a failed Load()'s
 * result be passed on.
 */
#include "render/MixerAudioBackend.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace render {

namespace {

constexpr int DEVICE_RATE = 44100;
constexpr int DEVICE_CHANNELS = 2;
/// Sample frames a mix: about 23 ms of delay between a tap and its sound.
constexpr int MIX_FRAMES = 1024;
constexpr int PLAY_ONCE_CHANNELS = 12;
constexpr int NO_SOUND = -1;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("sound: no audio (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, so every chunk is 16-bit stereo.
    if (Mix_OpenAudioDevice(DEVICE_RATE, AUDIO_S16SYS, DEVICE_CHANNELS, MIX_FRAMES, nullptr, 0) != 0) {
        engine::Log::Info(std::string("sound: no sound device (") + Mix_GetError() + "); playing silently");
        // Balances the successful SDL_InitSubSystem above, since no object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(LOOP_SLOTS + PLAY_ONCE_CHANNELS);
    // Keeps the first channels out of the search that Mix_PlayChannel(-1, ...) makes, so a sound
    // played once cannot take a loop's channel.
    Mix_ReserveChannels(LOOP_SLOTS);
    engine::Log::Info(std::string("sound: playing through SDL's ") + SDL_GetCurrentAudioDriver() + " driver");
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    // The array starts as zeros, and 0 is a valid sound index: without this, SetLoop() would take
    // the first sound for one already running.
    backend->m_looping.fill(NO_SOUND);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Channels stop before their chunks are freed. The resampled buffers outlive this loop, as
    // members are destroyed after the destructor's body.
    Mix_HaltChannel(-1);
    for (Sound& sound : m_sounds) {
        for (Mix_Chunk* chunk : sound.chunks) {
            if (chunk != nullptr) {
                Mix_FreeChunk(chunk);
            }
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::Load(const std::string& name, const std::filesystem::path& file)
{
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        engine::Log::Error("sound: cannot read \"" + name + "\": " + Mix_GetError());
        return NO_SOUND;
    }
    Sound sound;
    sound.chunks[0] = chunk;
    m_sounds.push_back(std::move(sound));
    return static_cast<int>(m_sounds.size()) - 1;
}

void MixerAudioBackend::MakeVariant(Sound& sound, size_t variant)
{
    // Linear interpolation between the frames of the plain chunk: a few per cent of pitch.
    const Mix_Chunk& plain = *sound.chunks[0];
    const auto* source = reinterpret_cast<const Sint16*>(plain.abuf);
    const size_t frames = plain.alen / (sizeof(Sint16) * DEVICE_CHANNELS);
    const double factor = PITCHES[variant];
    // A higher pitch reads the source faster and so gives fewer frames: a factor of 1.25 turns
    // 1000 frames into 800.
    const auto outFrames = static_cast<size_t>(static_cast<double>(frames) / factor);
    std::vector<Sint16>& out = sound.resampled[variant];
    out.resize(outFrames * DEVICE_CHANNELS);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * factor;
        // Both neighbours are held to the last frame, so the end of the sound repeats it instead
        // of reading past the buffer. `frames` must be at least 1, or `frames - 1` wraps around;
        // ChunkAt() checks that.
        const auto before = std::min(static_cast<size_t>(at), frames - 1);
        const size_t after = std::min(before + 1, frames - 1);
        const double weight = at - static_cast<double>(before);
        for (size_t c = 0; c < DEVICE_CHANNELS; ++c) {
            const double value = (1.0 - weight) * source[before * DEVICE_CHANNELS + c] +
                                 weight * source[after * DEVICE_CHANNELS + c];
            out[i * DEVICE_CHANNELS + c] = static_cast<Sint16>(std::lround(value));
        }
    }
    // The chunk points into `out` without copying, so this vector must not be resized while the
    // chunk exists. Growth of m_sounds moves the vectors, which keeps their storage in place.
    sound.chunks[variant] =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out.data()), static_cast<Uint32>(out.size() * sizeof(Sint16)));
}

Mix_Chunk* MixerAudioBackend::ChunkAt(int sound, float pitch)
{
    if (sound < 0 || sound >= static_cast<int>(m_sounds.size())) {
        return nullptr;
    }
    Sound& entry = m_sounds[static_cast<size_t>(sound)];
    size_t variant = 0;
    for (size_t i = 1; i < PITCHES.size(); ++i) {
        // The strict comparison keeps the earlier factor when two are equally near.
        if (std::fabs(PITCHES[i] - pitch) < std::fabs(PITCHES[variant] - pitch)) {
            variant = i;
        }
    }
    if (entry.chunks[variant] == nullptr && entry.chunks[0]->alen >= sizeof(Sint16) * DEVICE_CHANNELS) {
        MakeVariant(entry, variant);
    }
    // Falls back on the plain chunk when the variant could not be made or the sound has less than
    // one frame.
    return entry.chunks[variant] != nullptr ? entry.chunks[variant] : entry.chunks[0];
}

void MixerAudioBackend::Play(int sound, float volume, float pitch)
{
    Mix_Chunk* chunk = ChunkAt(sound, pitch);
    if (chunk == nullptr) {
        return;
    }
    // The channel is known only once the sound has started, so its volume is set afterwards.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

void MixerAudioBackend::SetLoop(int slot, int sound, float volume)
{
    if (slot < 0 || slot >= LOOP_SLOTS) {
        return;
    }
    if (m_looping[static_cast<size_t>(slot)] != sound) {
        Mix_Chunk* chunk = ChunkAt(sound, PITCHES[0]);
        if (chunk == nullptr) {
            // A sound that is not in the list leaves the slot's current loop running at its old
            // volume.
            return;
        }
        // The volume first, so that the loop does not start at the channel's last one.
        Mix_Volume(slot, MixerVolume(volume));
        if (Mix_PlayChannel(slot, chunk, -1) < 0) {
            engine::Log::Error(std::string("sound: cannot loop a sound: ") + Mix_GetError());
            return;
        }
        m_looping[static_cast<size_t>(slot)] = sound;
    }
    Mix_Volume(slot, MixerVolume(volume));
}

void MixerAudioBackend::StopLoop(int slot)
{
    if (slot >= 0 && slot < LOOP_SLOTS) {
        Mix_HaltChannel(slot);
        // Forgetting the sound lets a later SetLoop() with the same one start it again.
        m_looping[static_cast<size_t>(slot)] = NO_SOUND;
    }
}

} // namespace render
