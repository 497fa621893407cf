#pragma once
// A bus message's data: an ordered array of tagged values read by position.

#include "core/GameTypes.h"

#include <glm/vec3.hpp>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using PayloadValue = std::variant<int, float, double, std::string, glm::vec3, FloorType, BuildType>;

/// The values of one message. Up to INLINE_CAPACITY of them are held in place, so building
/// a payload allocates nothing unless a longer array or a long string needs the heap.
class Payload {
public:
    static constexpr size_t INLINE_CAPACITY = 4;

    Payload() = default;
    Payload(std::initializer_list<PayloadValue> values);

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const PayloadValue& operator[](size_t index) const { return data()[index]; }
    const PayloadValue* begin() const { return data(); }
    const PayloadValue* end() const { return data() + m_size; }
    void push_back(PayloadValue value);
    bool operator==(const Payload& other) const;

private:
    const PayloadValue* data() const { return m_spilled.empty() ? m_inline.data() : m_spilled.data(); }

    std::array<PayloadValue, INLINE_CAPACITY> m_inline{};
    /// All values once there are more than fit in place.
    std::vector<PayloadValue> m_spilled;
    size_t m_size = 0;
};

class PayloadReader {
public:
    /// Element `index` as V; logs "<listener>: payload element <index> is not <kind>" and
    /// gives nothing when it is missing or of another type.
    template <typename V>
    static std::optional<V> Read(const Payload& payload, size_t index, std::string_view listener)
    {
        if (index < payload.size()) {
            if (const V* value = std::get_if<V>(&payload[index])) {
                return *value;
            }
        }
        LogMismatch(listener, index, KindName<V>());
        return std::nullopt;
    }
    /// A floor's weapon type from element `index`: a FloorType, or a floor's BuildType or
    /// number (0 to 4, the same values). Logs the mismatch and gives nothing otherwise.
    static std::optional<FloorType> ReadFloorType(const Payload& payload, size_t index, std::string_view listener);

private:
    template <typename V>
    static constexpr std::string_view KindName()
    {
        if constexpr (std::is_same_v<V, int>) {
            return "int";
        } else if constexpr (std::is_same_v<V, float>) {
            return "float";
        } else if constexpr (std::is_same_v<V, double>) {
            return "double";
        } else if constexpr (std::is_same_v<V, std::string>) {
            return "string";
        } else if constexpr (std::is_same_v<V, glm::vec3>) {
            return "vector";
        } else if constexpr (std::is_same_v<V, FloorType>) {
            return "FloorType";
        } else {
            return "BuildType";
        }
    }
    static void LogMismatch(std::string_view listener, size_t index, std::string_view kind);
};
