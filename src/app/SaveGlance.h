#pragma once
// Reads save keys for the run's own reports without a word: a missing row, or one the game
// cannot read, gives the fallback (the game warns about a bad row when it reads it itself).

#include <string>
#include <string_view>

class SaveGlance {
public:
    static int Int(std::string_view key, int fallback);
    /// Empty when absent or not a text.
    static std::string String(std::string_view key);
};
