#pragma once
// The back end of runs without a sound device: every sound "loads" and nothing is heard.

#include "engine/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    int Load(const std::string& name, const std::filesystem::path& file) override;
    void Play(int, float, float) override {}
    void SetLoop(int, int, float) override {}
    void StopLoop(int) override {}

private:
    int m_loaded = 0;
};

} // namespace engine
