/*
 * Keeps preferences in an ordered map that lives and dies with the object, so List comes out
 * sorted by key.
 */
#include "engine/MemoryPreferenceStore.h"

namespace engine {

std::optional<PreferenceEntry> MemoryPreferenceStore::Find(std::string_view key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    return PreferenceEntry{it->first, it->second};
}

void MemoryPreferenceStore::Set(std::string_view key, const PreferenceValue& value)
{
    // Counts calls, not changes: setting the same value twice adds 2, and deleting never lowers
    // the count.
    ++m_writes;
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = value;
    } else {
        // The map's transparent comparison lets find take the string_view as it is; a std::string
        // is built only for a new key.
        m_values.emplace(std::string(key), value);
    }
}

bool MemoryPreferenceStore::Has(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void MemoryPreferenceStore::Delete(std::string_view key)
{
    if (auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
    }
}

void MemoryPreferenceStore::DeleteAll() { m_values.clear(); }

std::vector<PreferenceEntry> MemoryPreferenceStore::List() const
{
    std::vector<PreferenceEntry> entries;
    for (const auto& [key, value] : m_values) {
        entries.push_back({key, value});
    }
    return entries;
}

} // namespace engine
