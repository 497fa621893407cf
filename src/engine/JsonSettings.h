#pragma once
// Readers for the authored settings of components. A missing key or a value of the wrong
// kind gives the fallback, so templates may leave out anything they do not change.
// Vectors are [x, y] / [x, y, z] arrays; colours are "#RRGGBB" or "#RRGGBBAA" strings.

#include "engine/Color.h"
#include "engine/VectorMath.h"

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonSettings {
public:
    static float Float(const nlohmann::json& settings, const char* key, float fallback);
    static int Int(const nlohmann::json& settings, const char* key, int fallback);
    static bool Bool(const nlohmann::json& settings, const char* key, bool fallback);
    static std::string String(const nlohmann::json& settings, const char* key, const std::string& fallback);
    static Vec2 Vector2(const nlohmann::json& settings, const char* key, const Vec2& fallback);
    static Vec3 Vector3(const nlohmann::json& settings, const char* key, const Vec3& fallback);
    static Color ReadColor(const nlohmann::json& settings, const char* key, const Color& fallback);
    /// Index of the key's string value in `names`, matched ignoring case; fallback otherwise.
    static int Choice(const nlohmann::json& settings, const char* key, std::initializer_list<std::string_view> names,
                      int fallback);

    /// "#RRGGBB" (alpha 1) or "#RRGGBBAA" as RGBA 0..1; nothing when the text does not parse.
    static std::optional<Color> ParseHexColor(std::string_view text);
    static Vec2 ToVector2(const nlohmann::json& value, const Vec2& fallback);
    static Vec3 ToVector3(const nlohmann::json& value, const Vec3& fallback);
};

} // namespace engine
