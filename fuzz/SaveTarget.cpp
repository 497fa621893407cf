#include "FuzzTargets.h"

#include "FuzzGame.h"
#include "engine/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

namespace {

constexpr int FRAMES = 300;

struct Row {
    std::string key, kind, value;
};

std::vector<Row> ParseRows(std::string_view text)
{
    std::vector<Row> rows;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        size_t tab1 = line.find('\t');
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            continue;
        }
        rows.push_back({std::string(line.substr(0, tab1)), std::string(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                        std::string(line.substr(tab2 + 1))});
    }
    return rows;
}

/// Binds the value as the column type a real save uses for its kind when it reads as one,
/// as text otherwise: a row can be well formed or bad in every way a file can hold.
void BindValue(sqlite3_stmt* statement, const Row& row)
{
    const char* first = row.value.data();
    const char* last = first + row.value.size();
    long long whole = 0;
    double real = 0.0;
    if (row.kind == "int" && std::from_chars(first, last, whole).ptr == last && !row.value.empty()) {
        sqlite3_bind_int64(statement, 3, whole);
    } else if (row.kind == "float" && std::from_chars(first, last, real).ptr == last && !row.value.empty()) {
        sqlite3_bind_double(statement, 3, real);
    } else {
        sqlite3_bind_text(statement, 3, row.value.c_str(), static_cast<int>(row.value.size()), SQLITE_TRANSIENT);
    }
}

bool WriteRows(const std::filesystem::path& path, const std::vector<Row>& rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)", -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Row& row : rows) {
        sqlite3_bind_text(insert, 1, row.key.c_str(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.kind.c_str(), static_cast<int>(row.kind.size()), SQLITE_TRANSIENT);
        BindValue(insert, row);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    return sqlite3_close(db) == SQLITE_OK;
}

/// A save file of the process's own, removed with its side files at the end of the input.
class ScratchSave {
public:
    ScratchSave()
        : m_path(std::filesystem::temp_directory_path() / ("forgeyard-fuzz-" + std::to_string(getpid()) + ".db"))
    {
        Remove();
    }
    ~ScratchSave() { Remove(); }
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    void Remove()
    {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
            std::filesystem::remove(m_path.string() + suffix, ignored);
        }
    }
    std::filesystem::path m_path;
};

} // namespace

void Save(Bytes input)
{
    ScratchSave save;
    if (engine::SqlitePreferenceStore::Open(save.Path()).store == nullptr) {
        return;
    }
    if (!WriteRows(save.Path(), ParseRows(std::string_view(reinterpret_cast<const char*>(input.data()), input.size())))) {
        return;
    }
    engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(save.Path());
    if (opened.store == nullptr) {
        return;
    }
    FuzzGame game(std::move(opened.store));
    game.Run(FRAMES);
}

} // namespace fuzz
