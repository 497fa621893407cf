/*
 * Maps each switch to its save key and passes reads and writes straight to the save store, so no
 * copy of a state is kept here.
 */
#include "model/PlayerSettings.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"

const char* PlayerSettings::KeyOf(PlayerSwitch which)
{
    switch (which) {
    case PlayerSwitch::Sound:
        return SaveKeys::SOUND_ON;
    case PlayerSwitch::Music:
        return SaveKeys::MUSIC_ON;
    case PlayerSwitch::Vibration:
        return SaveKeys::VIBRATION_ON;
    case PlayerSwitch::BatterySaver:
        return SaveKeys::BATTERY_SAVER;
    }
    return SaveKeys::SOUND_ON;
}

bool PlayerSettings::IsOn(PlayerSwitch which) const { return LocalSave::GetBool(KeyOf(which), true); }

void PlayerSettings::Set(PlayerSwitch which, bool on)
{
    // Stored before the signal goes out, so a listener that reads the switch back sees the new
    // state.
    LocalSave::SetBool(KeyOf(which), on);
    changed.Emit(which, on);
}
