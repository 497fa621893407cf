// The mixer back end on SDL's dummy audio driver (ctest sets SDL_AUDIODRIVER=dummy): it
// opens without a sound card, reads the shipped sounds, plays every pitch variation and
// loops, and refuses what is not there without a crash.

#include "render/MixerAudioBackend.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path AUDIO = std::filesystem::path(FORGEYARD_TEST_ASSET_DIR) / "audio";

} // namespace

TEST(MixerAudioBackend, PlaysEveryPitchAndLoopsOnTheDummyDevice)
{
    engine::LogCapture log;
    std::unique_ptr<render::MixerAudioBackend> mixer = render::MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr) << "SDL_AUDIODRIVER=dummy opens a device anywhere";
    const int coin = mixer->Load("Coin", AUDIO / "Coin.wav");
    const int music = mixer->Load("Music", AUDIO / "Music.wav");
    EXPECT_EQ(coin, 0);
    EXPECT_EQ(music, 1);
    for (int round = 0; round < 2; ++round) {
        for (float pitch : engine::AudioBackend::PITCHES) {
            mixer->Play(coin, 0.5f, pitch);
        }
    }
    mixer->SetLoop(0, music, 0.3f);
    mixer->SetLoop(0, music, 0.6f);
    mixer->SetLoop(1, coin, 1.0f);
    mixer->StopLoop(1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());

    mixer->Play(7, 1.0f, 1.0f);
    mixer->SetLoop(engine::AudioBackend::LOOP_SLOTS, coin, 1.0f);
    mixer->SetLoop(2, -1, 1.0f);
    mixer->StopLoop(-1);
    EXPECT_EQ(mixer->Load("Nothing", AUDIO / "Nothing.wav"), -1);
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("sound: cannot read \"Nothing\": ")) << errors[0];
}
