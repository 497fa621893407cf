/*
 * Builds a save file in two stages: the game's store creates the database, then plain SQLite
 * inserts the rows, past the store's own typing. ParseRows turns text into those rows, and
 * BindValue picks the column type of each value. The constructor and destructor both call Remove,
 * so a file lives only as long as its object.
 */
#include "RawSave.h"

#include "engine/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cmath>

namespace fuzz {

namespace {

void BindValue(sqlite3_stmt* statement, const RawRow& row)
{
    const char* first = row.value.data();
    const char* last = first + row.value.size();
    long long whole = 0;
    double real = 0.0;
    auto wholeRead = std::from_chars(first, last, whole);
    auto realRead = std::from_chars(first, last, real);
    // The whole text must be consumed: for kind "int", "12" is bound as an integer, while "12x",
    // "1.5" and a number too big for long long are bound as text.
    if (row.kind == "int" && !row.value.empty() && wholeRead.ec == std::errc() && wholeRead.ptr == last) {
        sqlite3_bind_int64(statement, 3, whole);
    } else if (row.kind == "float" && !row.value.empty() && realRead.ec == std::errc() && realRead.ptr == last &&
               std::isfinite(real)) {
        // SQLite would store a NaN as NULL: such a value goes in as its text.
        sqlite3_bind_double(statement, 3, real);
    } else {
        sqlite3_bind_text(statement, 3, row.value.c_str(), static_cast<int>(row.value.size()), SQLITE_TRANSIENT);
    }
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

RawSave::RawSave(std::string_view name)
    : m_path(std::filesystem::temp_directory_path() /
             ("forgeyard-" + std::string(name) + "-" + std::to_string(getpid()) + ".db"))
{
    // Clears what an earlier process with the same id may have left behind.
    Remove();
}

RawSave::~RawSave() { Remove(); }

bool RawSave::Write(const std::vector<RawRow>& rows) const
{
    // The temporary store is destroyed at the end of this condition, so it is closed before SQLite
    // opens the file directly.
    if (engine::SqlitePreferenceStore::Open(m_path).store == nullptr) {
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(m_path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)", -1, &insert, nullptr);
    // One transaction around all rows avoids a commit for each of them.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const RawRow& row : rows) {
        BindText(insert, 1, row.key);
        BindText(insert, 2, row.kind);
        BindValue(insert, row);
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The statement goes first, since sqlite3_close refuses with SQLITE_BUSY while one is still
    // open.
    sqlite3_finalize(insert);
    return sqlite3_close(db) == SQLITE_OK;
}

std::vector<RawRow> RawSave::ParseRows(std::string_view text)
{
    std::vector<RawRow> rows;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos check, end + 1 would wrap to 0 and the last line would be read for
        // ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        size_t tab1 = line.find('\t');
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            continue;
        }
        // Only the first two tabs split the line; later ones stay in the value.
        rows.push_back({std::string(line.substr(0, tab1)), std::string(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                        std::string(line.substr(tab2 + 1))});
    }
    return rows;
}

void RawSave::Remove() const
{
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
        std::filesystem::remove(m_path.string() + suffix, ignored);
    }
}

} // namespace fuzz
