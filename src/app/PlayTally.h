#pragma once
// What a run has done so far: orders completed, weapons sold and weapons delivered.
//
// Delivered weapons come from the slots' stored delivered counts (when a slot's order
// completes, what it still lacked in the frame it was cleared counts as delivered);
// completed orders and sold weapons from the effects the screen plays: every completion
// plays one experience effect and, a moment later, one coin effect, and every sold weapon
// plays a coin effect. Counting starts when the tally is made.

#include "core/Payload.h"

#include <array>
#include <string>

class PlayTally {
public:
    /// Listens to the effects from now on and takes the slots' counts as they stand.
    PlayTally();
    ~PlayTally();
    PlayTally(const PlayTally&) = delete;
    PlayTally& operator=(const PlayTally&) = delete;

    /// After each frame: counts the weapons delivered in it.
    void AfterFrame();
    long long OrdersCompleted() const { return m_completed; }
    long long WeaponsSold() const;
    long long WeaponsDelivered() const { return m_delivered; }

private:
    static constexpr int SLOTS = 5;

    void PlayFX(const Payload& objs);

    long long m_coinEffects = 0;
    long long m_completed = 0;
    long long m_delivered = 0;
    /// Each slot's save keys, made once: the tally reads them every frame.
    std::array<std::string, SLOTS> m_orderKeys;
    std::array<std::string, SLOTS> m_countKeys;
    std::array<int, SLOTS> m_slotCounts{};
    std::array<std::string, SLOTS> m_slotOrders{};
};
