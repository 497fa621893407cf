/*
 * Runs the game on an asset folder without sounds and checks what the audio asks of a recording
 * backend. The fixture announces that sounds are on their way, so their absence is no fault until
 * WebSounds::Arrived() is called. From then on the sounds load and the music starts, or a file
 * still absent is logged.
 */
#include "app/WebSounds.h"

#include "app/GameSession.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RecordingAudioBackend.h"
#include "game/SoundMgr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

/// The shipped assets without their sounds (links to every other entry), as a browser's
/// game starts; Arrive() links the sounds in, as the page writes them after the first frame.
class SoundlessAssets {
public:
    // The test's name and the process id keep tests that run side by side apart; a leftover folder
    // of the same name is cleared first.
    SoundlessAssets()
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_root = std::filesystem::temp_directory_path() /
                 ("forgeyard-web-sounds-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        for (const auto& entry : std::filesystem::directory_iterator(FORGEYARD_TEST_ASSET_DIR)) {
            if (entry.path().filename() != "audio") {
                std::filesystem::create_directory_symlink(entry.path(), m_root / entry.path().filename());
            }
        }
    }
    // Removes the links themselves and does not follow them, so the shipped assets stay.
    ~SoundlessAssets() { std::filesystem::remove_all(m_root); }
    // A copy's destructor would delete the folder while the first object still uses it.
    SoundlessAssets(const SoundlessAssets&) = delete;
    SoundlessAssets& operator=(const SoundlessAssets&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // May be called once per object: creating a link that already exists throws.
    void Arrive() const
    {
        std::filesystem::create_directory_symlink(std::filesystem::path(FORGEYARD_TEST_ASSET_DIR) / "audio",
                                                  m_root / "audio");
    }

private:
    std::filesystem::path m_root;
};

class WebSoundsTest : public ::testing::Test {
protected:
    WebSoundsTest()
    {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        // Stored before the session is made, so the game finds the value from its start.
        store->Set("IsOnTeach", 0);
        m_session = std::make_unique<GameSession>(GameSession::Settings{m_assets.Root(), std::move(store), 1u, false});
        engine::Engine& eng = engine::Engine::Instance();
        auto backend = std::make_unique<engine::RecordingAudioBackend>(eng.GetTime());
        // Kept because the audio takes over the backend; the pointer serves for reading what was
        // recorded.
        m_heard = backend.get();
        eng.GetAudio().SetBackend(std::move(backend));
        // What the web front end says when it opens the sound, before the game starts.
        eng.GetAudio().SetSoundsArriving(true);
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            m_session->Tick(1.0f / 60.0f);
        }
    }

    engine::LogCapture m_log;
    // Declared before the session, so the folder is there before the game starts and is removed
    // after it has ended.
    SoundlessAssets m_assets;
    std::unique_ptr<GameSession> m_session;
    engine::RecordingAudioBackend* m_heard = nullptr;
};

} // namespace

TEST_F(WebSoundsTest, TheGameStartsSilentlyAndLoadsTheSoundsWhenTheyArrive)
{
    // Half a game second, in which nothing may load and no missing file may be reported.
    Run(30);
    EXPECT_TRUE(m_heard->Loaded().empty());
    EXPECT_EQ(m_heard->LoopAt(SoundMgr::MUSIC_SLOT).sound, "") << "no music before its file is there";
    EXPECT_FALSE(m_log.Contains("no sound file")) << "sounds on their way are no fault";

    m_assets.Arrive();
    WebSounds::Arrived();
    // One frame is enough for the music to start once the files are there.
    Run(1);
    EXPECT_EQ(m_heard->LoopAt(SoundMgr::MUSIC_SLOT).sound, "Music");
    EXPECT_GT(m_heard->LoopAt(SoundMgr::MUSIC_SLOT).volume, 0.0f);
    EXPECT_EQ(m_heard->Loaded().size(), 12u) << "every sound of the table, the music and the two ambiences";
    SoundMgr::Instance().Play(GameSound::Tap);
    EXPECT_EQ(m_heard->PlayedNames().back(), "Tap");
    EXPECT_FALSE(m_log.Contains("no sound file"));
}

TEST_F(WebSoundsTest, ASoundStillMissingOnceTheyArrivedIsAFault)
{
    Run(2);
    // Called without Arrive(), so the audio folder is still absent. The fault must be logged by
    // this call itself, as no frame runs before the check.
    WebSounds::Arrived();
    EXPECT_TRUE(m_log.Contains("Audio: no sound file for \"Tap\""));
}
