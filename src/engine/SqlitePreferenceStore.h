#pragma once
// Preference store in one SQLite 3 file: table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL,
// value NOT NULL), kind "int" (INTEGER), "float" (REAL holding the exact float) or "string"
// (TEXT).
//
// Life cycle: Open() verifies an existing file before anything writes to it (a file that is
// not SQLite, or a database that is not ours, is refused and left untouched), or creates
// the file and its folder; the store then keeps one connection in WAL mode and its prepared
// statements until it is destroyed. Every Set or Delete is one write. A write that fails
// (disk full, file gone) is logged as an error; nothing throws.

#include "engine/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// The opened store, or an error text naming the file (store null).
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;
        std::string error;
    };

    /// Opens or creates the store at `path`; never overwrites a file that is not ours.
    static OpenResult Open(const std::filesystem::path& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::optional<PreferenceValue> Get(std::string_view key) const override;
    void Set(std::string_view key, const PreferenceValue& value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PreferenceEntry> List() const override;

    const std::filesystem::path& Path() const { return m_path; }

private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path path);
    /// Schema, journal mode and statements; false with `error` set when one fails.
    bool Prepare(std::string& error);
    static bool Step(sqlite3_stmt* statement);
    /// `key` is the key written, or nothing for DeleteAll.
    void LogWriteError(std::optional<std::string_view> key) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_path;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_list = nullptr;
};

} // namespace engine
