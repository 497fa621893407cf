#pragma once
// A player that plays by itself, through the same pointer input a person's taps and drags
// feed, on the buttons and weapons the screen shows.
//
// It reads the screen as a player does: which windows and buttons are shown, their texts,
// the pictures of orders and weapons, and where things are. Around every step of the game
// (each of a long frame's equal steps, so that it plays at the game's pace rather than the
// frame's) the session calls BeforeStep() (sets up the pointer of the coming step) and
// AfterStep() (watches which tray weapons have come to rest). Between actions it waits a
// short look time, so windows finish opening and weapons finish falling before it acts.
//
// What it does, most urgent first: follows a shown tutorial finger; collects a reward (an
// order's or the time away's);
// on the order board accepts the first card its built floors can serve (else closes it);
// in the upgrade window buys the cheapest affordable purchase, a floor to build first
// (else closes it); on the main screen merges two equal resting weapons (the pair an open
// order needs first), fills a free slot, and opens the upgrade window when the coins reach
// the cheapest price it last saw.

#include "engine/VectorMath.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class Autoplayer {
public:
    /// One purchase line of the upgrade window as shown.
    struct PurchaseLine {
        std::string name;
        /// Its button says "BUILD" (a floor not yet built) rather than "UPGRADE".
        bool build = false;
        /// A lock covers it (a floor that cannot be built yet).
        bool locked = false;
        /// The price shown; nothing for "Max".
        std::optional<double> price;
    };
    /// One order card of the order board as shown.
    struct OrderCard {
        /// The weapon type the card asks for ("Sword"), read from its title.
        std::string type;
        bool acceptable = false;
    };
    /// A resting tray weapon as shown: its type and level (0 to 4).
    struct TrayWeapon {
        std::string type;
        int level = 0;
    };
    /// An open order: the type and the tray level that fills it.
    struct OpenOrder {
        std::string type;
        int level = 0;
    };

    /// The line to buy: an unlocked floor to build that the coins pay for, else the cheapest
    /// affordable line (the first of equal prices); nothing when none is affordable.
    static std::optional<size_t> ChoosePurchase(const std::vector<PurchaseLine>& lines, double coins);
    /// The cheapest price shown on any unlocked line, or nothing.
    static std::optional<double> CheapestPrice(const std::vector<PurchaseLine>& lines);
    /// The first acceptable card whose type a built floor forges.
    static std::optional<size_t> ChooseCard(const std::vector<OrderCard>& cards, const std::set<std::string>& built);
    /// Two weapons of one type and level below 4 to merge (the first is dragged onto the
    /// second): of the first open order whose type has such a pair below its level, the
    /// highest pair; else the first pair of the lowest level. Nothing without a pair.
    static std::optional<std::pair<size_t, size_t>> ChooseMerge(const std::vector<TrayWeapon>& tray,
                                                                const std::vector<OpenOrder>& orders);
    /// A shown number: digits with an optional thousands unit ("12", "3K", "1.5M").
    static std::optional<double> ReadNumber(const std::string& text);

    void BeforeStep();
    void AfterStep(float gameDelta);
    long long Actions() const { return m_actions; }

private:
    struct PointerStep {
        enum class Kind { Down, Move, Up } kind;
        engine::Vec2 point;
    };
    struct Seen {
        engine::Vec2 centre;
        int stillSteps = 0;
    };

    void Decide();
    bool FollowFinger();
    bool OnOrderBoard();
    bool InUpgradeWindow();
    bool OnMainScreen();
    bool TryMerge();
    /// Weapons of the last merge drag that both still rest where they were did not merge:
    /// they are left alone for a while, or until one of them moves (a drag can also fail
    /// because a window opened over the tray meanwhile).
    void NoteRefusedMerge();
    bool TryFillSlot();
    bool TryOpenUpgrade();
    std::vector<PurchaseLine> ReadLines(engine::GameObject* content, std::vector<engine::GameObject*>& buttons);
    bool BuyOrScroll(engine::GameObject* viewport, engine::GameObject* button);
    void Click(engine::GameObject* target);
    void Drag(const engine::Vec2& from, const engine::Vec2& to);
    double Coins() const;

    std::deque<PointerStep> m_steps;
    double m_lookLeft = 0.0;
    std::map<engine::GameObject*, Seen> m_seen;
    std::set<std::string> m_built;
    std::optional<std::pair<engine::GameObject*, engine::GameObject*>> m_merging;
    /// Refused weapons and the game time until which they are left alone.
    std::map<engine::GameObject*, double> m_refused;
    double m_clock = 0.0;
    /// The cheapest price of the last visit to the upgrade window; nothing before one.
    std::optional<double> m_cheapest;
    bool m_visited = false;
    /// Lines read on each tab during the current visit to the upgrade window.
    std::optional<std::vector<PurchaseLine>> m_buildingLines;
    std::optional<std::vector<PurchaseLine>> m_efficiencyLines;
    long long m_actions = 0;
};
