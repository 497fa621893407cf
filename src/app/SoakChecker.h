#pragma once
// A watch over a long autoplay run (`simulate --soak`). Once a game second it looks at the
// game and checks that
//  - the tray's grid model matches its weapon list: every listed weapon covers all cells of
//    its footprint, as one block, no two listed weapons share a scene object, and a weapon
//    taken off the list (on its way to an order) leaves the grid within STRANDED_SECONDS;
//  - the coins are finite and not negative;
//  - every stored key reads back as the kind the game reads it with (no bad row, a number
//    text under the coin key);
//  - once a floor stands, some weapon is sold or delivered in every game minute;
//  - routines, tweens, scene objects and idle pooled objects stay within their limits.
// The first breach of each rule logs one error line naming the rule and the game time;
// later looks that find the rule broken are only counted. Every game hour it logs the process's
// resident memory (VmRSS) and keeps it for the report at the end.

#include "engine/PreferenceStore.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SimulationTimeline;
class TrayGrid;
class WeaponInfo;

class SoakChecker {
public:
    /// Game seconds a weapon may stay in the grid after leaving the list (its flight to an
    /// order waits half a second before it frees its cells).
    static constexpr double STRANDED_SECONDS = 2.0;
    /// Game seconds without a sale or delivery that count as a stalled game.
    static constexpr double QUIET_SECONDS = 60.0;

    enum class Rule { TrayGrid, Coins, StoredKinds, Sales, Routines, Tweens, SceneObjects, IdlePooled };
    static constexpr size_t RULE_COUNT = 8;

    struct Counts {
        size_t routines = 0;
        size_t tweens = 0;
        size_t sceneObjects = 0;
        size_t idlePooled = 0;
    };

    /// What the checker looks at in one game second.
    struct Sample {
        double coins = 0.0;
        /// The tray model's grid, listed weapons and weapons on their way out; null while
        /// the main screen is not open.
        const TrayGrid* grid = nullptr;
        const std::vector<WeaponInfo>* weapons = nullptr;
        const std::vector<WeaponInfo>* leaving = nullptr;
        /// The scene object showing a weapon, by id; empty: not checked.
        std::function<const void*(int id)> objectOf;
        /// The save; null: nothing to read.
        const engine::PreferenceStore* store = nullptr;
        bool floorBuilt = false;
        /// Running count of weapons sold or delivered.
        long long soldOrDelivered = 0;
        Counts counts;
    };

    /// The first breach of a rule.
    struct Breach {
        Rule rule;
        double gameTime;
        std::string text;
    };

    struct MemoryMark {
        int hour;
        /// Resident memory in kB; nothing where the system does not tell it.
        std::optional<long long> kilobytes;
    };

    using Look = std::function<Sample()>;

    /// Counts the game stays within in a day of autoplay, with room to spare (see README).
    static constexpr Counts DEFAULT_LIMITS{.routines = 100, .tweens = 50, .sceneObjects = 4000, .idlePooled = 1000};

    /// `look` is called once a game second.
    SoakChecker(Counts limits, Look look);

    /// The live game: the main screen's tray, the coins, the save, the engine's counts and
    /// the timeline's sales and deliveries (`timeline` must outlive the returned look).
    static Look LookAtGame(const SimulationTimeline& timeline);

    /// After each frame: checks every game second that has passed and marks every hour.
    void AfterFrame(double gameTime);
    /// Checks one sample taken at `gameTime`.
    void Check(const Sample& sample, double gameTime);

    bool Clean() const { return m_firstBreaches.empty(); }
    const std::vector<Breach>& FirstBreaches() const { return m_firstBreaches; }
    /// The looks that found the rule broken.
    long long BreachCount(Rule rule) const { return m_breachCounts[static_cast<size_t>(rule)]; }
    const std::vector<MemoryMark>& Memory() const { return m_memory; }
    const Counts& Highest() const { return m_highest; }
    long long Checks() const { return m_checks; }
    /// One line: the checks made, the faults found by rule, the highest counts and the memory marks.
    std::string Report() const;

    static const char* RuleName(Rule rule);
    /// VmRSS of this process from /proc/self/status.
    static std::optional<long long> ResidentKilobytes();

private:
    void CheckTray(const Sample& sample, double gameTime);
    void CheckStranded(const Sample& sample, double gameTime);
    void CheckCoins(const Sample& sample, double gameTime);
    void CheckStore(const Sample& sample, double gameTime);
    void CheckSales(const Sample& sample, double gameTime);
    void CheckCounts(const Counts& counts, double gameTime);
    void CheckCount(Rule rule, size_t count, size_t limit, size_t& highest, double gameTime);
    void Breached(Rule rule, double gameTime, const std::string& text);

    Counts m_limits;
    Look m_look;
    long long m_nextSecond = 1;
    int m_nextHour = 1;
    long long m_checks = 0;
    std::vector<Breach> m_firstBreaches;
    /// Looks in which each rule was broken, and whether it was in the current look.
    std::array<long long, RULE_COUNT> m_breachCounts{};
    std::array<bool, RULE_COUNT> m_brokenThisLook{};
    std::vector<MemoryMark> m_memory;
    Counts m_highest;
    /// Since when each weapon off the list has been seen in the grid, by id.
    std::map<int, double> m_offList;
    std::optional<double> m_lastSale;
    long long m_mostSoldOrDelivered = 0;
};
