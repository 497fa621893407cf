#pragma once
// The lines a screen reader hears about the game's news: an order paid (with its coins and
// experience), a level reached, a floor built. The browser page puts each line into a polite
// live region; the lines come from the models' signals and, for floors, the bus.
//
// Life cycle: made once the game's session exists (it reads which floors stand then) and
// kept for the run; it hears nothing once destroyed.

#include "core/GameTypes.h"
#include "core/Signal.h"

#include <functional>
#include <set>
#include <string>

class Payload;
struct OrderReward;

class WebAnnouncer {
public:
    using Say = std::function<void(const std::string& line)>;

    explicit WebAnnouncer(Say say);
    ~WebAnnouncer();
    WebAnnouncer(const WebAnnouncer&) = delete;
    WebAnnouncer& operator=(const WebAnnouncer&) = delete;

private:
    void OnOrderCompleted(const OrderReward& reward);
    void OnLevelUp(int level);
    void OnFloorUnlock(const Payload& objs);
    static std::set<FloorType> SavedBuiltFloors();

    Say m_say;
    std::set<FloorType> m_floors;
    Signal<const OrderReward&>::ConnectionId m_completed = 0;
    Signal<int>::ConnectionId m_levelUp = 0;
};
