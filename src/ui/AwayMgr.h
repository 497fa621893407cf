#pragma once
// Pays for the time away: turns each absence AwayTime finds into coins at the factory's
// steady income and offers them in the "welcome back" window.
//
// Init (start-up, once the main screen is open) looks at the time since the last run;
// OnUpdate (every frame, from Launch) at resumed frames, and opens the window when coins
// wait and the main screen is the only open window, the tutorial over. Nothing is paid
// for an absence that ends during the tutorial or before a floor is built. Collect adds
// the coins (twice them after a watched rewarded ad) and reports "AwayCollect". OnExit
// stores the last-run time and adds coins still waiting, so none are lost.

#include "core/Singleton.h"
#include "model/AwayTime.h"

#include <cstdint>

class AwayMgr : public Singleton<AwayMgr> {
public:
    static constexpr const char* COLLECT_EVENT = "AwayCollect";

    /// Coins waiting to be collected and the seconds away they pay for.
    struct Reward {
        std::int64_t seconds = 0;
        double coins = 0.0;
    };

    void Init();
    void OnUpdate(float gameDelta);
    void OnExit();

    const Reward& Waiting() const { return m_waiting; }
    /// Adds the waiting coins (doubled or not), reports them and closes the window.
    void Collect(bool doubled);

private:
    friend class Singleton<AwayMgr>;
    AwayMgr() = default;

    void Found(std::int64_t seconds);
    void OpenWhenFree();

    AwayTime m_time;
    Reward m_waiting;
    bool m_started = false;
};
