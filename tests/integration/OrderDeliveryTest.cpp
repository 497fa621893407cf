/*
 * Plays the program from start to end through its command line and judges it by its output.
 * Separate runs first store a floor and an order in a save file, then one headless run plays a
 * script that lists the preferences once a second. The listings are split into one map per second,
 * which lets the test follow the order from its first sword to its payment and on to ordinary
 * sales. The events file is checked last.
 */
#include "ProgramTestFolder.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Prefs = std::map<std::string, std::string>;

/// A whole program run: a save holding a sword floor and an accepted sword order, played
/// headless by a script that prints every key once a second.
class OrderDelivery : public ::testing::TestWithParam<const char*> {
protected:
    static int Run(std::vector<std::string> arguments, std::string* output = nullptr)
    {
        // The program's own name takes the first place, as in argv.
        arguments.insert(arguments.begin(), "forgeyard");
        const ProgramRun run = ProgramRun::Of(std::move(arguments));
        if (output != nullptr) {
            *output = run.out;
        }
        return run.code;
    }
    /// One map per "prefs" listing; the keys come in order, so a listing ends where they start over.
    static std::vector<Prefs> Listings(const std::string& output)
    {
        // Starts with one empty map to fill, so output without any listing still gives one entry,
        // not none.
        std::vector<Prefs> listings(1);
        std::istringstream lines(output);
        std::string line;
        std::string lastKey;
        while (std::getline(lines, line)) {
            const size_t tab = line.find('\t');
            const size_t kindTab = line.find('\t', tab + 1);
            // When tab is npos, tab + 1 wraps to 0 and the second search starts at the line's
            // beginning; testing both results skips such lines, which are not preferences.
            if (tab == std::string::npos || kindTab == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, tab);
            // Keys rise within a listing, so Coin after OrderId_0 opens a new map. An equal key
            // does too, which splits listings of a single key.
            if (!lastKey.empty() && key <= lastKey) {
                listings.emplace_back();
            }
            listings.back()[key] = line.substr(kindTab + 1);
            lastKey = key;
        }
        return listings;
    }
    static int IntOf(const Prefs& prefs, const std::string& key)
    {
        auto it = prefs.find(key);
        // Absent and empty both read as 0, as before the first coin is stored; std::stoi would
        // throw on empty text.
        return it != prefs.end() && !it->second.empty() ? std::stoi(it->second) : 0;
    }

    ProgramTestFolder m_folder;
};

TEST_P(OrderDelivery, TheSwordFloorFillsAStoredOrderThenGoesBackToSelling)
{
    const std::string save = m_folder.File("order.db");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"Floor_Sword", "5"}, {"OrderId_0", "101,3,16,114"}, {"IsOnTeach", "0"}}) {
        ASSERT_EQ(Run({"prefs", "set", key, value, "--save", save}), 0) << key;
    }
    std::string script;
    for (int second = 0; second < 90; ++second) {
        // One listing a second for 90 seconds; the run below lasts 91, so the last listing falls
        // before its end.
        script += "wait 1\nprefs\n";
    }
    std::string output;
    ASSERT_EQ(Run({"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--save", save, "--dt", GetParam(), "--script",
                   m_folder.Write("run.txt", script), "--seconds", "91", "--events", m_folder.File("events.jsonl")},
                  &output),
              0);

    const std::vector<Prefs> listings = Listings(output);
    ASSERT_EQ(listings.size(), 90u);
    constexpr int ORDER_COINS = 114;
    constexpr int SWORD_PRICE = 11;  // a level-5 floor's sale, and a level-1 tray sword's
    // The size stands for an order that never completed and makes the ASSERT_LT below fail.
    size_t done = listings.size();
    bool midOrder = false;
    for (size_t k = 0; k < listings.size(); ++k) {
        const Prefs& at = listings[k];
        if (at.at("OrderId_0").empty()) {
            done = k;
            break;
        }
        EXPECT_EQ(IntOf(at, "Coin"), 0) << "every sword goes up while the order wants swords, second " << k + 1;
        // The order asks for 3 swords, so a count of 1 or 2 seen in some listing shows it partly
        // filled.
        midOrder |= IntOf(at, "OrderId_0GetNum") > 0 && IntOf(at, "OrderId_0GetNum") < 3;
    }
    // The listing after completion is read below, so it has to exist as well.
    ASSERT_LT(done + 1, listings.size()) << "the order completes";
    EXPECT_TRUE(midOrder) << "the counter rises one sword at a time";
    const Prefs& last = listings.back();
    EXPECT_EQ(last.at("OrderId_0"), "");
    EXPECT_EQ(IntOf(last, "OrderId_0GetNum"), 0);
    EXPECT_EQ(last.at("EXP"), "16");
    EXPECT_EQ(IntOf(last, "Level"), 1);
    // The coins follow half a second after the order is emptied.
    const int paidAtCompletion = IntOf(listings[done + 1], "Coin");
    EXPECT_GE(paidAtCompletion, ORDER_COINS);
    // With 334 coins, for example, 334 - 114 = 220, which is 20 sales of 11 and leaves no
    // remainder.
    EXPECT_EQ((IntOf(last, "Coin") - ORDER_COINS) % SWORD_PRICE, 0) << "the order's coins and whole sales";
    EXPECT_GE(IntOf(last, "Coin"), paidAtCompletion + 10 * SWORD_PRICE) << "the floor sells again";

    const std::string events = ProgramTestFolder::Read(m_folder.File("events.jsonl"));
    EXPECT_NE(events.find(R"("event":"OrderFinish","key":"Sword")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("value":"Coin_114_Exp_16")"), std::string::npos) << events;
    // Each event ends its line, so one newline means the order was reported once.
    EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 1) << "one event: " << events;
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, OrderDelivery, ::testing::Values("0.0166666667", "0.0333333333"));

} // namespace
