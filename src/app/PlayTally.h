#pragma once
// What a run has done so far: orders completed, weapons sold and weapons delivered.
//
// Delivered weapons come from the order book's slots, looked at after every frame: what a
// slot's delivered count grew by, and when its order completes (the slot freed or given
// another order), what the order still lacked in that frame. Completed orders and sold
// weapons come from the effects the screen plays: every completion plays one experience
// effect and, a moment later, one coin effect, and every sold weapon plays a coin effect.
// Counting starts when the tally is made; a slot counts from the first frame it is seen, so
// that a restored order's earlier deliveries are not counted again.

#include "core/Payload.h"

#include <array>

class PlayTally {
public:
    /// Listens to the effects from now on.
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

    /// A slot as the last frame left it.
    struct SlotSeen {
        bool known = false;
        bool inUse = false;
        int serial = 0;
        int needNum = 0;
        int getNum = 0;
    };

    void PlayFX(const Payload& objs);

    long long m_coinEffects = 0;
    long long m_completed = 0;
    long long m_delivered = 0;
    std::array<SlotSeen, SLOTS> m_seen{};
};
