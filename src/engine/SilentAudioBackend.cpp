/*
 * Answers each load with the next number from 0, never reading the file.
 */
#include "engine/SilentAudioBackend.h"

namespace engine {

int SilentAudioBackend::Load(const std::string&, const std::filesystem::path&) { return m_loaded++; }

} // namespace engine
