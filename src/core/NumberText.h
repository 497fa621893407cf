#pragma once
// Number <-> text independent of the machine's locale: a point as decimal separator,
// the shortest text that reads back to the same value, an exponent for very large values.

#include <optional>
#include <string>
#include <string_view>

class NumberText {
public:
    static std::string FormatDouble(double value);
    static std::string FormatFloat(float value);
    /// Optional sign, surrounding blanks; "1.5E+20" and "1.5e+20" both parse. Non-finite
    /// values and trailing garbage give nothing.
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    /// A 32-bit decimal integer with optional sign and surrounding blanks.
    static std::optional<int> ParseInt(std::string_view text);
    static std::string_view Trim(std::string_view text);
};
