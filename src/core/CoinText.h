#pragma once
// The coin counter's text.

#include <string>

class CoinText {
public:
    /// The whole coins, or past ten digits the count shortened with the units table's
    /// suffixes ("98765432K"); `keepFraction` shows a fraction.
    static std::string Format(double coins, bool keepFraction);
};
