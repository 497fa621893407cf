// Every key the game saves, set in turn to each bad value a damaged or hand-edited save can
// hold: the game starts on it, plays a game minute, warns about the key, and plays on with
// sane values. The key table is checked against the keys a real run writes, so a new key
// joins the table the day it is added.

#include "RawSave.h"
#include "app/GameSession.h"
#include "core/GameTypes.h"
#include "core/SaveKeys.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "factory/CurrencyMgr.h"
#include "ui/OrderWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int GAME_MINUTE = 3600;

/// Every key a game writes: these, and one level key per floor type.
const std::vector<std::string>& SavedKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = {"Coin",       "CurrentFactoryID", "IsOnTeach", "Mine",
                                        "MinerLevel", "Minecar",          "MeltingLevel", "MeltingNum",
                                        "Level",      "EXP",              "GetMost",   "OrderId_0",
                                        "OrderId_4",  "OrderId_0GetNum",  "Floor(Clone)_Sword_GetNum", "LastRunTime"};
        for (size_t type = 0; type + 1 < FLOOR_TYPE_NAMES.size(); ++type) {
            all.push_back(SaveKeys::Floor(FLOOR_TYPE_NAMES[type]));
        }
        return all;
    }();
    return keys;
}

struct BadValue {
    const char* name;
    const char* value;
    bool otherKind;  // stored under a kind the game does not read the key with
};

const BadValue BAD_VALUES[] = {
    {"Empty", "", false},
    {"Letters", "abc", false},
    {"MinusOne", "-1", false},
    {"BeyondDouble", "1e309", false},
    {"NotANumber", "NaN", false},
    {"TwentyDigits", "99999999999999999999", false},
    {"IntMax", "2147483647", false},
    {"IntMin", "-2147483648", false},
    {"OtherKindLetters", "abc", true},
    {"OtherKindNumber", "7", true},
};

std::string KindText(engine::PreferenceKind kind) { return std::string(engine::KindName(kind)); }

std::string OtherKind(engine::PreferenceKind kind)
{
    return kind == engine::PreferenceKind::String ? "int" : "string";
}

/// A save with the sword floor built, so the chain runs while the bad value is in play.
std::vector<fuzz::RawRow> BaseRows() { return {{"Floor_Sword", "int", "1"}, {"Coin", "string", "100"}}; }

/// Plays `frames` frames on the save at `path`; false when the store refused the file.
bool Play(const std::filesystem::path& path, int frames)
{
    engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(path);
    if (opened.store == nullptr) {
        ADD_FAILURE() << opened.error;
        return false;
    }
    GameSession::Settings settings;
    settings.assets = FORGEYARD_ASSET_DIR;
    settings.store = std::move(opened.store);
    settings.seed = 1;
    GameSession session(std::move(settings));
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == frames / 2) {
            // The player looks at the order board, which reads what it keeps.
            WindowMgr::Instance().OpenWindow<OrderWindow>();
        }
        session.Tick(FRAME);
    }
    double coin = CurrencyMgr::Instance().Coin();
    EXPECT_TRUE(std::isfinite(coin) && coin >= 0.0) << coin;
    return true;
}

struct Case {
    const char* key;
    BadValue bad;
};

/// Values that are sound for their key, only large: a coin total, and counts the game
/// keeps from overflowing. They need no warning, only play that goes on.
bool InRange(const Case& c)
{
    const std::string key = c.key, value = c.bad.value;
    if (c.bad.otherKind) {
        return false;
    }
    if (key == "Coin") {
        return value == "2147483647" || value == "99999999999999999999";
    }
    if (key.starts_with("OrderId_") && !key.ends_with("GetNum")) {
        return value.empty();  // a free slot
    }
    const bool count = key == "MeltingNum" || key.ends_with("GetNum");
    return count && value == "2147483647";
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.key << " = \"" << c.bad.value << "\""; }

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const std::string& key : SavedKeys()) {
        for (const BadValue& bad : BAD_VALUES) {
            cases.push_back({key.c_str(), bad});
        }
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = std::string(info.param.key) + "_" + info.param.bad.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

class BadSaveTest : public testing::TestWithParam<Case> {};

TEST_P(BadSaveTest, GameWarnsAndPlaysOn)
{
    const Case& c = GetParam();
    engine::PreferenceKind kind = SaveKeys::KindOf(c.key).value();
    fuzz::RawSave save("badsave");
    std::vector<fuzz::RawRow> rows = BaseRows();
    rows.push_back({c.key, c.bad.otherKind ? OtherKind(kind) : KindText(kind), c.bad.value});
    ASSERT_TRUE(save.Write(rows));

    engine::LogCapture log;
    ASSERT_TRUE(Play(save.Path(), GAME_MINUTE));
    bool warned = false;
    for (const std::string& text : log.Texts(engine::LogLevel::Warning)) {
        warned = warned || text.find(c.key) != std::string::npos;
    }
    if (!InRange(c)) {
        EXPECT_TRUE(warned) << "no warning names " << c.key;
    }
    engine::SqlitePreferenceStore::OpenResult after = engine::SqlitePreferenceStore::Open(save.Path());
    ASSERT_NE(after.store, nullptr) << after.error;
    for (const engine::PreferenceEntry& entry : after.store->List()) {
        if (entry.key == c.key) {
            continue;  // the bad row itself stays until the game next changes the value
        }
        std::optional<engine::PreferenceKind> expected = SaveKeys::KindOf(entry.key);
        ASSERT_TRUE(expected.has_value()) << "unknown key written: " << entry.key;
        EXPECT_EQ(engine::KindOf(entry.value), *expected) << entry.key;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, BadSaveTest, testing::ValuesIn(AllCases()), CaseName);

// The table above names every key a game writes when it plays with floors and orders.
TEST(BadSaveKeys, TableCoversEveryKeyTheGameWrites)
{
    fuzz::RawSave save("badsave-keys");
    ASSERT_TRUE(save.Write({{"Floor_Sword", "int", "5"}, {"Floor_Axe", "int", "1"}}));
    ASSERT_TRUE(Play(save.Path(), 2 * GAME_MINUTE));
    const std::set<std::string> known(SavedKeys().begin(), SavedKeys().end());
    engine::SqlitePreferenceStore::OpenResult after = engine::SqlitePreferenceStore::Open(save.Path());
    ASSERT_NE(after.store, nullptr);
    for (const engine::PreferenceEntry& entry : after.store->List()) {
        std::string key = entry.key;
        if (key.ends_with("_GetNum")) {
            key = "Floor(Clone)_Sword_GetNum";  // one floor counter stands for them all
        } else if (key.starts_with("OrderId_")) {
            key = key.ends_with("GetNum") ? "OrderId_0GetNum" : "OrderId_0";  // and one slot for the five
        }
        EXPECT_TRUE(known.contains(key)) << entry.key << " is saved but not in the bad-value table";
    }
}

} // namespace
