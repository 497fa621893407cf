#pragma once
// Preference store in one SQLite 3 file: table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL,
// value NOT NULL), kind "int" (INTEGER), "float" (REAL holding the exact float) or "string"
// (TEXT). A row whose value does not fit its kind is a bad row: listed, but read as absent
// by Get() (Find() shows it); the next Set of its key replaces it.
//
// Life cycle: Open() refuses an empty path, a path that is not a regular file, a file that
// is not SQLite, a database that is not ours and a damaged one, all before anything is
// written or created beside them. Verifying reads the file without creating journal side
// files. A read-write store then holds the save's SaveLock (a second read-write store on
// the same file is refused), keeps one connection in WAL mode and its prepared statements
// until it is destroyed. A read-only store takes no lock, so it can read a save a game is
// playing on.
//
// Writes: every Set or Delete is one write. A write that fails (disk full, another
// program's lock) is logged as an error, kept in memory (reads see it) and written again
// before the next change; WriteUnsaved() retries on demand. Nothing throws. A write waits
// at most 20 ms for another program's lock, so a frame never stalls long.

#include "engine/PreferenceStore.h"
#include "engine/SaveLock.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class Access { ReadWrite, ReadOnly };

    /// The opened store, or an error text naming the file (store null).
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;
        std::string error;
    };

    /// Rows read, or the error that stopped the reading (`error` non-empty).
    struct Rows {
        std::vector<PreferenceEntry> entries;
        std::string error;
    };

    /// ReadWrite opens or creates the store at `path`; ReadOnly opens an existing one.
    /// Never writes to a file that is not ours.
    static OpenResult Open(const std::filesystem::path& path, Access access = Access::ReadWrite);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::optional<PreferenceEntry> Find(std::string_view key) const override;
    void Set(std::string_view key, const PreferenceValue& value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PreferenceEntry> List() const override;
    bool WriteUnsaved() override;

    /// The row of `key` (none or one entry), with any read error.
    Rows Lookup(std::string_view key) const;
    /// Every row in key order, with any read error.
    Rows ReadAll() const;

    const std::filesystem::path& Path() const { return m_path; }

private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path path, std::unique_ptr<SaveLock> lock);
    /// Creates the folder when the file is new, takes the lock, opens for writing.
    static OpenResult OpenWritable(const std::filesystem::path& path, bool exists);
    /// Schema and journal mode (read-write only) and statements; false with `error` set when
    /// one fails.
    bool Prepare(bool writable, std::string& error);
    Rows Query(sqlite3_stmt* statement) const;
    /// `value` nothing: delete the key. The SQLite result: SQLITE_DONE when written.
    int WriteRow(std::string_view key, const std::optional<PreferenceValue>& value);
    /// Steps a bound write statement of `key` (nothing: of every key); logs the first failure
    /// of a run of failures.
    int Write(sqlite3_stmt* statement, std::optional<std::string_view> key);
    void KeepUnsaved(std::string_view key, std::optional<PreferenceValue> value);
    /// `entries` as they read with the unsaved changes applied.
    std::vector<PreferenceEntry> WithUnsaved(std::vector<PreferenceEntry> entries) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_path;
    std::unique_ptr<SaveLock> m_lock;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_list = nullptr;
    /// Changes not yet written: key -> value, or nothing for a deletion.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> m_unsaved;
    bool m_unsavedDeleteAll = false;
    /// Writes are failing: logged once until they work again.
    bool m_failing = false;
};

} // namespace engine
