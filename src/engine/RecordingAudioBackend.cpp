/*
 * Writes audio calls down instead of sounding them. Load hands out a name's position in m_names as
 * the sound's number, and Play and SetLoop turn it back into a copy of the name. Plays pile up in
 * order until Clear, while a loop slot holds just its latest state.
 */
#include "engine/RecordingAudioBackend.h"

#include "engine/Time.h"

namespace engine {

namespace {

const std::string UNKNOWN = "?";

} // namespace

// The file is not opened, and loading one name twice gives two numbers.
int RecordingAudioBackend::Load(const std::string& name, const std::filesystem::path&)
{
    m_names.push_back(name);
    return static_cast<int>(m_names.size()) - 1;
}

const std::string& RecordingAudioBackend::NameOf(int sound) const
{
    // A number that Load never gave out is recorded as "?".
    return sound >= 0 && sound < static_cast<int>(m_names.size()) ? m_names[static_cast<size_t>(sound)] : UNKNOWN;
}

void RecordingAudioBackend::Play(int sound, float volume, float pitch)
{
    m_plays.push_back({NameOf(sound), m_clock.UnscaledTime(), volume, pitch});
}

void RecordingAudioBackend::SetLoop(int slot, int sound, float volume)
{
    if (slot >= 0 && slot < LOOP_SLOTS) {
        m_loops[static_cast<size_t>(slot)] = {NameOf(sound), volume};
    }
}

void RecordingAudioBackend::StopLoop(int slot)
{
    if (slot >= 0 && slot < LOOP_SLOTS) {
        m_loops[static_cast<size_t>(slot)] = {};
    }
}

std::vector<std::string> RecordingAudioBackend::PlayedNames() const
{
    std::vector<std::string> names;
    names.reserve(m_plays.size());
    for (const Played& played : m_plays) {
        names.push_back(played.sound);
    }
    return names;
}

} // namespace engine
