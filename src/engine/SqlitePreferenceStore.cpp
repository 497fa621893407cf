#include "engine/SqlitePreferenceStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

/// Other games and prefs commands are kept out by the SaveLock; only a foreign program can
/// hold the file's lock, and a frame must not wait long for it.
constexpr int BUSY_TIMEOUT_MS = 20;

/// Whether a failed write's result code fails any other write to the file as well.
bool FailsEveryWrite(int result)
{
    switch (result & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT: return true;
    default: return false;
    }
}

int CountCommit(void* commits)
{
    ++*static_cast<long long*>(commits);
    return 0;
}

/// Equal, floats bit for bit: -0 is not 0 to a save that keeps the exact float.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b)
{
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa != nullptr && fb != nullptr) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);
    }
    return a == b;
}

/// Resets a kept statement when its use ends, so it can be stepped again.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse()
    {
        if (m_statement != nullptr) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

/// A statement used once, finalised at scope end.
class OneShot {
public:
    OneShot(sqlite3* db, const char* sql) : m_result(sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr)) {}
    ~OneShot() { sqlite3_finalize(m_statement); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

    int Result() const { return m_result; }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_result;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view ColumnView(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string_view(text, static_cast<size_t>(size)) : std::string_view();
}

std::string ColumnText(sqlite3_stmt* statement, int column) { return std::string(ColumnView(statement, column)); }

/// The value at the statement's column 2 read as `kind`, or nothing when it does not fit
/// that kind (or there is none).
std::optional<PreferenceValue> FittingValue(sqlite3_stmt* statement, std::optional<PreferenceKind> kind)
{
    // The type must be read before any text conversion of the column changes it.
    const int type = sqlite3_column_type(statement, 2);
    if (kind == PreferenceKind::Int && type == SQLITE_INTEGER) {
        sqlite3_int64 number = sqlite3_column_int64(statement, 2);
        if (number >= INT_MIN && number <= INT_MAX) {
            return static_cast<int>(number);
        }
    } else if (kind == PreferenceKind::Float && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        double number = sqlite3_column_double(statement, 2);
        if (std::isfinite(number) && std::abs(number) <= FLT_MAX) {
            return static_cast<float>(number);
        }
    } else if (kind == PreferenceKind::String && type == SQLITE_TEXT) {
        return ColumnText(statement, 2);
    }
    return std::nullopt;
}

/// The row at the statement's columns 0, 1, 2: key, kind, value. A value that does not fit
/// its kind gives a bad row holding the value's text.
PreferenceEntry ReadRow(sqlite3_stmt* statement)
{
    PreferenceEntry entry{ColumnText(statement, 0), 0};
    std::string kindText = ColumnText(statement, 1);
    if (std::optional<PreferenceValue> value = FittingValue(statement, ParseKind(kindText))) {
        entry.value = std::move(*value);
        return entry;
    }
    entry.value = ColumnText(statement, 2);
    entry.badKind = std::move(kindText);
    return entry;
}

std::string Refusal(const std::filesystem::path& path, std::string_view reason)
{
    return "Cannot use preference file \"" + path.string() + "\": " + std::string(reason) +
           " (the file was left untouched)";
}

std::string Damaged(std::string detail)
{
    std::replace(detail.begin(), detail.end(), '\n', ' ');
    return "it is damaged (" + detail +
           "); to start over, move the file away or delete it and a new save is made";
}

/// Why reading the open database failed.
std::string ReadFailure(sqlite3* db)
{
    switch (sqlite3_errcode(db)) {
    case SQLITE_NOTADB: return "it is not a SQLite database";
    case SQLITE_CORRUPT: return Damaged(sqlite3_errmsg(db));
    default: return std::string("it cannot be read: ") + sqlite3_errmsg(db);
    }
}

/// A "file:" URI of `path`, with the characters that URIs reserve escaped.
std::string UriOf(const std::filesystem::path& path, std::string_view query)
{
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            static constexpr char HEX[] = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 0x0f];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + std::string(query);
}

/// Makes a connection safe against what the file holds: no schema code (triggers, views)
/// is trusted, and nothing may change the schema's inner workings.
void Harden(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

std::filesystem::path SideFile(const std::filesystem::path& path, const char* suffix)
{
    std::filesystem::path side = path;
    side += suffix;
    return side;
}

/// Whether a write-ahead log or a rollback journal lies beside the file: part of the save,
/// which opening it for writing would replay.
bool HasSideFiles(const std::filesystem::path& path)
{
    std::error_code status;
    return std::filesystem::exists(SideFile(path, "-wal"), status) ||
           std::filesystem::exists(SideFile(path, "-journal"), status);
}

bool HasJournalFiles(const std::filesystem::path& path)
{
    std::error_code status;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path;
        side += suffix;
        if (!std::filesystem::exists(side, status)) {
            return false;
        }
    }
    return true;
}

/// A read-only connection to an existing file, or nothing with `error` set. While a writer
/// has the file open (its journal files exist) the connection shares them; otherwise the
/// file is read as unchanging, which creates no journal files beside it.
sqlite3* OpenForReading(const std::filesystem::path& path, std::string& error)
{
    const bool shared = HasJournalFiles(path);
    std::string uri = UriOf(path, shared ? "mode=ro" : "mode=ro&immutable=1");
    sqlite3* db = nullptr;
    int opened = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (opened != SQLITE_OK) {
        error = std::string("it cannot be opened: ") + sqlite3_errstr(opened);
        sqlite3_close(db);
        return nullptr;
    }
    Harden(db);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    return db;
}

/// A connection to a copy of the file and its write-ahead log or journal, in a new folder
/// (`scratch`), opened so that the copy replays them: the save as a writer would find it,
/// checked without touching the original. Nothing with `error` set when it fails.
sqlite3* OpenCopy(const std::filesystem::path& path, std::filesystem::path& scratch, std::string& error)
{
    std::string folder = (std::filesystem::temp_directory_path() / "forgeyard-check-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        error = "its write-ahead log cannot be checked: no folder for a copy";
        return nullptr;
    }
    scratch = folder;
    const std::filesystem::path copy = scratch / "save.db";
    std::error_code failed;
    std::filesystem::copy_file(path, copy, failed);
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!failed && std::filesystem::exists(SideFile(path, suffix), failed)) {
            std::filesystem::copy_file(SideFile(path, suffix), SideFile(copy, suffix), failed);
        }
    }
    if (failed) {
        error = "its write-ahead log cannot be checked: " + failed.message();
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        error = std::string("it cannot be opened: ") + sqlite3_errstr(opened);
        sqlite3_close(db);
        return nullptr;
    }
    Harden(db);
    return db;
}

