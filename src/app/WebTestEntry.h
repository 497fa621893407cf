#pragma once
// What the browser smoke test asks the running game: a saved value, where an interface
// object is on the screen, and how many frames have run. Read-only; the test's taps are
// real touch events on the page. In a web build the page reaches these through the
// exported C functions forgeyard_test_pref, forgeyard_test_ui_centre and
// forgeyard_test_frames.

#include <optional>
#include <string>
#include <string_view>

class WebTestEntry {
public:
    /// The value stored under `key` as `prefs get` prints it, or nothing when it is absent
    /// or its row is bad.
    static std::optional<std::string> Preference(std::string_view key);
    /// "X Y WIDTH HEIGHT": the window pixel that `click PATH` presses, and the screen size
    /// it is measured in; nothing when the path finds no interface rectangle or the object
    /// is not active.
    static std::optional<std::string> UiCentre(std::string_view path);
    /// Frames the engine has run.
    static long long Frames();
};
