#pragma once
// Number <-> text independent of the machine's locale: a point as decimal separator.
// Whole numbers below 10^15 are written as plain digits ("100000", never "1e+05");
// fractions and larger numbers take the shortest text that reads back to the same value
// ("12.5", "1e+20"). Non-finite values are written "inf", "-inf" and "nan".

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
