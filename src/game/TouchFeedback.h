#pragma once
// Touch feedback: a short vibration answers a merge in the tray, an order paid and a floor
// built, while the player's "VibrationOn" is on (read at each happening, so the switch
// applies at once). The pulses are named here, the motor is the front end's Vibrator.
//
// Life cycle: made by a front end that has a vibrator (the browser), once the game's session
// exists, and kept for the run; it hears nothing once destroyed. The vibrator must outlive it.

#include "core/Signal.h"

class Payload;
class Vibrator;
struct OrderReward;

class TouchFeedback {
public:
    static constexpr int MERGE_MS = 20;
    static constexpr int ORDER_PAID_MS = 40;
    static constexpr int FLOOR_BUILT_MS = 60;

    explicit TouchFeedback(Vibrator& vibrator);
    ~TouchFeedback();
    TouchFeedback(const TouchFeedback&) = delete;
    TouchFeedback& operator=(const TouchFeedback&) = delete;

    void OnFloorUnlock(const Payload& objs);

private:
    void Pulse(int milliseconds);

    Vibrator& m_vibrator;
    Signal<int>::ConnectionId m_merged = 0;
    Signal<const OrderReward&>::ConnectionId m_completed = 0;
};
