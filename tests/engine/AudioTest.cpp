/*
 * Checks sound loading, play limits, loops and fades by letting the engine's Audio talk to a
 * RecordingAudioBackend and reading back what reached it. A test loads a name to get an int
 * handle, passes that handle to Play or SetLoop, and then compares the recorded names, times,
 * volumes and pitches. Time moves on only when a test runs frames, so limits and fades can be
 * measured exactly. The tests on limits and fades that depend on time run at two frame lengths.
 */
#include "engine/Audio.h"

#include "engine/RecordingAudioBackend.h"

#include "support/EngineTest.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class AudioTest : public EngineTest {
protected:
    AudioTest()
    {
        auto backend = std::make_unique<engine::RecordingAudioBackend>(Eng().GetTime());
        // Taken before the move below, because the unique_ptr is empty once Audio owns the
        // backend.
        m_recording = backend.get();
        Audio().SetBackend(std::move(backend));
    }

    engine::Audio& Audio() { return Eng().GetAudio(); }

    // Not owned: it points into the backend held by Audio, so a test that installs another backend
    // must stop using it.
    engine::RecordingAudioBackend* m_recording = nullptr;
};

class AudioFrames : public AudioTest, public ::testing::WithParamInterface<float> {};

INSTANTIATE_TEST_SUITE_P(FrameTimes, AudioFrames, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace

TEST_F(AudioTest, ReadsEachSoundOnceHoweverOftenItIsAsked)
{
    const int coin = Audio().Load("Coin");
    const int tap = Audio().Load("Tap");
    EXPECT_EQ(Audio().Load("Coin"), coin);
    EXPECT_NE(tap, coin);
    // Three Load calls leave two entries, in the order of first asking; the repeated "Coin" never
    // reached the backend.
    EXPECT_EQ(m_recording->Loaded(), (std::vector<std::string>{"Coin", "Tap"}));
}

TEST_F(AudioTest, AMissingSoundIsLoggedAndPlaysNothing)
{
    const int missing = Audio().Load("NoSuchSound");
    EXPECT_EQ(missing, engine::Audio::NO_SOUND);
    EXPECT_TRUE(m_log.Contains("Audio: no sound file for \"NoSuchSound\""));
    EXPECT_FALSE(Audio().Play(missing));
    // Setting a loop with the NO_SOUND handle must leave slot 0 empty, which the empty sound name
    // below confirms.
    Audio().SetLoop(0, missing, 1.0f);
    EXPECT_TRUE(m_recording->Plays().empty());
    EXPECT_EQ(m_recording->LoopAt(0).sound, "");
}

TEST_F(AudioTest, ANameCannotLeaveTheAssetFolder)
{
    EXPECT_EQ(Audio().Load("../../../etc/passwd"), engine::Audio::NO_SOUND);
    // The empty list shows that the name was turned down before the backend was asked to load
    // anything.
    EXPECT_TRUE(m_recording->Loaded().empty());
}

TEST_P(AudioFrames, ASoundAskedEveryFrameIsThinnedToItsLimitEachSecond)
{
    const float dt = GetParam();
    // The second argument is the limit of plays per second for this sound.
    const int coin = Audio().Load("Coin", 4);
    // Three seconds of asking every frame, then a quiet second and one more ask.
    for (int frame = 0; frame * dt < 3.0f; ++frame) {
        Audio().Play(coin, 0.5f);
        Run(1, dt);
    }
    RunSeconds(1.0f, dt);
    Audio().Play(coin, 0.5f);
    const std::vector<engine::RecordingAudioBackend::Played>& plays = m_recording->Plays();
    // Four plays in each of the three busy seconds make 12, and the ask after the quiet second
    // makes 13.
    ASSERT_EQ(plays.size(), 13u);
    for (size_t i = 4; i < plays.size() - 1; ++i) {
        // Play i and play i - 4 span five plays, so with a limit of 4 they must lie at least a
        // second apart. The small tolerance absorbs rounding in the summed frame times.
        EXPECT_GE(plays[i].time - plays[i - 4].time, 1.0 - 1e-6) << "more than 4 plays within a second at play " << i;
    }
    EXPECT_EQ(plays.front().pitch, 1.0f);
    std::set<float> burstPitches;
    for (size_t i = 1; i < 12; ++i) {
        // Plays 1 to 11 each follow another by less than a second. Even play 4, the first of the
        // next second, comes only about 0.95 s after play 3 at 60 frames a second.
        burstPitches.insert(plays[i].pitch);
        EXPECT_EQ(plays[i].volume, 0.5f);
    }
    EXPECT_EQ(burstPitches.count(1.0f), 0u) << "a repeat within the second plays at a varied pitch";
    EXPECT_GE(burstPitches.size(), 3u);
    EXPECT_EQ(plays.back().pitch, 1.0f) << "after a quiet second the sound plays plainly again";
}

TEST_F(AudioTest, SoundsHaveTheirOwnLimits)
{
    const int coin = Audio().Load("Coin", 2);
    const int tap = Audio().Load("Tap", 8);
    for (int i = 0; i < 10; ++i) {
        // No frame runs inside this loop, so the ten asks for each sound fall at one moment and
        // only the limits decide: 2 and 8.
        Audio().Play(coin);
        Audio().Play(tap);
    }
    const std::vector<std::string> names = m_recording->PlayedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Coin"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tap"), 8);
}