void RemoveScratch(const std::filesystem::path& scratch)
{
    std::error_code ignored;
    if (!scratch.empty()) {
        std::filesystem::remove_all(scratch, ignored);
    }
}

/// Nothing when every schema object is the prefs table or its key index; else the reason.
std::optional<std::string> CheckSchemaObjects(sqlite3* db, bool& hasPrefs)
{
    OneShot objects(db, "SELECT type, name FROM sqlite_master");
    if (objects.Result() != SQLITE_OK) {
        return ReadFailure(db);
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(objects.Get())) == SQLITE_ROW) {
        std::string type = ColumnText(objects.Get(), 0);
        std::string name = ColumnText(objects.Get(), 1);
        if (type == "table" && name == "prefs") {
            hasPrefs = true;
        } else if (!(type == "index" && name.starts_with("sqlite_autoindex_prefs_"))) {
            return "it is a database of another program (it has the " + type + " \"" + name + "\")";
        }
    }
    if (step != SQLITE_DONE) {
        return ReadFailure(db);
    }
    return std::nullopt;
}

/// Nothing when prefs has exactly the columns key TEXT (key), kind TEXT NOT NULL, value NOT NULL.
std::optional<std::string> CheckPrefsColumns(sqlite3* db)
{
    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int primaryKey;
    };
    static constexpr Column EXPECTED[] = {{"key", "TEXT", 0, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};
    OneShot columns(db, "PRAGMA table_info(prefs)");
    if (columns.Result() != SQLITE_OK) {
        return ReadFailure(db);
    }
    size_t count = 0;
    while (sqlite3_step(columns.Get()) == SQLITE_ROW) {
        if (count >= std::size(EXPECTED)) {
            return std::string("its prefs table has more columns than key, kind and value");
        }
        const Column& expected = EXPECTED[count++];
        bool same = ColumnText(columns.Get(), 1) == expected.name &&
                    sqlite3_stricmp(ColumnText(columns.Get(), 2).c_str(), expected.type) == 0 &&
                    sqlite3_column_int(columns.Get(), 3) == expected.notNull &&
                    sqlite3_column_int(columns.Get(), 5) == expected.primaryKey;
        if (!same) {
            return std::string("its prefs table is not the game's (the column ") + expected.name + " differs)";
        }
    }
    if (count != std::size(EXPECTED)) {
        return std::string("its prefs table lacks columns");
    }
    return std::nullopt;
}

