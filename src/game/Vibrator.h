#pragma once
// The device's vibration motor, as the game's touch feedback sees it. A front end that has
// one implements it (the browser's, through navigator.vibrate where the device can); the
// desktop has none, so nothing vibrates there.

class Vibrator {
public:
    virtual ~Vibrator() = default;
    /// One short pulse of `milliseconds`; does nothing on a device without a motor.
    virtual void Vibrate(int milliseconds) = 0;
};
