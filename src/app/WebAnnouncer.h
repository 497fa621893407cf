#pragma once
// The lines a screen reader hears about the game's news: an order paid (with its coins and
// experience), a level reached, a floor built. The browser page puts each line into a polite
// live region; the lines come from the game's bus messages and, for the amounts, from the
// save (read in one place, below).

#include "core/GameTypes.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

class Payload;

class WebAnnouncer {
public:
    using Say = std::function<void(const std::string& line)>;

    explicit WebAnnouncer(Say say);
    ~WebAnnouncer();
    WebAnnouncer(const WebAnnouncer&) = delete;
    WebAnnouncer& operator=(const WebAnnouncer&) = delete;

    /// After each frame: a level reached since the last frame is announced.
    void AfterFrame();

private:
    void OnAddExp(const Payload& objs);
    void OnOrderFinished(const Payload& objs);
    void OnFloorUnlock(const Payload& objs);

    /// The saved player level (1 on a new save).
    static int SavedLevel();
    /// The coins of the order of `type` paying `experience` that an order slot holds.
    static std::optional<long long> SavedOrderCoins(FloorType type, int experience);
    static std::set<FloorType> SavedBuiltFloors();

    Say m_say;
    std::optional<int> m_level;
    std::optional<std::set<FloorType>> m_floors;
    /// The experience of the order being paid (its AddEXP comes right before the finish).
    std::optional<int> m_orderExperience;
};