/// Nothing when the database is intact. The full check, not the quick one: only the full
/// check compares the key index with the table, and a save is a few pages.
std::optional<std::string> CheckIntact(sqlite3* db)
{
    OneShot check(db, "PRAGMA integrity_check(1)");
    if (check.Result() != SQLITE_OK) {
        return ReadFailure(db);
    }
    if (sqlite3_step(check.Get()) != SQLITE_ROW) {
        return ReadFailure(db);
    }
    std::string verdict = ColumnText(check.Get(), 0);
    if (verdict != "ok") {
        return Damaged(verdict);
    }
    return std::nullopt;
}

/// Nothing when the open database is ours (or empty) and intact, else the reason.
std::optional<std::string> Verify(sqlite3* db)
{
    bool hasPrefs = false;
    std::optional<std::string> reason = CheckSchemaObjects(db, hasPrefs);
    if (!reason && hasPrefs) {
        reason = CheckPrefsColumns(db);
    }
    if (!reason) {
        reason = CheckIntact(db);
    }
    return reason;
}

bool HasPrefsTable(sqlite3* db)
{
    OneShot table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    return table.Result() == SQLITE_OK && sqlite3_step(table.Get()) == SQLITE_ROW;
}

/// Nothing when `path` names a file that may be opened as a store, else the error.
std::optional<std::string> CheckPath(const std::filesystem::path& path, std::filesystem::file_type type)
{
    if (path.empty()) {
        return std::string("No preference file given: the path is empty");
    }
    if (type == std::filesystem::file_type::directory) {
        return Refusal(path, "it is a folder");
    }
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        return Refusal(path, "it is not a regular file");
    }
    return std::nullopt;
}

} // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::filesystem::path& path, Access access)
{
    std::error_code status;
    const std::filesystem::file_type type = path.empty() ? std::filesystem::file_type::not_found
                                                         : std::filesystem::status(path, status).type();
    if (std::optional<std::string> error = CheckPath(path, type)) {
        return {nullptr, *error};
    }
    const bool exists = type == std::filesystem::file_type::regular;
    if (!exists && access == Access::ReadOnly) {
        return {nullptr, "Cannot read preference file \"" + path.string() + "\": it does not exist"};
    }
    std::unique_ptr<SaveLock> lock;
    if (access == Access::ReadWrite) {
        SaveLock::AcquireResult locked = Lock(path, exists);
        if (!locked.lock) {
            return {nullptr, locked.error};
        }
        lock = std::move(locked.lock);
    }
    sqlite3* reader = nullptr;
    std::filesystem::path scratch;
    if (exists) {
        std::string error;
        // Side files of a game still playing are its own, checked when it started; any other
        // is checked with the file, as the copy that replays it.
        const bool leftOver = HasSideFiles(path) && (lock || !SaveLock::IsHeld(path));
        reader = leftOver ? OpenCopy(path, scratch, error) : OpenForReading(path, error);
        std::optional<std::string> reason = reader != nullptr ? Verify(reader) : error;
        if (reason) {
            sqlite3_close(reader);
            RemoveScratch(scratch);
            return {nullptr, Refusal(path, *reason)};
        }
    }
    if (access == Access::ReadOnly) {
        std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(reader, path, nullptr));
        store->m_scratch = scratch;
        std::string error;
        if (!store->Prepare(false, error)) {
            return {nullptr, "Cannot read preference file \"" + path.string() + "\": " + error};
        }
        return {std::move(store), {}};
    }
    sqlite3_close(reader);
    RemoveScratch(scratch);
    return OpenWritable(path, exists, std::move(lock));
}

