/*
 * Reads typed values out of JSON settings without throwing on a missing key or a wrong type. The
 * keyed readers look the value up with Find(), check its kind and range, and otherwise return the
 * caller's fallback. Numbers for floats and vectors go through FloatOf(), and colours through
 * ParseHexColor().
 */
#include "engine/JsonSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace engine {

namespace {

// The pointer refers into settings, so it is valid only while that JSON lives unchanged. Settings
// that aren't an object count as having no keys.
const nlohmann::json* Find(const nlohmann::json& settings, const char* key)
{
    if (!settings.is_object()) {
        return nullptr;
    }
    auto it = settings.find(key);
    return it != settings.end() ? &*it : nullptr;
}

/// The number as a float, or nothing when it is not a number or does not fit a float
/// (a converted double out of float range is undefined behaviour).
std::optional<float> FloatOf(const nlohmann::json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    double number = value.get<double>();
    // 1e39 is a finite double but above the float maximum of about 3.4e38, so it gives nothing.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

float JsonSettings::Float(const nlohmann::json& settings, const char* key, float fallback)
{
    const nlohmann::json* value = Find(settings, key);
    return value != nullptr ? FloatOf(*value).value_or(fallback) : fallback;
}

int JsonSettings::Int(const nlohmann::json& settings, const char* key, int fallback)
{
    const nlohmann::json* value = Find(settings, key);
    // A number written as 5.0 is stored as floating point, so it gives the fallback rather than 5.
    if (value == nullptr || !value->is_number_integer()) {
        return fallback;
    }
    // Unsigned values are read as such, since one above the int64_t range would turn negative in
    // the signed read below. 3000000000 exceeds the usual int maximum of 2147483647 and gives the
    // fallback.
    if (value->is_number_unsigned()) {
        uint64_t number = value->get<uint64_t>();
        return number <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(number) : fallback;
    }
    int64_t number = value->get<int64_t>();
    return std::in_range<int>(number) ? static_cast<int>(number) : fallback;
}

bool JsonSettings::Bool(const nlohmann::json& settings, const char* key, bool fallback)
{
    const nlohmann::json* value = Find(settings, key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string JsonSettings::String(const nlohmann::json& settings, const char* key, const std::string& fallback)
{
    const nlohmann::json* value = Find(settings, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

Vec2 JsonSettings::ToVector2(const nlohmann::json& value, const Vec2& fallback)
{
    // A single number fills every component: 2 becomes (2, 2).
    if (std::optional<float> all = FloatOf(value)) {
        return Vec2(*all);
    }
    if (value.is_array() && value.size() == 2) {
        std::optional<float> x = FloatOf(value[0]), y = FloatOf(value[1]);
        // One bad element rejects the whole array, so authored and fallback components are never
        // mixed.
        if (x && y) {
            return {*x, *y};
        }
    }
    return fallback;
}

Vec3 JsonSettings::ToVector3(const nlohmann::json& value, const Vec3& fallback)
{
    if (std::optional<float> all = FloatOf(value)) {
        return Vec3(*all);
    }
    if (value.is_array() && value.size() == 3) {
        std::optional<float> x = FloatOf(value[0]), y = FloatOf(value[1]), z = FloatOf(value[2]);
        if (x && y && z) {
            return {*x, *y, *z};
        }
    }
    return fallback;
}

Vec2 JsonSettings::Vector2(const nlohmann::json& settings, const char* key, const Vec2& fallback)
{
    const nlohmann::json* value = Find(settings, key);
    return value != nullptr ? ToVector2(*value, fallback) : fallback;
}

Vec3 JsonSettings::Vector3(const nlohmann::json& settings, const char* key, const Vec3& fallback)
{
    const nlohmann::json* value = Find(settings, key);
    return value != nullptr ? ToVector3(*value, fallback) : fallback;
}

Color JsonSettings::ReadColor(const nlohmann::json& settings, const char* key, const Color& fallback)
{
    const nlohmann::json* value = Find(settings, key);
    if (value == nullptr || !value->is_string()) {
        return fallback;
    }
    return ParseHexColor(value->get<std::string>()).value_or(fallback);
}

// The index is the position in names: for {"simple", "filled"}, "Filled" gives 1. The fallback is
// returned as it is, without a check against the list.
int JsonSettings::Choice(const nlohmann::json& settings, const char* key,
                         std::initializer_list<std::string_view> names, int fallback)
{
    const nlohmann::json* value = Find(settings, key);
    if (value == nullptr || !value->is_string()) {
        return fallback;
    }
    const std::string& text = value->get_ref<const std::string&>();
    int index = 0;
    for (std::string_view name : names) {
        if (EqualsIgnoringCase(text, name)) {
            return index;
        }
        ++index;
    }
    return fallback;
}

std::optional<Color> JsonSettings::ParseHexColor(std::string_view text)
{
    // The lengths are '#' plus six or eight digits; this check also keeps the pointer steps below
    // inside the text.
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    Color color = COLOR_WHITE;
    // Seven characters give channels 0 to 2, leaving alpha as it is in COLOR_WHITE; nine give
    // channel 3 as well.
    for (size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        const char* first = text.data() + 1 + channel * 2;
        unsigned value = 0;
        auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first character that isn't a hex digit, so "1G" parses as 1 but
        // ends early and is rejected.
        if (error != std::errc() || end != first + 2) {
            return std::nullopt;
        }
        // "80" is 128, giving 128 / 255, about 0.502.
        color[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

} // namespace engine
