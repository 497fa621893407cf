/*
 * Checks the autoplayer's decisions, which are static functions over plain lists, so no game,
 * scene or save is needed. Each test runs a table of cases under SCOPED_TRACE, which puts the
 * case's name or text into a failure message. Purchases, cards and merges come back as indexes
 * into the list passed in, and an empty optional means there is nothing to choose or read.
 */
#include "app/Autoplayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Line = Autoplayer::PurchaseLine;
using Weapon = Autoplayer::TrayWeapon;
using Order = Autoplayer::OpenOrder;
using Pair = std::pair<size_t, size_t>;

TEST(Autoplayer, BuysAFloorToBuildFirstElseTheCheapestAffordableLine)
{
    struct Case {
        const char* name;
        // A line holds its name, whether the floor is still to be built, whether it is locked, and
        // its price, which is empty at Max.
        std::vector<Line> lines;
        double coins;
        std::optional<size_t> expected;
    };
    // An affordable build wins over any upgrade: with 100 coins, the Axe build at 90 beats the
    // Sword upgrade at 10. At 900 the build is out of reach and the Sword is bought, so the player
    // does not hold back coins for it.
    const std::vector<Case> cases = {
        {"cheapest upgrade", {{"Sword", false, false, 40.0}, {"Mine", false, false, 25.0}, {"Miners", false, false, 30.0}},
         100.0, 1},
        {"equal prices: the first", {{"Sword", false, false, 30.0}, {"Mine", false, false, 30.0}}, 100.0, 0},
        {"price equal to the coins is affordable", {{"Mine", false, false, 50.0}}, 50.0, 0},
        {"nothing affordable", {{"Sword", false, false, 40.0}, {"Mine", false, false, 25.0}}, 24.0, std::nullopt},
        {"a free first floor", {{"Sword", true, false, 0.0}, {"Mine", false, false, 25.0}}, 0.0, 0},
        {"build before a cheaper upgrade", {{"Sword", false, false, 10.0}, {"Axe", true, false, 90.0}}, 100.0, 1},
        {"a build too dear leaves the cheapest upgrade", {{"Sword", false, false, 10.0}, {"Axe", true, false, 900.0}},
         100.0, 0},
        {"a locked floor is not bought", {{"Sword", false, false, 60.0}, {"Shield", true, true, 5.0}}, 100.0, 0},
        {"Max has no price", {{"Sword", false, false, std::nullopt}, {"Mine", false, false, 70.0}}, 100.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Autoplayer::ChoosePurchase(c.lines, c.coins), c.expected);
    }
    // No coins are passed, so this is the lowest price of the lines that could be bought at all.
    // The locked Axe at 5 and the Mine without a price are left out, which leaves 60.
    EXPECT_EQ(Autoplayer::CheapestPrice({{"Sword", false, false, 60.0}, {"Axe", true, true, 5.0}, {"Mine", false, false,
                                                                                                 std::nullopt}}),
              60.0);
    EXPECT_EQ(Autoplayer::CheapestPrice({{"Sword", false, false, std::nullopt}}), std::nullopt);
}

TEST(Autoplayer, AcceptsTheFirstCardItsBuiltFloorsServe)
{
    struct Case {
        const char* name;
        // A card holds the weapon type it asks for and whether it is shown.
        std::vector<Autoplayer::OrderCard> cards;
        std::set<std::string> built;
        std::optional<size_t> expected;
    };
    // The order of the cards decides, not that of the set: with Sword and Axe both built, cards
    // Axe, Sword give 0.
    const std::vector<Case> cases = {
        {"first servable", {{"Axe", true}, {"Sword", true}, {"Sword", true}}, {"Sword"}, 1},
        {"both built: the first card", {{"Axe", true}, {"Sword", true}}, {"Sword", "Axe"}, 0},
        {"a hidden card is skipped", {{"Sword", false}, {"Sword", true}}, {"Sword"}, 1},
        {"none servable", {{"Shield", true}, {"Ring", true}}, {"Sword", "Axe"}, std::nullopt},
        {"no floor built", {{"Sword", true}}, {}, std::nullopt},
        {"no cards", {}, {"Sword"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Autoplayer::ChooseCard(c.cards, c.built), c.expected);
    }
}

TEST(Autoplayer, MergesThePairAnOpenOrderNeedsFirst)
{
    struct Case {
        const char* name;
        std::vector<Weapon> tray;
        std::vector<Order> orders;
        // The later tray index comes first and the comparison is exact, so {0, 2} would fail where
        // {2, 0} is expected.
        std::optional<Pair> expected;
    };
    // Orders are tried in turn, and for each the highest pair below its level is taken. For an Axe
    // order of level 2, tray levels 0, 1, 0, 1 give the level-1 pair {3, 1}, while 0, 2, 2, 0 give
    // the level-0 pair {3, 0}, since merging two finished weapons would overshoot. If no pair
    // suits an order, the lowest pair is merged.
    const std::vector<Case> cases = {
        {"one pair, no order", {{"Sword", 0}, {"Axe", 0}, {"Sword", 0}}, {}, Pair{2, 0}},
        {"no pair", {{"Sword", 0}, {"Sword", 1}, {"Axe", 0}}, {}, std::nullopt},
        {"level-4 weapons do not merge", {{"Sword", 4}, {"Sword", 4}}, {}, std::nullopt},
        {"the order's type before a lower pair", {{"Sword", 0}, {"Sword", 0}, {"Axe", 1}, {"Axe", 1}},
         {{"Axe", 3}}, Pair{3, 2}},
        {"the highest pair below the order's level", {{"Axe", 0}, {"Axe", 1}, {"Axe", 0}, {"Axe", 1}},
         {{"Axe", 2}}, Pair{3, 1}},
        {"a pair at the order's level is not what it needs", {{"Axe", 0}, {"Axe", 2}, {"Axe", 2}, {"Axe", 0}},
         {{"Axe", 2}}, Pair{3, 0}},
        {"the first open order first", {{"Sword", 1}, {"Axe", 1}, {"Sword", 1}, {"Axe", 1}},
         {{"Axe", 3}, {"Sword", 3}}, Pair{3, 1}},
        {"no pair for the orders: the lowest pair", {{"Sword", 2}, {"Axe", 1}, {"Sword", 2}, {"Axe", 1}},
         {{"Ring", 3}}, Pair{3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Autoplayer::ChooseMerge(c.tray, c.orders), c.expected);
    }
}

TEST(Autoplayer, ReadsTheNumbersTheScreenShows)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // One K or M suffix multiplies by a thousand or a million, and the whole text must be used up:
    // "12X" is not 12 and "3KK" is not 3000. Unreadable text must not become 0, which
    // ChoosePurchase would treat as a price payable without coins.
    const std::vector<Case> cases = {
        {"0", 0.0}, {"1250", 1250.0}, {"12.5", 12.5}, {"3K", 3000.0}, {"1.5M", 1.5e6},
        {"Max", std::nullopt}, {"", std::nullopt}, {"12X", std::nullopt}, {"3KK", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Autoplayer::ReadNumber(c.text), c.expected);
    }
}

} // namespace