SaveLock::AcquireResult SqlitePreferenceStore::Lock(const std::filesystem::path& path, bool exists)
{
    std::error_code status;
    if (!exists && path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), status);
        if (status) {
            return {nullptr, "Cannot create the folder of preference file \"" + path.string() + "\": " +
                                 status.message()};
        }
    }
    return SaveLock::Acquire(path);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenWritable(const std::filesystem::path& path, bool exists,
                                                                      std::unique_ptr<SaveLock> lock)
{
    int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    // One thread uses a store: the connection needs no mutex of its own.
    int opened = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        std::string error = "Cannot open preference file \"" + path.string() + "\": " + sqlite3_errstr(opened);
        sqlite3_close(db);
        return {nullptr, error};
    }
    Harden(db);
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(db, path, std::move(lock)));
    if (sqlite3_db_readonly(db, "main") == 1) {
        return {nullptr, "Cannot write preference file \"" + path.string() + "\": it is read-only"};
    }
    std::string error;
    if (!store->Prepare(true, error)) {
        return {nullptr, "Cannot use preference file \"" + path.string() + "\": " + error};
    }
    return {std::move(store), {}};
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, std::filesystem::path path, std::unique_ptr<SaveLock> lock)
    : m_db(db), m_path(std::move(path)), m_lock(std::move(lock))
{
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);
    sqlite3_commit_hook(m_db, &CountCommit, &m_commits);
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    if (m_lock) {
        WriteUnsaved();
    }
    for (sqlite3_stmt* statement : {m_get, m_set, m_delete, m_deleteAll, m_list, m_begin, m_commit, m_rollback}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
    RemoveScratch(m_scratch);
}