TEST_P(AudioFrames, EverythingFadesOutWhileTheWindowIsAwayAndBackAfter)
{
    const float dt = GetParam();
    const int music = Audio().Load("Music");
    const int tap = Audio().Load("Tap");
    Audio().SetLoop(0, music, 0.5f);
    EXPECT_EQ(m_recording->LoopAt(0).sound, "Music");
    EXPECT_EQ(m_recording->LoopAt(0).volume, 0.5f);

    Audio().SetFocused(false);
    RunSeconds(engine::Audio::FADE_SECONDS / 2.0f, dt);
    // Half the fade leaves half of 0.5, which is 0.25. The tolerance grows with the frame length,
    // about 0.0084 at 1/60, since the frames need not land exactly on the half.
    EXPECT_NEAR(m_recording->LoopAt(0).volume, 0.25f, 0.5f * dt + 1e-4f) << "half way through the fade";
    // The extra frame makes up for rounding, so the fade has surely ended and the volume can be
    // compared with exactly 0.
    RunSeconds(engine::Audio::FADE_SECONDS / 2.0f + dt, dt);
    EXPECT_EQ(m_recording->LoopAt(0).volume, 0.0f);
    EXPECT_EQ(m_recording->LoopAt(0).sound, "Music") << "the loop keeps its place while silent";
    EXPECT_FALSE(Audio().Play(tap));

    Audio().SetFocused(true);
    RunSeconds(engine::Audio::FADE_SECONDS + dt, dt);
    EXPECT_EQ(m_recording->LoopAt(0).volume, 0.5f);
    EXPECT_TRUE(Audio().Play(tap));
    EXPECT_EQ(m_recording->Plays().back().volume, 1.0f);
}

TEST_P(AudioFrames, AHiddenScreenIsSilencedAtOnceAndFadesBackIn)
{
    const float dt = GetParam();
    const int music = Audio().Load("Music");
    const int tap = Audio().Load("Tap");
    Audio().SetLoop(0, music, 0.5f);
    Audio().FadeOutNow();
    // No frame has run since FadeOutNow, so the call itself must have passed the zero volume to
    // the backend.
    EXPECT_EQ(m_recording->LoopAt(0).volume, 0.0f) << "silent before any frame runs";
    EXPECT_EQ(m_recording->LoopAt(0).sound, "Music");
    // FadeOutNow also clears the focus, which is why SetFocused(true) is needed to start the fade
    // in.
    EXPECT_FALSE(Audio().Focused());
    EXPECT_FALSE(Audio().Play(tap));

    Audio().SetFocused(true);
    RunSeconds(engine::Audio::FADE_SECONDS / 2.0f, dt);
    EXPECT_NEAR(m_recording->LoopAt(0).volume, 0.25f, 0.5f * dt + 1e-4f) << "fading in, not back at once";
    RunSeconds(engine::Audio::FADE_SECONDS / 2.0f + dt, dt);
    EXPECT_EQ(m_recording->LoopAt(0).volume, 0.5f);
}

TEST_F(AudioTest, ASoundStillArrivingIsNoFaultAndLoadsOnceThere)
{
    Audio().SetSoundsArriving(true);
    EXPECT_EQ(Audio().Load("NoSuchSound"), engine::Audio::NO_SOUND);
    // While sounds are arriving a miss still returns NO_SOUND but stays out of the log; the same
    // name asked again afterwards must be looked up anew and logged.
    EXPECT_FALSE(m_log.Contains("Audio: no sound file"));
    EXPECT_NE(Audio().Load("Coin"), engine::Audio::NO_SOUND) << "a sound already there loads as ever";
    Audio().SetSoundsArriving(false);
    EXPECT_EQ(Audio().Load("NoSuchSound"), engine::Audio::NO_SOUND);
    EXPECT_TRUE(m_log.Contains("Audio: no sound file for \"NoSuchSound\""));
}

TEST_F(AudioTest, ANewBackEndGetsEverySoundAndTheLoopsGoOn)
{
    const int music = Audio().Load("Music");
    const int coin = Audio().Load("Coin");
    Audio().SetLoop(1, music, 0.3f);
    auto second = std::make_unique<engine::RecordingAudioBackend>(Eng().GetTime());
    engine::RecordingAudioBackend* next = second.get();
    Audio().SetBackend(std::move(second));
    m_recording = nullptr;
    // The names are loaded again in their first order, and the handles taken before the swap stay
    // good: coin still plays "Coin" below.
    EXPECT_EQ(next->Loaded(), (std::vector<std::string>{"Music", "Coin"}));
    EXPECT_EQ(next->LoopAt(1).sound, "Music");
    EXPECT_EQ(next->LoopAt(1).volume, 0.3f);
    EXPECT_TRUE(Audio().Play(coin));
    EXPECT_EQ(next->PlayedNames(), std::vector<std::string>{"Coin"});
}

TEST_F(AudioTest, ALoopChangesOnlyItsVolumeAndStops)
{
    const int furnace = Audio().Load("Furnace");
    const int hammer = Audio().Load("Hammer");
    Audio().SetLoop(1, furnace, 0.2f);
    Audio().SetLoop(2, hammer, 2.0f);
    Audio().SetLoop(1, furnace, 0.4f);
    EXPECT_EQ(m_recording->LoopAt(1).sound, "Furnace");
    EXPECT_EQ(m_recording->LoopAt(1).volume, 0.4f);
    EXPECT_EQ(m_recording->LoopAt(2).volume, 1.0f) << "volumes are clamped to 1";
    Audio().StopLoop(1);
    // Two frames show that the frame update neither revives the stopped slot nor disturbs slot 2.
    Run(2);
    EXPECT_EQ(m_recording->LoopAt(1).sound, "");
    EXPECT_EQ(m_recording->LoopAt(2).sound, "Hammer");
    // Slots run from 0 to LOOP_SLOTS - 1, so these two calls sit one step outside either end and
    // need only return.
    Audio().SetLoop(engine::AudioBackend::LOOP_SLOTS, furnace, 1.0f);
    Audio().SetLoop(-1, furnace, 1.0f);
}
