#pragma once
// Preference store in one SQLite 3 file: table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL,
// value NOT NULL), kind "int" (INTEGER), "float" (REAL holding the exact float) or "string"
// (TEXT). A row whose value does not fit its kind is a bad row: listed, but read as absent
// by Get() (Find() shows it); the next Set of its key replaces it.
//
// Life cycle: Open() refuses an empty path, a path that is not a regular file, a file that
// is not SQLite, a database that is not ours (any schema object but the prefs table and
// its key index) and a damaged one, all before anything is written or created beside them.
// A read-write store takes the save's SaveLock first (a second read-write store on the same
// file, by any name, is refused). Verifying reads the file without creating journal side
// files; a write-ahead log or journal left beside it is part of the save and is checked
// with it, on a copy that replays it. The read-write store then keeps one connection in WAL
// mode and its prepared statements until it is destroyed. A read-only store takes no lock,
// so it can read a save a game is playing on. Every connection trusts no schema code
// (trusted_schema off) and runs in SQLite's defensive mode.
//
// Writes: a change to the value already stored writes nothing. Changes are kept in memory
// (reads see them) until they are written, in one transaction: at once, or, after
// GatherUntilFrameEnd(), when the frame ends (EndFrame), so a frame costs at most one
// commit and a crash loses at most the frame in progress; changes of keys let wait
// (LetWait) only when their time is up or another change is written. A write that fails (disk full,
// another program's lock) is logged as an error, and its changes stay in memory and are
// written again with the next change; WriteUnsaved() retries on demand, and the destructor
// once more. Nothing throws. A write waits at most 20 ms for another program's lock, so a
// frame never stalls long.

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
    void GatherUntilFrameEnd() override { m_gather = true; }
    void EndFrame() override;
    void LetWait(KeyFilter mayWait, double seconds, std::function<double()> clock) override;
    void WriteAtFrameEnd() override { m_urgent = true; }

    /// Transactions this store's connection has committed so far.
    long long Commits() const { return m_commits; }

    /// The row of `key` (none or one entry), with any read error.
    Rows Lookup(std::string_view key) const;
    /// Every row in key order, with any read error.
    Rows ReadAll() const;

    const std::filesystem::path& Path() const { return m_path; }

private:
    /// Changes not yet written: key -> value, or nothing for a deletion.
    using Unsaved = std::map<std::string, std::optional<PreferenceValue>, std::less<>>;

    SqlitePreferenceStore(sqlite3* db, std::filesystem::path path, std::unique_ptr<SaveLock> lock);
    /// Creates the folder when the file is new and takes the lock.
    static SaveLock::AcquireResult Lock(const std::filesystem::path& path, bool exists);
    /// Opens the checked file, locked by `lock`, for writing.
    static OpenResult OpenWritable(const std::filesystem::path& path, bool exists, std::unique_ptr<SaveLock> lock);
    /// Schema and journal mode (read-write only) and statements; false with `error` set when
    /// one fails.
    bool Prepare(bool writable, std::string& error);
    /// The write-ahead log where the file system has one, a rollback journal otherwise.
    bool SetJournal(std::string& error);
    Rows Query(sqlite3_stmt* statement) const;
    /// `value` nothing: delete the key. The SQLite result: SQLITE_DONE when written.
    int WriteRow(std::string_view key, const std::optional<PreferenceValue>& value);
    /// Steps a bound write statement; logs the first failure of a run of failures, naming
    /// `what` was written and the `key` (if any).
    int Write(sqlite3_stmt* statement, std::string_view what, std::string_view key = {});
    /// Writes the unsaved changes inside the open transaction; false when one failed that
    /// fails the whole file. `written` gets the changes written.
    bool WriteChanges(std::vector<Unsaved::iterator>& written);
    /// Whether the file holds this change already (inside the open transaction).
    bool Holds(std::string_view key, const std::optional<PreferenceValue>& value) const;
    /// After a failed write: rolls back the transaction, if SQLite has not done so already,
    /// and folds the write-ahead log back into the file, emptying it.
    void Abandon();
    void KeepUnsaved(std::string_view key, std::optional<PreferenceValue> value);
    /// A change of `key` (empty: every key) was kept: written now, or when the frame ends,
    /// or when a waiting change's time is up.
    void Changed(std::string_view key);
    /// `entries` as they read with the unsaved changes applied.
    std::vector<PreferenceEntry> WithUnsaved(std::vector<PreferenceEntry> entries) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_path;
    std::unique_ptr<SaveLock> m_lock;
    /// The folder of the checked copy a read-only store reads (a save with side files no
    /// game is playing with), removed with the store; empty otherwise.
    std::filesystem::path m_scratch;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_list = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    Unsaved m_unsaved;
    bool m_unsavedDeleteAll = false;
    /// What Find read from the file, absent keys included, while this store holds the file's
    /// lock (nobody else writes it then); a key leaves it when it is changed, and all leave
    /// at DeleteAll. The game reads some keys every frame: a query each costs file locks.
    mutable std::map<std::string, std::optional<PreferenceEntry>, std::less<>> m_read;
    /// Writes are failing: logged once until they work again.
    bool m_failing = false;
    /// Changes wait for EndFrame() instead of being written at once.
    bool m_gather = false;
    /// A change was kept since the last write.
    bool m_changed = false;
    /// A change that may not wait was kept since the last write.
    bool m_urgent = false;
    KeyFilter m_mayWait;
    double m_waitSeconds = 0.0;
    std::function<double()> m_clock;
    /// When the oldest unwritten waiting change was made, by m_clock.
    std::optional<double> m_waitingSince;
    long long m_commits = 0;
};

} // namespace engine
