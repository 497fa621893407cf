/*
 * Checks how SDKBundle reads its settings asset and hands custom events to a sink. The settings
 * come from SDKBundle/Settings.json under the asset root, so a test that needs other settings
 * points the root at its temporary folder before the first read. The event tests install an
 * EventSink on events.jsonl in that folder, track through SDKBundle and read the file back as one
 * JSON value per line. SDKBundle is reached through static calls, so the tests lean on GameTest
 * resetting the game around each of them.
 */
#include "services/SDKBundle.h"

#include "integration/ProgramTestFolder.h"
#include "services/EventSink.h"
#include "services/SDKSettings.h"
#include "support/GameTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

class SDKBundleTest : public GameTest {
protected:
    /// Lines of the events file, each parsed.
    std::vector<nlohmann::json> EventLines() const
    {
        // A malformed line makes parse throw, which fails the calling test. The line end after the
        // last event adds no empty entry, because getline stops there.
        std::vector<nlohmann::json> lines;
        std::istringstream text(ProgramTestFolder::Read(m_folder.File("events.jsonl")));
        for (std::string line; std::getline(text, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    void UseEventsFile() { SDKBundle::SetEventSink(std::make_unique<EventSink>(m_folder.File("events.jsonl"))); }

    ProgramTestFolder m_folder;
};

TEST_F(SDKBundleTest, ShippedSettingsAreAllEmptyOrFalse)
{
    const SDKSettings* settings = SDKBundle::GetSDKSettings();
    ASSERT_NE(settings, nullptr);
    // Compares addresses, not contents: a second load into a new object would fail here.
    EXPECT_EQ(SDKBundle::GetSDKSettings(), settings) << "loaded once, then kept";
    for (const std::string* value :
         {&settings->gameAnalyticsAndroidGameKey, &settings->gameAnalyticsAndroidSecretKey,
          &settings->gameAnalyticsIosGameKey, &settings->gameAnalyticsIosSecretKey, &settings->facebookAppId,
          &settings->adjustIOSToken, &settings->adjustAndroidToken, &settings->EditorIdfa,
          &settings->bannerAdUnitId, &settings->interstitialAdUnitId, &settings->rewardedAdUnitId}) {
        EXPECT_EQ(*value, "");
    }
    EXPECT_FALSE(settings->enableGameAnalytics);
    EXPECT_FALSE(settings->enableAdjust);
    EXPECT_FALSE(settings->adsTestBackend);
    EXPECT_EQ(std::string(SDKBundle::Version), "1.0.2");
}

TEST_F(SDKBundleTest, AMissingSettingsAssetReadsAsNothingAndIsLookedUpAgainOnTheNextRead)
{
    // Has to come before the first read, since settings once loaded are kept.
    Eng().GetAssets().SetRoot(m_folder.File(""));
    EXPECT_EQ(SDKBundle::GetSDKSettings(), nullptr);
    EXPECT_FALSE(SDKBundle::IsEnableGameAnalytics());
    EXPECT_FALSE(SDKBundle::IsEnableAdjust());
    EXPECT_EQ(SDKBundle::getToken(), "");

    std::filesystem::create_directories(m_folder.File("SDKBundle"));
    m_folder.Write("SDKBundle/Settings.json",
                   R"({"enableGameAnalytics": true, "enableAdjust": true, "adjustAndroidToken": " ab c d "})");
    // Nothing is reset in between, so this passes only if the earlier null result was not
    // remembered.
    ASSERT_NE(SDKBundle::GetSDKSettings(), nullptr);
    EXPECT_TRUE(SDKBundle::IsEnableGameAnalytics());
    EXPECT_TRUE(SDKBundle::IsEnableAdjust());
    EXPECT_EQ(SDKBundle::getToken(), "abcd") << "every space removed";
}

TEST_F(SDKBundleTest, SettingsThatAreNotAJsonObjectCountAsMissing)
{
    std::filesystem::create_directories(m_folder.File("SDKBundle"));
    Eng().GetAssets().SetRoot(m_folder.File(""));
    // A truncated object, valid JSON of the wrong kind, and an empty file. Each pass rewrites the
    // same path, and the lookup is repeated because a failed one is not kept.
    for (const char* bytes : {"{\"enableAdjust\": tru", "[true]", ""}) {
        SCOPED_TRACE(bytes);
        m_folder.Write("SDKBundle/Settings.json", bytes);
        EXPECT_EQ(SDKBundle::GetSDKSettings(), nullptr);
        EXPECT_FALSE(SDKBundle::IsEnableAdjust());
    }
}

TEST_F(SDKBundleTest, UpdateAdjustTokenKeepsTheAndroidTokenAsItStands)
{
    EXPECT_EQ(SDKBundle::token(), "");
    SDKSettings settings;
    settings.adjustAndroidToken = "an droid";
    settings.adjustIOSToken = "ios";
    // Unlike getToken, which strips spaces, the inner space survives here, and token() then
    // returns the same text.
    EXPECT_EQ(SDKBundle::UpdateAdjustToken(settings), "an droid");
    EXPECT_EQ(SDKBundle::token(), "an droid");
}

TEST_F(SDKBundleTest, TheEventsFileReceivesExactlyWhatWasSentAtOnce)
{
    struct Sent {
        const char* eventName;
        const char* key;
        EventValue value;
        nlohmann::json expected;
    };
    // Covers an integer, a string and a fraction as values. The quotes and the line break in the
    // last entry must be escaped: a raw line break would split the event over two lines and
    // parsing would fail.
    const std::vector<Sent> sent = {
        {"LevelUp", "Miners", 3, 3},
        {"Build", "Axe", 1, 1},
        {"OrderFinish", "Sword", std::string("Coin_120_Exp_15"), "Coin_120_Exp_15"},
        {"Custom \"quoted\"", "k\ney", 2.5, 2.5},
    };
    UseEventsFile();
    std::vector<double> times;
    for (const Sent& event : sent) {
        // Moves game time on so the stamps differ: the fourth event comes 21 frames after the
        // first.
        Run(7);
        EventProperties properties;
        properties.Insert(event.key, event.value);
        SDKBundle::TrackCustomEvent(event.eventName, &properties);
        times.push_back(Eng().GetTime().GameTime());
        std::vector<nlohmann::json> lines = EventLines();
        ASSERT_EQ(lines.size(), times.size()) << "written and flushed at once";
        const nlohmann::json& line = lines.back();
        EXPECT_EQ(line.size(), 4u);
        // An exact comparison, so the time must be written with enough digits to read back as the
        // same double.
        EXPECT_EQ(line.at("time").get<double>(), times.back());
        EXPECT_EQ(line.at("event"), event.eventName);
        EXPECT_EQ(line.at("key"), event.key);
        EXPECT_EQ(line.at("value"), event.expected);
    }
    EXPECT_GT(times.back(), times.front());
}

// Three ways for an event to vanish: no sink yet, a sink but null or empty properties, and a sink
// taken away again. None may crash or leave text in the file.
TEST_F(SDKBundleTest, EventsWithoutPropertiesOrWithoutASinkGoNowhere)
{
    EventProperties one;
    one.Insert("Sword", 1);
    SDKBundle::TrackCustomEvent("LevelUp", &one);
    UseEventsFile();
    SDKBundle::TrackCustomEvent("LevelUp", nullptr);
    EventProperties empty;
    SDKBundle::TrackCustomEvent("LevelUp", &empty);
    EXPECT_EQ(ProgramTestFolder::Read(m_folder.File("events.jsonl")), "");
    SDKBundle::SetEventSink(nullptr);
    SDKBundle::TrackCustomEvent("LevelUp", &one);
    EXPECT_EQ(ProgramTestFolder::Read(m_folder.File("events.jsonl")), "");
}

TEST_F(SDKBundleTest, AnEventsFileIsAppendedToAndOneThatCannotBeOpenedSaysWhy)
{
    // The seeded line ends in a line break so that the new event starts on a line of its own.
    m_folder.Write("events.jsonl", "{\"earlier\":1}\n");
    UseEventsFile();
    EventProperties one;
    one.Insert("Ring", 4);
    SDKBundle::TrackCustomEvent("Build", &one);
    EXPECT_EQ(EventLines().size(), 2u);
    EXPECT_EQ(EventLines().front(), nlohmann::json({{"earlier", 1}}));

    // The parent folders do not exist. Construction still succeeds, and the failure is read from
    // Error(), which must name the path.
    EventSink unopenable(m_folder.File("no/such/folder/events.jsonl"));
    EXPECT_NE(unopenable.Error().find("no/such/folder/events.jsonl"), std::string::npos);
}

} // namespace
