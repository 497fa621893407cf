#include "engine/SqlitePreferenceStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <system_error>

namespace engine {

namespace {

constexpr int BUSY_TIMEOUT_MS = 2000;

/// Resets a kept statement when its use ends, so it can be stepped again.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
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

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
}

/// The value of a row whose columns `kindColumn`, `kindColumn + 1` are kind and value.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* statement, int kindColumn)
{
    std::optional<PreferenceKind> kind = ParseKind(ColumnText(statement, kindColumn));
    if (!kind) {
        return std::nullopt;
    }
    switch (*kind) {
    case PreferenceKind::Int: return PreferenceValue(sqlite3_column_int(statement, kindColumn + 1));
    case PreferenceKind::Float:
        return PreferenceValue(static_cast<float>(sqlite3_column_double(statement, kindColumn + 1)));
    case PreferenceKind::String: return PreferenceValue(ColumnText(statement, kindColumn + 1));
    }
    return std::nullopt;
}

std::string Refusal(const std::filesystem::path& path, std::string_view reason)
{
    return "Cannot use preference file \"" + path.string() + "\": " + std::string(reason) +
           " (the file was left untouched)";
}

/// Nothing when every schema object is the prefs table or its key index; else the reason.
std::optional<std::string> CheckSchemaObjects(sqlite3* db, bool& hasPrefs)
{
    OneShot objects(db, "SELECT type, name FROM sqlite_master");
    if (objects.Result() != SQLITE_OK) {
        if (objects.Result() == SQLITE_NOTADB) {
            return "it is not a SQLite database";
        }
        return std::string("it cannot be read: ") + sqlite3_errmsg(db);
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
        return std::string("it cannot be read: ") + sqlite3_errmsg(db);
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
        return std::string("it cannot be read: ") + sqlite3_errmsg(db);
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

/// Nothing when every row has a known kind and a value of that kind.
std::optional<std::string> CheckPrefsRows(sqlite3* db)
{
    OneShot foreign(db,
                    "SELECT key FROM prefs WHERE NOT ("
                    "(kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
                    " OR (kind = 'float' AND typeof(value) IN ('real', 'integer') AND abs(value) <= 3.4028234663852886e38)"
                    " OR (kind = 'string' AND typeof(value) = 'text')) LIMIT 1");
    if (foreign.Result() != SQLITE_OK) {
        return std::string("it cannot be read: ") + sqlite3_errmsg(db);
    }
    int step = sqlite3_step(foreign.Get());
    if (step == SQLITE_ROW) {
        return "its row \"" + ColumnText(foreign.Get(), 0) + "\" is not an int, float or string preference";
    }
    if (step != SQLITE_DONE) {
        return std::string("it cannot be read: ") + sqlite3_errmsg(db);
    }
    return std::nullopt;
}

/// Reads an existing file through a read-only connection; nothing when it is ours (or an
/// empty database), else the refusal text.
std::optional<std::string> VerifyExisting(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (opened != SQLITE_OK) {
        std::string reason = std::string("it cannot be opened: ") + sqlite3_errstr(opened);
        sqlite3_close(db);
        return Refusal(path, reason);
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    bool hasPrefs = false;
    std::optional<std::string> reason = CheckSchemaObjects(db, hasPrefs);
    if (!reason && hasPrefs) {
        reason = CheckPrefsColumns(db);
    }
    if (!reason && hasPrefs) {
        reason = CheckPrefsRows(db);
    }
    sqlite3_close(db);
    if (reason) {
        return Refusal(path, *reason);
    }
    return std::nullopt;
}

} // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::filesystem::path& path)
{
    std::error_code status;
    bool exists = std::filesystem::exists(path, status);
    if (exists && std::filesystem::is_directory(path, status)) {
        return {nullptr, Refusal(path, "it is a folder")};
    }
    if (exists) {
        if (std::optional<std::string> refusal = VerifyExisting(path)) {
            return {nullptr, *refusal};
        }
    } else if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), status);
        if (status) {
            return {nullptr, "Cannot create the folder of preference file \"" + path.string() + "\": " +
                                 status.message()};
        }
    }
    int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    int opened = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (opened != SQLITE_OK) {
        std::string error = "Cannot open preference file \"" + path.string() + "\": " + sqlite3_errstr(opened);
        sqlite3_close(db);
        return {nullptr, error};
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(db, path));
    if (sqlite3_db_readonly(db, "main") == 1) {
        return {nullptr, "Cannot write preference file \"" + path.string() + "\": it is read-only"};
    }
    std::string error;
    if (!store->Prepare(error)) {
        return {nullptr, "Cannot use preference file \"" + path.string() + "\": " + error};
    }
    return {std::move(store), {}};
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, std::filesystem::path path)
    : m_db(db), m_path(std::move(path))
{
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    for (sqlite3_stmt* statement : {m_get, m_set, m_delete, m_deleteAll, m_list}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
}

bool SqlitePreferenceStore::Prepare(std::string& error)
{
    // WAL plus NORMAL sync: a write is one append to the log, and survives a crash of the game.
    const char* setup = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);";
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&m_get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&m_set, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
        {&m_list, "SELECT key, kind, value FROM prefs ORDER BY key"},
    };
    if (sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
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

std::optional<PreferenceValue> SqlitePreferenceStore::Get(std::string_view key) const
{
    StatementUse use(m_get);
    BindText(m_get, 1, key);
    if (sqlite3_step(m_get) != SQLITE_ROW) {
        return std::nullopt;
    }
    return ReadValue(m_get, 0);
}

void SqlitePreferenceStore::Set(std::string_view key, const PreferenceValue& value)
{
    StatementUse use(m_set);
    BindText(m_set, 1, key);
    BindText(m_set, 2, KindName(KindOf(value)));
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(m_set, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        sqlite3_bind_double(m_set, 3, static_cast<double>(*real));
    } else {
        BindText(m_set, 3, std::get<std::string>(value));
    }
    if (!Step(m_set)) {
        LogWriteError(key);
    }
}

bool SqlitePreferenceStore::Has(std::string_view key) const
{
    StatementUse use(m_get);
    BindText(m_get, 1, key);
    return sqlite3_step(m_get) == SQLITE_ROW;
}

void SqlitePreferenceStore::Delete(std::string_view key)
{
    StatementUse use(m_delete);
    BindText(m_delete, 1, key);
    if (!Step(m_delete)) {
        LogWriteError(key);
    }
}

void SqlitePreferenceStore::DeleteAll()
{
    StatementUse use(m_deleteAll);
    if (!Step(m_deleteAll)) {
        LogWriteError({});
    }
}

std::vector<PreferenceEntry> SqlitePreferenceStore::List() const
{
    StatementUse use(m_list);
    std::vector<PreferenceEntry> entries;
    while (sqlite3_step(m_list) == SQLITE_ROW) {
        if (std::optional<PreferenceValue> value = ReadValue(m_list, 1)) {
            entries.push_back({ColumnText(m_list, 0), std::move(*value)});
        }
    }
    return entries;
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* statement) { return sqlite3_step(statement) == SQLITE_DONE; }

void SqlitePreferenceStore::LogWriteError(std::optional<std::string_view> key) const
{
    std::string what = key ? "key \"" + std::string(*key) + "\"" : std::string("the removal of every key");
    Log::Error("Preference file \"" + m_path.string() + "\": cannot write " + what + ": " + sqlite3_errmsg(m_db));
}

} // namespace engine
