/*
 * Stores a message's values and reads one back as a floor type. The first four sit in m_inline;
 * the fifth moves them all to m_spilled, and whether that vector is empty tells data() where to
 * look.
 */
#include "core/Payload.h"

#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>

Payload::Payload(std::initializer_list<PayloadValue> values)
{
    for (const PayloadValue& value : values) {
        push_back(value);
    }
}

void Payload::push_back(PayloadValue value)
{
    // Both tests matter: once anything has spilled, later values must follow it into the vector to
    // keep one contiguous array.
    if (m_spilled.empty() && m_size < INLINE_CAPACITY) {
        m_inline[m_size++] = std::move(value);
        return;
    }
    // Reached with m_inline exactly full, so the whole array can be moved without checking m_size.
    if (m_spilled.empty()) {
        m_spilled.assign(std::make_move_iterator(m_inline.begin()), std::make_move_iterator(m_inline.end()));
    }
    m_spilled.push_back(std::move(value));
    ++m_size;
}

bool Payload::operator==(const Payload& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

void PayloadReader::LogMismatch(std::string_view listener, size_t index, std::string_view kind)
{
    engine::Log::Error(fmt::format("{}: payload element {} is not {}", listener, index, kind));
}

std::optional<FloorType> PayloadReader::ReadFloorType(const Payload& payload, size_t index, std::string_view listener)
{
    std::optional<int> value;
    if (index < payload.size()) {
        // A FloorType element is returned as it is, even FloorType::empty; only a BuildType or int
        // goes through the range check below.
        if (const FloorType* type = std::get_if<FloorType>(&payload[index])) {
            return *type;
        }
        if (const BuildType* build = std::get_if<BuildType>(&payload[index])) {
            value = static_cast<int>(*build);
        } else if (const int* number = std::get_if<int>(&payload[index])) {
            value = *number;
        }
    }
    if (value && *value >= 0 && *value < static_cast<int>(FloorType::empty)) {
        return static_cast<FloorType>(*value);
    }
    engine::Log::Error(fmt::format("{}: payload element {} is not a floor type", listener, index));
    return std::nullopt;
}
