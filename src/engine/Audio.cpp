/*
 * Keeps the list of known sounds and the state of the loop slots, and passes both to a replaceable
 * back end. The ids callers hold are indexes into m_sounds, which never shrinks, so they outlive a
 * change of back end; each entry holds the back end's own id separately. Play thins and pitches
 * single sounds by their recent play times. Loops go through ApplyLoop, which combines slot volume
 * and focus gain and calls the back end only when the result changed.
 */
#include "engine/Audio.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SilentAudioBackend.h"
#include "engine/Time.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace engine {

namespace {

constexpr double THINNING_WINDOW = 1.0;

} // namespace

Audio::Audio(const Assets& assets, const Time& clock)
    : m_assets(assets), m_clock(clock), m_backend(std::make_unique<SilentAudioBackend>())
{
}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend)
{
    // The old back end stops and frees its sounds before the new one reads its own copies.
    m_backend.reset();
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    for (Sound& sound : m_sounds) {
        // Ids from the old back end mean nothing to the new one, so each sound gets a fresh one.
        sound.backendId = m_backend->Load(sound.name, sound.file);
    }
    for (int slot = 0; slot < AudioBackend::LOOP_SLOTS; ++slot) {
        // No real volume is negative, so this forces ApplyLoop to hand the loop over.
        m_loops[static_cast<size_t>(slot)].applied = -1.0f;
        ApplyLoop(slot);
    }
}

int Audio::Load(std::string_view name, int playsPerSecond)
{
    for (size_t i = 0; i < m_sounds.size(); ++i) {
        // A sound already known keeps its first playsPerSecond; the new argument is ignored.
        if (m_sounds[i].name == name) {
            return static_cast<int>(i);
        }
    }
    std::optional<std::filesystem::path> file = m_assets.Resolve(std::string(FOLDER) + std::string(name), ".wav");
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error)) {
        // Where nothing is heard, or the sounds are still on their way, a missing file is no fault.
        if (m_backend->Audible() && !m_soundsArriving) {
            Log::Error("Audio: no sound file for \"" + std::string(name) + "\"");
        }
        return NO_SOUND;
    }
    Sound sound;
    sound.name = std::string(name);
    sound.file = *file;
    // A limit below 1 would block every play.
    sound.playsPerSecond = std::max(1, playsPerSecond);
    // A sound the back end cannot read stays in the list, so a later back end gets another chance
    // to load it.
    sound.backendId = m_backend->Load(sound.name, sound.file);
    m_sounds.push_back(std::move(sound));
    return static_cast<int>(m_sounds.size()) - 1;
}

void Audio::Forget(Sound& sound, double now)
{
    // Times are appended in playing order, so the oldest is in front and the loop can stop at the
    // first recent one.
    while (!sound.recent.empty() && now - sound.recent.front() >= THINNING_WINDOW) {
        sound.recent.pop_front();
    }
}

float Audio::NextPitch(Sound& sound)
{
    // Relies on Forget having run first: an empty list then means a quiet second.
    if (sound.recent.empty()) {
        sound.repeats = 0;
        return AudioBackend::PITCHES[0];
    }
    const size_t variations = AudioBackend::PITCHES.size() - 1;
    // Skips the plain pitch at index 0: a burst plays 1.0, 1.06, 0.94, 1.12, 0.89, then 1.06
    // again.
    return AudioBackend::PITCHES[1 + sound.repeats++ % variations];
}

bool Audio::Play(int sound, float volume)
{
    const float gain = std::clamp(volume, 0.0f, 1.0f) * m_focusGain;
    // Silent requests leave before being recorded, so they do not use up the limit.
    if (!Known(sound) || gain <= 0.0f) {
        return false;
    }
    Sound& entry = m_sounds[static_cast<size_t>(sound)];
    const double now = m_clock.UnscaledTime();
    Forget(entry, now);
    // With a limit of 4, a fifth request within the second is dropped and not recorded itself.
    if (static_cast<int>(entry.recent.size()) >= entry.playsPerSecond) {
        return false;
    }
    const float pitch = NextPitch(entry);
    // Recorded only after NextPitch, which would otherwise never find the list empty.
    entry.recent.push_back(now);
    if (entry.backendId != NO_SOUND) {
        m_backend->Play(entry.backendId, gain, pitch);
    }
    return true;
}

void Audio::SetLoop(int slot, int sound, float volume)
{
    if (!ValidSlot(slot) || !Known(sound)) {
        return;
    }
    Loop& loop = m_loops[static_cast<size_t>(slot)];
    // A different sound must reach the back end even at an unchanged volume.
    if (loop.sound != sound) {
        loop.applied = -1.0f;
    }
    loop.sound = sound;
    loop.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyLoop(slot);
}

void Audio::StopLoop(int slot)
{
    if (!ValidSlot(slot) || m_loops[static_cast<size_t>(slot)].sound == NO_SOUND) {
        return;
    }
    m_loops[static_cast<size_t>(slot)] = {};
    m_backend->StopLoop(slot);
}

void Audio::ApplyLoop(int slot)
{
    Loop& loop = m_loops[static_cast<size_t>(slot)];
    if (loop.sound == NO_SOUND) {
        return;
    }
    const float volume = loop.volume * m_focusGain;
    if (volume == loop.applied) {
        return;
    }
    const int backendId = m_sounds[static_cast<size_t>(loop.sound)].backendId;
    if (backendId != NO_SOUND) {
        m_backend->SetLoop(slot, backendId, volume);
    }
    loop.applied = volume;
}

void Audio::FadeOutNow()
{
    m_focused = false;
    m_focusGain = 0.0f;
    for (int slot = 0; slot < AudioBackend::LOOP_SLOTS; ++slot) {
        ApplyLoop(slot);
    }
}

void Audio::Tick(float unscaledDelta)
{
    // Negative time counts as none; a frame of 0.1 s moves the gain by 0.1.
    const float step = std::max(0.0f, unscaledDelta) / FADE_SECONDS;
    m_focusGain = std::clamp(m_focusGain + (m_focused ? step : -step), 0.0f, 1.0f);
    for (int slot = 0; slot < AudioBackend::LOOP_SLOTS; ++slot) {
        ApplyLoop(slot);
    }
}

} // namespace engine