bool SqlitePreferenceStore::SetJournal(std::string& error)
{
    // WAL plus NORMAL sync: a write is one append to the log, and survives a crash of the game.
    // Where the file system gives no write-ahead log (SQLite keeps the mode it had, as in a
    // browser), a rollback journal with FULL sync keeps every commit whole instead.
    std::string mode;
    auto readMode = [](void* out, int columns, char** values, char**) {
        if (columns > 0 && values[0] != nullptr) {
            *static_cast<std::string*>(out) = values[0];
        }
        return 0;
    };
    if (sqlite3_exec(m_db, "PRAGMA journal_mode = WAL", readMode, &mode, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    // The log is folded back into the file every 32 pages (about 130 KB, half a minute of
    // an idle game's commits), so it stays small on a nearly full disk; each fold costs two
    // syncs. It is cut back only past that size, so the log reuses its room rather than
    // giving it back and growing again after every fold.
    const char* sync = "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 32; PRAGMA journal_size_limit = 163840";
    if (mode != "wal") {
        Log::Info("save: no write-ahead log here (journal mode \"" + mode + "\"); using a rollback journal");
        sync = "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL";
    }
    if (sqlite3_exec(m_db, sync, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::Prepare(bool writable, std::string& error)
{
    const char* setup = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);";
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&m_get, "SELECT key, kind, value FROM prefs WHERE key = ?1"},
        {&m_set, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
        {&m_list, "SELECT key, kind, value FROM prefs ORDER BY key"},
        // Deferred: a frame whose changes the file already holds only reads.
        {&m_begin, "BEGIN"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
    };
    if (writable && !SetJournal(error)) {
        return false;
    }
    if (writable && sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    if (!writable && !HasPrefsTable(m_db)) {
        // An empty database: nothing to read, and no statement to prepare.
        return true;
    }
    for (const Statement& statement : statements) {
        if (sqlite3_prepare_v3(m_db, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.slot, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

SqlitePreferenceStore::Rows SqlitePreferenceStore::Query(sqlite3_stmt* statement) const
{
    Rows rows;
    if (statement == nullptr) {
        return rows;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.entries.push_back(ReadRow(statement));
    }
    if (step != SQLITE_DONE) {
        rows.error = "Preference file \"" + m_path.string() + "\": cannot read: " + sqlite3_errmsg(m_db);
    }
    return rows;
}

SqlitePreferenceStore::Rows SqlitePreferenceStore::Lookup(std::string_view key) const
{
    if (m_get == nullptr) {
        return {};
    }
    StatementUse use(m_get);
    BindText(m_get, 1, key);
    return Query(m_get);
}

SqlitePreferenceStore::Rows SqlitePreferenceStore::ReadAll() const
{
    if (m_list == nullptr) {
        return {};
    }
    StatementUse use(m_list);
    return Query(m_list);
}

std::optional<PreferenceEntry> SqlitePreferenceStore::Find(std::string_view key) const
{
    if (auto unsaved = m_unsaved.find(key); unsaved != m_unsaved.end()) {
        if (!unsaved->second) {
            return std::nullopt;
        }
        return PreferenceEntry{unsaved->first, *unsaved->second};
    }
    if (m_unsavedDeleteAll) {
        return std::nullopt;
    }
    if (auto read = m_read.find(key); read != m_read.end()) {
        return read->second;
    }
    Rows rows = Lookup(key);
    std::optional<PreferenceEntry> found;
    if (!rows.entries.empty()) {
        found = std::move(rows.entries.front());
    }
    if (!rows.error.empty()) {
        Log::Error(rows.error);
    } else if (m_lock != nullptr) {
        m_read.insert_or_assign(std::string(key), found);
    }
    return found;
}

bool SqlitePreferenceStore::Has(std::string_view key) const { return Find(key).has_value(); }

std::vector<PreferenceEntry> SqlitePreferenceStore::List() const
{
    Rows rows = m_unsavedDeleteAll ? Rows() : ReadAll();
    if (!rows.error.empty()) {
        Log::Error(rows.error);
    }
    return WithUnsaved(std::move(rows.entries));
}

std::vector<PreferenceEntry> SqlitePreferenceStore::WithUnsaved(std::vector<PreferenceEntry> entries) const
{
    if (m_unsaved.empty()) {
        return entries;
    }
    std::map<std::string, PreferenceEntry, std::less<>> byKey;
    for (PreferenceEntry& entry : entries) {
        std::string key = entry.key;
        byKey.emplace(std::move(key), std::move(entry));
    }
    for (const auto& [key, value] : m_unsaved) {
        if (value) {
            byKey.insert_or_assign(key, PreferenceEntry{key, *value});
        } else {
            byKey.erase(key);
        }
    }
    std::vector<PreferenceEntry> merged;
    for (auto& [key, entry] : byKey) {
        merged.push_back(std::move(entry));
    }
    return merged;
}

void SqlitePreferenceStore::Set(std::string_view key, const PreferenceValue& value)
{
    KeepUnsaved(key, value);
    Changed(key);
}

void SqlitePreferenceStore::Delete(std::string_view key)
{
    KeepUnsaved(key, std::nullopt);
    Changed(key);
}

void SqlitePreferenceStore::DeleteAll()
{
    m_unsaved.clear();
    m_read.clear();
    m_unsavedDeleteAll = true;
    Changed({});
}

void SqlitePreferenceStore::Changed(std::string_view key)
{
    m_changed = true;
    if (!m_mayWait || !m_clock || key.empty() || !m_mayWait(key)) {
        m_urgent = true;
    } else if (!m_waitingSince) {
        m_waitingSince = m_clock();
    }
    if (!m_gather) {
        WriteUnsaved();
    }
}

void SqlitePreferenceStore::LetWait(KeyFilter mayWait, double seconds, std::function<double()> clock)
{
    m_mayWait = std::move(mayWait);
    m_waitSeconds = seconds;
    m_clock = std::move(clock);
}

void SqlitePreferenceStore::EndFrame()
{
    // Without a change since the last try nothing is written, not even a failed change again:
    // another program's lock would otherwise cost every frame the busy wait.
    if (!m_changed) {
        return;
    }
    if (!m_urgent && m_waitingSince && m_clock() - *m_waitingSince < m_waitSeconds) {
        return;
    }
    WriteUnsaved();
}

bool SqlitePreferenceStore::WriteUnsaved()
{
    m_changed = false;
    m_urgent = false;
    m_waitingSince.reset();
    if (m_unsaved.empty() && !m_unsavedDeleteAll) {
        return true;
    }
    // One transaction: the file holds all of these changes or none, and pays one commit, or
    // none when it held them already.
    std::vector<Unsaved::iterator> written;
    StatementUse begin(m_begin);
    if (Write(m_begin, "the changes") != SQLITE_DONE) {
        return false;
    }
    if (!WriteChanges(written)) {
        Abandon();
        return false;
    }
    StatementUse commit(m_commit);
    if (Write(m_commit, "the changes") != SQLITE_DONE) {
        Abandon();
        return false;
    }
    m_unsavedDeleteAll = false;
    for (Unsaved::iterator change : written) {
        m_unsaved.erase(change);
    }
    if (!m_unsaved.empty()) {
        return false;
    }
    if (m_failing) {
        Log::Info("Preference file \"" + m_path.string() + "\": the changes that could not be written are saved now");
        m_failing = false;
    }
    return true;
}

bool SqlitePreferenceStore::WriteChanges(std::vector<Unsaved::iterator>& written)
{
    if (m_unsavedDeleteAll) {
        StatementUse use(m_deleteAll);
        if (Write(m_deleteAll, "the removal of every key") != SQLITE_DONE) {
            return false;
        }
    }
    for (auto it = m_unsaved.begin(); it != m_unsaved.end(); ++it) {
        // Many of the game's changes store the value the file already holds; they cost no write.
        int result = Holds(it->first, it->second) ? SQLITE_DONE : WriteRow(it->first, it->second);
        if (result == SQLITE_DONE) {
            written.push_back(it);
        } else if (FailsEveryWrite(result)) {
            // A full disk or another program's lock fails the rest the same way; one try a change.
            return false;
        }
        // Otherwise this change cannot be stored; it must not hold back the others.
    }
    return true;
}

bool SqlitePreferenceStore::Holds(std::string_view key, const std::optional<PreferenceValue>& value) const
{
    if (m_get == nullptr) {
        return !value;
    }
    // Compared where SQLite holds the row: this runs for every change of every frame.
    StatementUse use(m_get);
    BindText(m_get, 1, key);
    const int step = sqlite3_step(m_get);
    if (step != SQLITE_ROW) {
        return step == SQLITE_DONE && !value;
    }
    if (!value || ParseKind(ColumnView(m_get, 1)) != KindOf(*value)) {
        return false;
    }
    std::optional<PreferenceValue> stored = FittingValue(m_get, KindOf(*value));
    return stored && SameValue(*stored, *value);
}

void SqlitePreferenceStore::Abandon()
{
    if (sqlite3_get_autocommit(m_db) == 0) {
        StatementUse use(m_rollback);
        sqlite3_step(m_rollback);
    }
    // A failed write may be a full disk: folding the log back and cutting it to nothing frees
    // its space for the next try.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

int SqlitePreferenceStore::WriteRow(std::string_view key, const std::optional<PreferenceValue>& value)
{
    if (!value) {
        StatementUse use(m_delete);
        BindText(m_delete, 1, key);
        return Write(m_delete, "key", key);
    }
    StatementUse use(m_set);
    BindText(m_set, 1, key);
    BindText(m_set, 2, KindName(KindOf(*value)));
    if (const int* number = std::get_if<int>(&*value)) {
        sqlite3_bind_int(m_set, 3, *number);
    } else if (const float* real = std::get_if<float>(&*value)) {
        sqlite3_bind_double(m_set, 3, static_cast<double>(*real));
    } else {
        BindText(m_set, 3, std::get<std::string>(*value));
    }
    return Write(m_set, "key", key);
}

int SqlitePreferenceStore::Write(sqlite3_stmt* statement, std::string_view what, std::string_view key)
{
    int result = statement != nullptr ? sqlite3_step(statement) : SQLITE_READONLY;
    if (result == SQLITE_DONE || m_failing) {
        return result;
    }
    // Once per run of failures: a full disk would otherwise log every change of every frame.
    std::string named = key.empty() ? std::string(what) : std::string(what) + " \"" + std::string(key) + "\"";
    Log::Error("Preference file \"" + m_path.string() + "\": cannot write " + named + ": " +
               (statement != nullptr ? sqlite3_errmsg(m_db) : "the file is open for reading only") +
               "; changes are kept in memory and written again at the next change");
    m_failing = true;
    return result;
}

void SqlitePreferenceStore::KeepUnsaved(std::string_view key, std::optional<PreferenceValue> value)
{
    if (auto read = m_read.find(key); read != m_read.end()) {
        m_read.erase(read);
    }
    m_unsaved.insert_or_assign(std::string(key), std::move(value));
}

} // namespace engine
