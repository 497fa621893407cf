#pragma once
// The one text form of every number a player reads (coins, prices, rewards, earnings,
// labels): below 10,000 the whole part in digits; from 10,000 three significant figures
// and the units table's suffix ("12.3K", "1.23M", "456B"). Digits are cut, never rounded
// up, so a shown total is never more than the real one. Past the last suffix the count
// keeps that suffix with more whole digits ("12345Dc"). Never a fraction below 10,000.

#include <string>

class ShortNumber {
public:
    /// Counts below this show all their whole digits.
    static constexpr double PLAIN_LIMIT = 10000.0;
    /// Significant figures of a shortened count.
    static constexpr int FIGURES = 3;

    /// Not-a-number shows "0"; infinities "inf" and "-inf".
    static std::string Format(double value);
};
