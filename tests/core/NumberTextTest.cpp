/*
 * Pins the two-way conversion between numbers and text, mostly as tables of a value and the exact
 * text expected for it. Formatting has to give a short text that parsing turns back into the same
 * value, and parsing returns an optional that stays empty unless the whole text is one number in
 * range. One test swaps the global locale through a guard object, because both directions must use
 * a decimal point whatever locale the process has.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

/// Installs a global locale for one test and puts the previous one back.
class GlobalLocale {
public:
    // std::locale::global returns the locale it replaces, so this one call both installs the new
    // locale and saves the old one.
    explicit GlobalLocale(const std::locale& locale) : m_previous(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(m_previous); }
    // A copy would put the old locale back a second time, at the end of its own life.
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

private:
    std::locale m_previous;
};

// The std::locale constructor throws for a name the system does not have. The empty result lets
// the caller skip its test instead of failing.
std::optional<std::locale> GermanLocale()
{
    try {
        return std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace

TEST(NumberText, FormatsShortestTextWithAPoint)
{
    struct Case {
        double value;
        const char* text;
    };
    // 1234567 needs seven digits, so a formatter stopping at six significant digits would lose the
    // last one. 1e20 would take 21 digits, so it turns to an exponent.
    const Case cases[] = {{12.0, "12"}, {12.5, "12.5"}, {0.1, "0.1"}, {-3.25, "-3.25"}, {0.0, "0"},
                          {1234567.0, "1234567"}, {1e20, "1e+20"}, {1.5e20, "1.5e+20"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::FormatDouble(c.value), c.text);
    }
    // 0.1f widened to double is about 0.100000001490116, so floats need a shortest form worked out
    // at float precision.
    EXPECT_EQ(NumberText::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(NumberText::FormatFloat(12.5f), "12.5");
    EXPECT_EQ(NumberText::FormatFloat(500.0f), "500");
}

TEST(NumberText, WritesWholeNumbersAsDigitsUpToFifteenOfThem)
{
    struct Case {
        double value;
        const char* text;
    };
    // The digit limit lies between 999999999999999, with fifteen digits and written out, and 1e15,
    // which has sixteen and becomes an exponent. 2147483648 is one past the largest int, so whole
    // numbers must not pass through an int on the way.
    const Case cases[] = {{100000.0, "100000"},
                          {-250000.0, "-250000"},
                          {2147483648.0, "2147483648"},
                          {999999999999999.0, "999999999999999"},
                          {1e15, "1e+15"},
                          {123456.5, "123456.5"},
                          {std::numeric_limits<double>::infinity(), "inf"},
                          {std::numeric_limits<double>::quiet_NaN(), "nan"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::FormatDouble(c.value), c.text) << c.text;
    }
    EXPECT_EQ(NumberText::FormatFloat(100000.0f), "100000");
    EXPECT_EQ(NumberText::FormatFloat(16777216.0f), "16777216");
    EXPECT_EQ(NumberText::FormatFloat(1e20f), "1e+20");
}

TEST(NumberText, TextReadsBackToTheSameValue)
{
    // These need full precision or sit at the ends of the range: 0.1 + 0.2 takes seventeen digits,
    // 5e-324 is the smallest positive double, and 9007199254740993 is already rounded to an even
    // neighbour when compiled.
    const double doubles[] = {0.1 + 0.2, 1.0 / 3.0, 123456789.123, 1e300, 5e-324, -2.5e-7, 9007199254740993.0,
                              std::numeric_limits<double>::max()};
    for (double value : doubles) {
        // An empty optional never equals a value, so a failed parse fails here as well.
        EXPECT_EQ(NumberText::ParseDouble(NumberText::FormatDouble(value)), value) << NumberText::FormatDouble(value);
    }
    const float floats[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4e38f, 1e-45f};
    for (float value : floats) {
        EXPECT_EQ(NumberText::ParseFloat(NumberText::FormatFloat(value)), value) << NumberText::FormatFloat(value);
    }
}

TEST(NumberText, ParsesExponentInEitherCase)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1.5E+20", 1.5e20}, {"1.5e+20", 1.5e20}, {"1.5E20", 1.5e20},
                          {"-2e-3", -0.002},   {"+4.25", 4.25},     {" 12.5\t", 12.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::ParseDouble(c.text), c.value) << c.text;
    }
}

TEST(NumberText, IgnoresTheGlobalLocale)
{
    std::optional<std::locale> german = GermanLocale();
    if (!german) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    // The guard lives to the end of the test, so every check below runs under a locale with a
    // decimal comma.
    GlobalLocale guard(*german);
    EXPECT_EQ(NumberText::FormatDouble(12.5), "12.5");
    EXPECT_EQ(NumberText::FormatFloat(12.5f), "12.5");
    EXPECT_EQ(NumberText::ParseDouble("12.5"), 12.5);
    EXPECT_EQ(NumberText::ParseDouble("12,5"), std::nullopt);
}

TEST(NumberText, ParsesIntegersWithBlanksAndSign)
{
    struct Case {
        const char* text;
        int value;
    };
    // The literal 2147483648 does not fit an int, so the smallest int is written as -2147483647 -
    // 1.
    const Case cases[] = {{"42", 42},   {" 42 ", 42}, {"-7", -7},
                          {"+7", 7},    {"\t13\n", 13}, {"2147483647", 2147483647},
                          {"-2147483648", -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::ParseInt(c.text), c.value) << c.text;
    }
}

TEST(NumberText, GarbageGivesNothing)
{
    // A valid start is not enough: "12abc", "1.5" and "1 2" all fail on what follows the first
    // digits. 2147483648 is one too large and must give nothing rather than wrap.
    const char* ints[] = {"", "   ", "abc", "12abc", "1.5", "+", "-", "+-1", "1 2", "2147483648", "0x10"};
    for (const char* text : ints) {
        EXPECT_EQ(NumberText::ParseInt(text), std::nullopt) << "'" << text << "'";
    }
    // "nan" and "inf" are refused although FormatDouble writes them, so only finite values survive
    // the trip to text and back. 1e400 is beyond the range of double.
    const char* reals[] = {"", "abc", "1.2.3", "1,5", "nan", "inf", "-inf", "1e400", "12.5x", "."};
    for (const char* text : reals) {
        EXPECT_EQ(NumberText::ParseDouble(text), std::nullopt) << "'" << text << "'";
        EXPECT_EQ(NumberText::ParseFloat(text), std::nullopt) << "'" << text << "'";
    }
}
