#include "engine/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "forgeyard-prefs-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunSql(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

bool SameValue(const engine::PreferenceValue& a, const engine::PreferenceValue& b)
{
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return m_folder.Path() / "save" / "prefs.db"; }
    std::unique_ptr<engine::SqlitePreferenceStore> OpenStore()
    {
        auto result = engine::SqlitePreferenceStore::Open(File());
        EXPECT_NE(result.store, nullptr) << result.error;
        return std::move(result.store);
    }

    TempFolder m_folder;
};

const engine::PreferenceValue VALUES[] = {
    0, -5, INT_MAX, INT_MIN, 12.5f, 0.1f, -0.0f, FLT_MAX, FLT_TRUE_MIN, 16777217.0f,
    std::string(), std::string("12.5"), std::string("铁剑\t\"x'\n"), std::string("1,3,5"),
};

} // namespace

TEST_F(SqlitePreferenceStoreTest, RoundTripsEveryKindExactlyAndPersistsAcrossReopen)
{
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        for (size_t i = 0; i < std::size(VALUES); ++i) {
            store->Set("k" + std::to_string(i), VALUES[i]);
        }
        for (size_t i = 0; i < std::size(VALUES); ++i) {
            auto read = store->Get("k" + std::to_string(i));
            ASSERT_TRUE(read.has_value()) << i;
            EXPECT_TRUE(SameValue(*read, VALUES[i])) << i;
        }
    }
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    for (size_t i = 0; i < std::size(VALUES); ++i) {
        auto read = reopened->Get("k" + std::to_string(i));
        ASSERT_TRUE(read.has_value()) << i;
        EXPECT_TRUE(SameValue(*read, VALUES[i])) << i;
    }
}

TEST_F(SqlitePreferenceStoreTest, OverwritesChangesKindAndListsInKeyOrder)
{
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Set("b", 1);
    store->Set("a", std::string("x"));
    store->Set("b", 2.5f);
    store->Set("C", 3);
    EXPECT_FALSE(store->Has("missing"));
    EXPECT_FALSE(store->Get("missing").has_value());

    auto entries = store->List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "C");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_TRUE(SameValue(entries[2].value, 2.5f));

    store->Delete("a");
    EXPECT_FALSE(store->Has("a"));
    EXPECT_TRUE(store->Has("b"));
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllRemovesEveryKeyForGood)
{
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->Set("Level", 7);
        store->Set("EXP", 12.5f);
        store->DeleteAll();
        EXPECT_TRUE(store->List().empty());
    }
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->List().empty());
    reopened->Set("Level", 2);
    EXPECT_EQ(reopened->List().size(), 1u);
}

TEST_F(SqlitePreferenceStoreTest, CreatesTheFileAndItsFolder)
{
    ASSERT_FALSE(std::filesystem::exists(File().parent_path()));
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(SqlitePreferenceStoreTest, AcceptsAnEmptyFileAsANewStore)
{
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File()).close();
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Set("Mine", 3);
    EXPECT_TRUE(store->Has("Mine"));
}

TEST_F(SqlitePreferenceStoreTest, RefusesAFileThatIsNotSqliteAndLeavesItUntouched)
{
    std::filesystem::create_directories(File().parent_path());
    const std::string bytes = std::string("Coin=12.5\nLevel=3\n") + std::string(5000, 'x');
    std::ofstream(File(), std::ios::binary) << bytes;

    auto result = engine::SqlitePreferenceStore::Open(File());
    EXPECT_EQ(result.store, nullptr);
    EXPECT_NE(result.error.find(File().string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("not a SQLite database"), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(File()), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SqlitePreferenceStoreTest, RefusesADatabaseThatIsNotOursAndLeavesItUntouched)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"other table", "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'a');"},
        {"prefs beside another table",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL); CREATE TABLE t(x);"},
        {"prefs of another shape", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"},
        {"row of another kind", "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                                "INSERT INTO prefs VALUES('a', 'blob', x'00');"},
        {"int row holding text", "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                                 "INSERT INTO prefs VALUES('a', 'int', 'seven');"},
        {"int row out of range", "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                                 "INSERT INTO prefs VALUES('a', 'int', 4294967296);"},
        {"database in WAL mode", "PRAGMA journal_mode = WAL; CREATE TABLE notes(text TEXT);"},
    };
    std::filesystem::create_directories(File().parent_path());
    for (const Case& c : cases) {
        std::filesystem::remove(File());
        RunSql(File(), c.sql);
        const std::string before = ReadBytes(File());

        auto result = engine::SqlitePreferenceStore::Open(File());
        EXPECT_EQ(result.store, nullptr) << c.name;
        EXPECT_NE(result.error.find(File().string()), std::string::npos) << c.name << ": " << result.error;
        EXPECT_EQ(ReadBytes(File()), before) << c.name;
    }
}

TEST_F(SqlitePreferenceStoreTest, KeepsAnOpenStoreUsableFromASecondConnection)
{
    auto first = OpenStore();
    ASSERT_NE(first, nullptr);
    first->Set("Coin", std::string("10"));
    auto second = OpenStore();
    ASSERT_NE(second, nullptr);
    second->Set("Level", 4);
    EXPECT_TRUE(first->Has("Level"));
    EXPECT_EQ(std::get<std::string>(*second->Get("Coin")), "10");
}
