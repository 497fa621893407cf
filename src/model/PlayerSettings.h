#pragma once
// The player's switches in the settings window: sound, music, vibration and the battery
// saver, the one owner of their save keys (int 1 on, 0 off; absent: on). Set writes the key
// at once and announces the change, so whoever applies a switch follows at once: the sound
// manager the sound and the music, the touch feedback the vibration; the window front end
// reads "BatterySaver" from the store itself each time the game goes idle.

#include "core/Signal.h"
#include "core/Singleton.h"

enum class PlayerSwitch : int { Sound, Music, Vibration, BatterySaver };

class PlayerSettings : public Singleton<PlayerSettings> {
public:
    /// The save key of a switch ("SoundOn", "MusicOn", "VibrationOn", "BatterySaver").
    static const char* KeyOf(PlayerSwitch which);

    /// The stored switch; on when its key is absent.
    bool IsOn(PlayerSwitch which) const;
    /// Stores the switch and announces it (also when it was already so).
    void Set(PlayerSwitch which, bool on);

    /// After every Set, with the switch and its new state.
    Signal<PlayerSwitch, bool> changed;

private:
    friend class Singleton<PlayerSettings>;
    PlayerSettings() = default;
};
