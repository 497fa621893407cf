#pragma once
// Preference store kept in memory: tests and --memory-save.

#include "engine/PreferenceStore.h"

#include <map>

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::optional<PreferenceEntry> Find(std::string_view key) const override;
    void Set(std::string_view key, const PreferenceValue& value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PreferenceEntry> List() const override;
    /// Number of Set calls so far, for tests that check write-through.
    int WriteCount() const { return m_writes; }

private:
    std::map<std::string, PreferenceValue, std::less<>> m_values;
    int m_writes = 0;
};

} // namespace engine
