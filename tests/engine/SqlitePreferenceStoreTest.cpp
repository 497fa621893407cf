/*
 * Exercises the SQLite-backed preference store against real files, each test in its own temporary
 * folder. The tests write through the store and then check the result along a second path: a
 * reopened store, the file's raw bytes, or a separate SQLite connection. They cover what is stored
 * and read back, which files are refused without being altered, who may hold the save, and when
 * changes reach the disk. A writing store holds the save until it is destroyed, so a test has to
 * release one store before it can open the next for writing.
 */
#include "engine/SqlitePreferenceStore.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable
        // string, and afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "forgeyard-prefs-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
    }
    ~TempFolder()
    {
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Binary mode keeps every byte as it is on disk, so two results can be compared to prove a file
// was not altered. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses a plain SQLite connection, so it can build files the store itself would not write. A failed
// ASSERT leaves only this function; the calling test carries on with the failure recorded.
void RunSql(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing the last connection to a database in WAL mode folds the log into the file and
    // removes the side files, so callers find a single finished file.
    sqlite3_close(db);
}

/// The number of entries in the folder of `file` (the file itself included).
long FilesBeside(const std::filesystem::path& file)
{
    // A default-constructed iterator marks the end. The walk does not descend, so a subfolder
    // would count as one entry.
    return std::distance(std::filesystem::directory_iterator(file.parent_path()), std::filesystem::directory_iterator());
}

/// The first of the file's journal files that exists, or "".
std::string JournalFileBeside(const std::filesystem::path& file)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (std::filesystem::exists(file.string() + suffix)) {
            return suffix;
        }
    }
    return "";
}

// Stricter than the variant's own equality, which would let a changed zero sign through.
bool SameValue(const engine::PreferenceValue& a, const engine::PreferenceValue& b)
{
    // The kind has to match first: int 5 and float 5.0 are different values here.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        // Comparing bits tells -0.0f from 0.0f, which == treats as equal.
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // The "save" folder is not made by TempFolder. The store has to create it, or a test does so
    // before placing a file there by hand; its entries are then just the save and whatever was put
    // beside it.
    std::filesystem::path File() const { return m_folder.Path() / "save" / "prefs.db"; }
    // Returns null when opening fails and records the error text as a test failure. EXPECT does
    // not stop the test, so callers assert on the pointer before using it.
    std::unique_ptr<engine::SqlitePreferenceStore> OpenStore()
    {
        auto result = engine::SqlitePreferenceStore::Open(File());
        EXPECT_NE(result.store, nullptr) << result.error;
        return std::move(result.store);
    }

    // GoogleTest builds a new fixture for each test, so no save carries over. The folder goes with
    // the fixture, after the stores local to the test body are closed.
    TempFolder m_folder;
};

// Values that a careless conversion would change: the int limits, the largest and smallest floats,
// a negative zero, and text that looks like a number but has to stay text. 16777217 is 2^24 + 1,
// which a float cannot hold, so the literal is already 16777216 and must come back as that. The
// quotes, tab and newline would break SQL built by pasting strings together.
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
        // These reads may be answered from memory; the same loop after the reopen shows what the
        // file holds.
        for (size_t i = 0; i < std::size(VALUES); ++i) {
            auto read = store->Get("k" + std::to_string(i));
            ASSERT_TRUE(read.has_value()) << i;
            EXPECT_TRUE(SameValue(*read, VALUES[i])) << i;
        }
    }
    // The inner scope has ended by now, so the first store has let go of the save and this open
    // can succeed.
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    for (size_t i = 0; i < std::size(VALUES); ++i) {
        auto read = reopened->Get("k" + std::to_string(i));
        ASSERT_TRUE(read.has_value()) << i;
        EXPECT_TRUE(SameValue(*read, VALUES[i])) << i;
    }
}

// Four calls to Set on three keys must leave three entries, with "b" holding its later float and
// not its first int.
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
    // Keys sort by byte value, not by alphabet: 'C' is 0x43 and comes before 'a', 0x61.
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
    // Setting a key again shows that the emptied save is still usable, not just empty.
    reopened->Set("Level", 2);
    EXPECT_EQ(reopened->List().size(), 1u);
}

TEST_F(SqlitePreferenceStoreTest, CreatesTheFileAndItsFolder)
{
    // Guards the test's own premise: without it, a folder that already existed would make the
    // check below prove nothing.
    ASSERT_FALSE(std::filesystem::exists(File().parent_path()));
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(SqlitePreferenceStoreTest, AcceptsAnEmptyFileAsANewStore)
{
    std::filesystem::create_directories(File().parent_path());
    // Leaves a file of zero bytes. SQLite takes such a file for an empty database, so it is told
    // apart from a file with foreign content, which is refused.
    std::ofstream(File()).close();
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Set("Mine", 3);
    EXPECT_TRUE(store->Has("Mine"));
}

TEST_F(SqlitePreferenceStoreTest, RefusesAFileThatIsNotSqliteAndLeavesItUntouched)
{
    std::filesystem::create_directories(File().parent_path());
    // 18 bytes of text plus 5000 more make 5018, longer than a 4096-byte page, so the refusal
    // cannot rest on the file being too short.
    const std::string bytes = std::string("Coin=12.5\nLevel=3\n") + std::string(5000, 'x');
    std::ofstream(File(), std::ios::binary) << bytes;

    auto result = engine::SqlitePreferenceStore::Open(File());
    EXPECT_EQ(result.store, nullptr);
    EXPECT_NE(result.error.find(File().string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("not a SQLite database"), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(File()), bytes);
    // The count of one shows that the refused open left no journal or lock file next to the text
    // file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SqlitePreferenceStoreTest, RefusesADatabaseThatIsNotOursAndLeavesItUntouched)
{
    // A valid SQLite database that must be refused, with the SQL that builds it.
    struct Case {
        const char* name;
        const char* sql;
    };
    // The second case has a proper prefs table, so finding that table is not enough: an extra
    // table makes the database foreign. The third lacks the kind column. The fourth keeps its WAL
    // mode in the file itself, so an ordinary open and read would create side files.
    const Case cases[] = {
        {"other table", "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'a');"},
        {"prefs beside another table",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL); CREATE TABLE t(x);"},
        {"prefs of another shape", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"},
        {"database in WAL mode", "PRAGMA journal_mode = WAL; CREATE TABLE notes(text TEXT);"},
    };
    std::filesystem::create_directories(File().parent_path());
    for (const Case& c : cases) {
        // RunSql adds to whatever database is there, so each case has to start without the file of
        // the one before.
        std::filesystem::remove(File());
        RunSql(File(), c.sql);
        const std::string before = ReadBytes(File());

        auto result = engine::SqlitePreferenceStore::Open(File());
        EXPECT_EQ(result.store, nullptr) << c.name;
        EXPECT_NE(result.error.find(File().string()), std::string::npos) << c.name << ": " << result.error;
        EXPECT_EQ(ReadBytes(File()), before) << c.name;
        EXPECT_EQ(FilesBeside(File()), 1) << c.name << ": no journal or lock file beside a refused file";
    }
}

TEST_F(SqlitePreferenceStoreTest, OneWriterHoldsTheSaveWhileReadersStillRead)
{
    auto writer = OpenStore();
    ASSERT_NE(writer, nullptr);
    writer->Set("Coin", std::string("10"));

    // Both stores live in this one process, so the lock has to work between two opens of the same
    // process and not just between programs.
    auto second = engine::SqlitePreferenceStore::Open(File());
    EXPECT_EQ(second.store, nullptr);
    EXPECT_NE(second.error.find("another game or prefs command is using it"), std::string::npos) << second.error;

    auto reader = engine::SqlitePreferenceStore::Open(File(), engine::SqlitePreferenceStore::Access::ReadOnly);
    ASSERT_NE(reader.store, nullptr) << reader.error;
    // Asking for the absent key first matters: a reader that remembered the absence would miss the
    // value written next.
    EXPECT_FALSE(reader.store->Get("Level").has_value());
    writer->Set("Level", 4);
    EXPECT_EQ(std::get<int>(*reader.store->Get("Level")), 4) << "the reader sees the writer's latest change";
    writer->Set("Level", 5);
    EXPECT_EQ(std::get<int>(*reader.store->Get("Level")), 5) << "a reader keeps no answer of its own";
    EXPECT_EQ(reader.store->ReadAll().entries.size(), 2u);

    // The writer has to be destroyed first, since OpenStore asks for write access.
    writer.reset();
    EXPECT_NE(OpenStore(), nullptr) << "the lock goes with its holder";
}

// The holder may answer reads from memory, so each kind of change (set, delete, delete all) is
// checked against a key that was read before it.
TEST_F(SqlitePreferenceStoreTest, WhatTheHolderReadFollowsEveryChangeItMakes)
{
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Set("Coin", std::string("10"));
    EXPECT_EQ(std::get<std::string>(*store->Get("Coin")), "10");
    EXPECT_FALSE(store->Get("Level").has_value()) << "an absent key is read once, then kept as absent";
    // From here on changes wait for EndFrame, which gives two moments to check: while a change is
    // pending and after it is written.
    store->GatherUntilFrameEnd();
    // Turns an absent key into -1, a value the test does not store, so one comparison covers both
    // cases.
    const auto level = [&store] { return store->Get("Level") ? std::get<int>(*store->Get("Level")) : -1; };
    // The 3 replaces a remembered absence and the 4 replaces a remembered value; each must show at
    // once and still show after the write.
    for (int value : {3, 4}) {
        store->Set("Level", value);
        EXPECT_EQ(level(), value) << "before its frame's write";
        store->EndFrame();
        EXPECT_EQ(level(), value) << "after it";
    }
    store->Delete("Coin");
    store->EndFrame();
    EXPECT_FALSE(store->Get("Coin").has_value());
    store->DeleteAll();
    store->EndFrame();
    EXPECT_EQ(level(), -1);
    store.reset();
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->List().empty()) << "the file holds what was read back";
}

TEST_F(SqlitePreferenceStoreTest, BadRowsAreKeptListedAndReadAsAbsentUntilTheKeyIsSetAgain)
{
    // One row whose kind and stored value do not agree, or whose kind is unknown. `value` is the
    // SQL literal to insert and `text` is how the store should show it.
    struct Case {
        const char* key;
        const char* kind;
        const char* value;
        const char* text;
    };
    // 4294967296 is 2^32, too large for a 32-bit int; cutting it down would silently give 0, so it
    // must read as absent. 2.5 under "int" must not be rounded, and the number 5 under "string"
    // must not be turned into text by Get.
    const Case cases[] = {
        {"Floor_Sword", "int", "'abc'", "abc"},
        {"Level", "int", "4294967296", "4294967296"},
        {"Mine", "int", "2.5", "2.5"},
        {"EXP", "float", "'x'", "x"},
        {"Coin", "string", "5", "5"},
        {"Odd", "blob", "x'6869'", "hi"},
    };
    std::filesystem::create_directories(File().parent_path());
    // The value column has no declared type, so SQLite stores each literal as given: 'abc' stays
    // text and 5 stays an integer. With a typed column some of these mismatches could be converted
    // away on insert.
    RunSql(File(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                   "INSERT INTO prefs VALUES('Good', 'int', 7);");
    for (const Case& c : cases) {
        std::string insert = std::string("INSERT INTO prefs VALUES('") + c.key + "', '" + c.kind + "', " + c.value + ");";
        RunSql(File(), insert.c_str());
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr) << "a save with bad rows is still ours";
    for (const Case& c : cases) {
        // Get and Find differ on purpose: Get treats the bad row as absent, so the game falls back
        // as for a missing key, while Find still shows the row with its original kind and its
        // value as text.
        EXPECT_FALSE(store->Get(c.key).has_value()) << c.key;
        std::optional<engine::PreferenceEntry> row = store->Find(c.key);
        ASSERT_TRUE(row.has_value()) << c.key;
        EXPECT_EQ(row->badKind, std::optional<std::string>(c.kind)) << c.key;
        EXPECT_TRUE(SameValue(row->value, std::string(c.text))) << c.key;
    }
    std::vector<engine::PreferenceEntry> listed = store->List();
    // The extra entry is the "Good" row, which must stay readable among the bad ones.
    ASSERT_EQ(listed.size(), std::size(cases) + 1);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const auto& entry) { return entry.Bad(); }),
              static_cast<long>(std::size(cases)));
    EXPECT_EQ(std::get<int>(*store->Get("Good")), 7);

    store->Set("Floor_Sword", 2);
    // Reopening proves that the repaired row reached the file and was not just replaced in memory.
    store.reset();
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(std::get<int>(*reopened->Get("Floor_Sword")), 2) << "the next change rewrites the row";
    reopened->DeleteAll();
    EXPECT_TRUE(reopened->List().empty());
}

TEST_F(SqlitePreferenceStoreTest, ADamagedSaveIsRefusedAsDamagedAndNeverWritten)
{
    // One kind of damage to a healthy save, and a phrase the refusal has to contain.
    struct Case {
        const char* name;
        /// Page (from 1) and offset inside it where the bytes land; page 0: the key index's page.
        int page;
        // A negative offset counts back from the end of the page.
        int offset;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"key index text", 0, -40, "\xff\x13\x77\x00\x42\x42", "damaged"},
        {"key index cell pointers", 0, 8, "\xff\x13\x77\x00\x42\x42", "damaged"},
        {"table cell pointers", 2, 8, "\xff\x13\x77\x00\x42\x42", "damaged"},
        {"table page header", 2, 3, "\xff\x13\x77\x00\x42\x42", "damaged"},
        {"database header", 1, 100, "\xff\x13\x77\x00\x42\x42", "damaged"},
        {"file signature", 1, 0, "\xff\x13\x77\x00\x42\x42", "not a SQLite database"},
    };
    {
        // Builds the healthy save. The scope closes the store before the bytes are read, since
        // recent commits may still sit in the log beside the file while it is open.
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 13; ++i) {
            store->Set("Key" + std::to_string(i), i);
        }
    }
    const std::string good = ReadBytes(File());
    constexpr int PAGE = 4096;
    // The cases reach into page 3, so the save must have at least three whole pages: the schema,
    // the table and the key index.
    ASSERT_GE(good.size(), 3u * PAGE);
    for (const Case& c : cases) {
        const int page = c.page == 0 ? 3 : c.page;
        // Turns page and offset into a file position. Page 0 stands for page 3, so offset -40
        // lands at 2 * 4096 + 4056 = 12248; page 2 with offset 8 lands at 4104.
        const int at = (page - 1) * PAGE + (c.offset < 0 ? PAGE + c.offset : c.offset);
        // Each case starts from the healthy bytes, so damage does not add up. Replacing the same
        // number of bytes keeps the file's length, leaving the content as the sole difference.
        std::string damaged = good;
        damaged.replace(static_cast<size_t>(at), c.bytes.size(), c.bytes);
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << damaged;

        // Reading alone must refuse the damage too, and neither way of opening may repair the file
        // or leave a journal beside it.
        for (auto access : {engine::SqlitePreferenceStore::Access::ReadWrite,
                            engine::SqlitePreferenceStore::Access::ReadOnly}) {
            auto result = engine::SqlitePreferenceStore::Open(File(), access);
            EXPECT_EQ(result.store, nullptr) << c.name;
            EXPECT_NE(result.error.find(c.said), std::string::npos) << c.name << ": " << result.error;
            EXPECT_EQ(ReadBytes(File()), damaged) << c.name;
            EXPECT_EQ(JournalFileBeside(File()), "") << c.name;
        }
    }
    // Keeps two whole pages and 100 bytes of the third, 8292 in total, so the key index is cut
    // off.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << good.substr(0, 2 * PAGE + 100);
    auto truncated = engine::SqlitePreferenceStore::Open(File());
    EXPECT_NE(truncated.error.find("damaged (") , std::string::npos) << truncated.error;
    EXPECT_NE(truncated.error.find("to start over, move the file away or delete it"), std::string::npos);
}

TEST_F(SqlitePreferenceStoreTest, PathsThatAreNoRegularFileAreRefusedBeforeAnythingIsCreated)
{
    std::filesystem::create_directories(File().parent_path());
    const std::filesystem::path fifo = File().parent_path() / "pipe";
    // Opening a FIFO for reading normally blocks until someone writes to it. A store that opened
    // the path before checking its type could hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        const char* said;
    };
    const Case cases[] = {
        {"", "the path is empty"},
        {File().parent_path(), "it is a folder"},
        {"/dev/null", "it is not a regular file"},
        {fifo, "it is not a regular file"},
    };
    // Other programs on this machine may have left these; the refusals must not make them.
    const std::filesystem::path nullSides[] = {"/dev/null-journal", "/dev/null-wal", "/dev/null.lock"};
    std::vector<bool> nullSidesBefore;
    for (const auto& side : nullSides) {
        nullSidesBefore.push_back(std::filesystem::exists(side));
    }
    for (const Case& c : cases) {
        for (auto access : {engine::SqlitePreferenceStore::Access::ReadWrite,
                            engine::SqlitePreferenceStore::Access::ReadOnly}) {
            auto result = engine::SqlitePreferenceStore::Open(c.path, access);
            EXPECT_EQ(result.store, nullptr) << c.path;
            EXPECT_NE(result.error.find(c.said), std::string::npos) << c.path << ": " << result.error;
        }
    }
    // Just the pipe itself may be in the folder; the refused opens added nothing.
    EXPECT_EQ(FilesBeside(fifo), 1);
    for (size_t i = 0; i < std::size(nullSides); ++i) {
        // Fails only for a file that was absent before and exists now, so leftovers of other
        // programs do not count.
        EXPECT_FALSE(!nullSidesBefore[i] && std::filesystem::exists(nullSides[i])) << nullSides[i];
    }
}

TEST_F(SqlitePreferenceStoreTest, AFailedWriteIsKeptInMemoryAndWrittenAtTheNextChange)
{
    engine::LogCapture log;
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Set("Level", 1);
    store->Set("Gone", 1);

    // A plain SQLite connection does not ask for the store's own writer lock, so it can take
    // SQLite's write lock while the store is open. Until the COMMIT below, the store's writes fail
    // but its reads go on.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << "another program's lock";
    store->Set("Level", 5);
    store->Set("EXP", 2.5f);
    store->Delete("Gone");
    EXPECT_EQ(std::get<int>(*store->Get("Level")), 5) << "play goes on from memory";
    EXPECT_FALSE(store->Has("Gone"));
    // The two are Level and EXP; the deletion of Gone counts although it could not be written.
    EXPECT_EQ(store->List().size(), 2u);
    EXPECT_FALSE(store->WriteUnsaved());
    // Three changes and one explicit WriteUnsaved have failed by now, yet a single error is
    // logged.
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    EXPECT_EQ(errors.size(), 1u) << "said once, not at every change";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // This change is unrelated to the kept ones; making it is what carries them to the file.
    store->Set("MeltingNum", 3);
    EXPECT_TRUE(store->WriteUnsaved());
    store.reset();

    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(std::get<int>(*reopened->Get("Level")), 5);
    EXPECT_EQ(std::get<float>(*reopened->Get("EXP")), 2.5f);
    EXPECT_EQ(std::get<int>(*reopened->Get("MeltingNum")), 3);
    // A failed deletion has to be kept like a failed value, or the key would come back after a
    // restart.
    EXPECT_FALSE(reopened->Has("Gone"));
}

namespace {

/// Reads the file through a connection of its own, as another program (or a crash) sees it.
std::optional<std::string> ValueOnDisk(const std::filesystem::path& file, const char* key)
{
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    // An open that fails and a key that is not there both give nullopt. Values come back as text
    // whatever their kind, so an int 12 reads as "12".
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(query) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into the string before the
            // statement is finalized.
            value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        sqlite3_finalize(query);
    }
    // Has to follow the finalize, because sqlite3_close refuses to close while a statement is
    // open. It also runs after a failed open, since SQLite can hand out a handle even then.
    sqlite3_close(db);
    return value;
}

} // namespace

TEST_F(SqlitePreferenceStoreTest, AFrameOfChangesIsOneCommitAtTheFrameEndAndUnchangedValuesWriteNothing)
{
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Set("Coins", 10);
    store->Set("Gone", 1);
    store->GatherUntilFrameEnd();
    // Set before gathering wrote at once, so the count starts from here and the checks below use
    // differences.
    const long long before = store->Commits();

    store->Set("Coins", 11);
    store->Set("Coins", 12);
    store->Set("EXP", 2.5f);
    store->Set("Name", std::string("forge"));
    store->Delete("Gone");
    EXPECT_EQ(std::get<int>(*store->Get("Coins")), 12) << "a read sees the latest change";
    EXPECT_FALSE(store->Has("Gone"));
    // Coins, EXP and Name remain: the two changes to Coins are one entry and Gone is deleted but
    // not yet written.
    EXPECT_EQ(store->List().size(), 3u);
    EXPECT_EQ(store->Commits(), before) << "nothing is written before the frame ends";
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), "10") << "the file holds the last frame's state";

    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 1) << "the whole frame in one commit";
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), "12");
    EXPECT_EQ(ValueOnDisk(File(), "Name"), "forge");
    EXPECT_EQ(ValueOnDisk(File(), "Gone"), std::nullopt);

    // Neither an empty frame nor a frame that sets the stored values again may add a commit.
    store->EndFrame();
    store->Set("Coins", 12);
    store->Set("EXP", 2.5f);
    store->Set("Name", std::string("forge"));
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 1) << "frames without a change write nothing";

    store->Set("Coins", 13);
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 2);
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), "13");
}

// GatherUntilFrameEnd is not called here, so each real change commits by itself and the count
// shows exactly which calls wrote.
TEST_F(SqlitePreferenceStoreTest, WrittenAtOnceAStoredValueSetAgainWritesNothingButAnotherKindDoes)
{
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Set("Level", 5);
    const long long before = store->Commits();
    store->Set("Level", 5);
    EXPECT_EQ(store->Commits(), before);
    store->Set("Level", 5.0f);
    EXPECT_EQ(store->Commits(), before + 1) << "5.0 is another kind than 5";
    EXPECT_EQ(std::get<float>(*store->Get("Level")), 5.0f);
    store->Set("Level", 6.0f);
    EXPECT_EQ(store->Commits(), before + 2) << "each change on its own is written at once";

    // Changes the value behind the store's back and leaves the kind as float, which makes the row
    // bad. The store has to notice this change from another connection.
    RunSql(File(), "UPDATE prefs SET value = 'abc' WHERE key = 'Level'");
    ASSERT_TRUE(store->Find("Level")->Bad());
    // The bad row is shown with the text "abc", equal to the new value. Skipping the write on that
    // match would leave the wrong kind in the file.
    store->Set("Level", std::string("abc"));
    EXPECT_EQ(store->Commits(), before + 3) << "a bad row is rewritten even when its text matches";
    EXPECT_FALSE(store->Find("Level")->Bad());
}

TEST_F(SqlitePreferenceStoreTest, GatheredChangesThatFailStayInMemoryAndAreWrittenWithALaterFrameOrAtTheEnd)
{
    engine::LogCapture log;
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->GatherUntilFrameEnd();
    store->Set("Level", 1);
    store->EndFrame();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << "another program's lock";
    const long long before = store->Commits();
    store->Set("Level", 2);
    store->Set("EXP", 0.5f);
    store->EndFrame();
    // The second frame has nothing new, and the error count below shows it adds no further
    // message.
    store->EndFrame();
    EXPECT_EQ(std::get<int>(*store->Get("Level")), 2) << "play goes on from memory";
    EXPECT_EQ(store->Commits(), before);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_FALSE(store->WriteUnsaved());

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The lock is already gone, so the old value on disk shows that nothing is written until a
    // later change prompts it.
    EXPECT_EQ(ValueOnDisk(File(), "Level"), "1") << "a frame with no new change does not retry";
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before);
    store->Set("MeltingNum", 3);
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 1) << "the kept changes go with the next frame's";
    EXPECT_EQ(ValueOnDisk(File(), "Level"), "2");
    EXPECT_EQ(ValueOnDisk(File(), "EXP"), "0.5");

    store->Set("Level", 3);
    // There is no EndFrame after the last Set, so destroying the store is what has to write it.
    store.reset();
    EXPECT_EQ(ValueOnDisk(File(), "Level"), "3") << "closing the store writes the frame in progress";
}

namespace {

/// Leaves `sql`'s changes to the save only in a write-ahead log beside it (as a killed game
/// would), with or without its shared-memory index.
void LeaveInWal(const std::filesystem::path& file, const char* sql, bool keepShm)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Turning off automatic checkpoints keeps the changes in the log instead of letting SQLite
    // fold them into the main file.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The last connection to close would normally fold the log in and delete it; this setting
    // prevents that.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_TRUE(std::filesystem::exists(file.string() + "-wal"));
    if (!keepShm) {
        // SQLite can rebuild the index from the log, so the save is still complete without it.
        std::filesystem::remove(file.string() + "-shm");
    }
}

} // namespace

TEST_F(SqlitePreferenceStoreTest, AWriteAheadLogBesideTheSaveIsCheckedWithItBeforeAnythingIsWritten)
{
    // SQL left in the log, whether the index file stays, and whether the save must still open.
    struct Case {
        const char* name;
        const char* sql;
        bool keepShm;
        bool accepted;
    };
    // The main file looks like a proper save in each case. A check that skipped the log would
    // accept the triggers and the view, and a trigger would then run on the store's own updates.
    const Case cases[] = {
        {"a row", "INSERT INTO prefs VALUES('Level', 'int', 7)", false, true},
        {"a trigger", "CREATE TABLE loot(x); CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN INSERT INTO loot VALUES(1); END",
         false, false},
        {"a trigger, index kept", "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END", true, false},
        {"a view", "CREATE VIEW v AS SELECT * FROM prefs", false, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(File().parent_path());
        // The temporary store is destroyed at the end of this statement, which writes the save and
        // frees it for LeaveInWal.
        OpenStore()->Set("Coin", std::string("10"));
        LeaveInWal(File(), c.sql, c.keepShm);
        const std::string before = ReadBytes(File());
        const std::string walBefore = ReadBytes(File().string() + "-wal");

        // The store opened in one pass is closed before the next, so the two ways of opening do
        // not block each other.
        for (auto access : {engine::SqlitePreferenceStore::Access::ReadOnly, engine::SqlitePreferenceStore::Access::ReadWrite}) {
            auto opened = engine::SqlitePreferenceStore::Open(File(), access);
            EXPECT_EQ(opened.store != nullptr, c.accepted) << c.name << ": " << opened.error;
            if (opened.store) {
                EXPECT_EQ(std::get<int>(*opened.store->Get("Level")), 7) << c.name << ": the log is part of the save";
            } else {
                EXPECT_NE(opened.error.find("it is a database of another program"), std::string::npos) << opened.error;
                EXPECT_EQ(ReadBytes(File()), before) << c.name;
                EXPECT_EQ(ReadBytes(File().string() + "-wal"), walBefore) << c.name;
            }
        }
        // An accepted save ends as one file, its log folded in. A refused one keeps its database
        // and log, plus the index where that was kept: 2 or 3 entries.
        EXPECT_EQ(FilesBeside(File()), c.accepted ? 1 : (c.keepShm ? 3 : 2)) << c.name << ": no copy left behind";
    }
}

TEST_F(SqlitePreferenceStoreTest, ASecondWriterIsRefusedOnAnyNameOfTheSameFile)
{
    auto writer = OpenStore();
    ASSERT_NE(writer, nullptr);
    const std::filesystem::path folder = File().parent_path();
    std::filesystem::create_hard_link(File(), folder / "hard.db");
    std::filesystem::create_symlink(File(), folder / "soft.db");
    // A hard link, a symbolic link and a path with a "." in it are different names for one file.
    // The lock therefore has to follow the file and not the spelling of its path.
    for (const std::filesystem::path& name : {folder / "hard.db", folder / "soft.db", folder / "." / "prefs.db"}) {
        auto second = engine::SqlitePreferenceStore::Open(name);
        EXPECT_EQ(second.store, nullptr) << name;
        EXPECT_NE(second.error.find("another game or prefs command is using it"), std::string::npos) << second.error;
    }
    writer.reset();
    EXPECT_NE(engine::SqlitePreferenceStore::Open(folder / "hard.db").store, nullptr) << "the lock goes with its holder";
}

TEST_F(SqlitePreferenceStoreTest, TheWriteAheadLogStaysAFewPagesHoweverManyCommits)
{
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    std::uintmax_t largest = 0;
    // Each round makes two commits, as no gathering is on, so about 6000 go through the log.
    for (int commit = 0; commit < 3000; ++commit) {
        store->Set("Coin", std::to_string(commit));
        store->Set("Level", commit);
        // file_size throws when the file is missing, so this also relies on the log existing while
        // the store is open.
        largest = std::max(largest, std::filesystem::file_size(File().string() + "-wal"));
    }
    // The limit is 163840 bytes. With 4096-byte pages a log frame takes 4120 bytes, so at most 39
    // frames fit.
    EXPECT_LE(largest, 160u * 1024u) << "folded back often, cut back after";
}

TEST_F(SqlitePreferenceStoreTest, ChangesLetWaitAreWrittenOnceTheirTimeIsUpOrWithAnyOtherChange)
{
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    double now = 0.0;
    store->GatherUntilFrameEnd();
    // Takes the test for keys that may wait, the longest wait in seconds and a clock. The clock
    // reads `now`, so the test moves time by hand and does not sleep.
    store->LetWait([](std::string_view key) { return key == "Coins" || key == "MeltingNum"; }, 1.0,
                   [&now] { return now; });
    const long long before = store->Commits();
    // Frames of 1/30 s: idle changes wait up to a second from the first one.
    for (int frame = 1; frame <= 29; ++frame) {
        // Runs from 1/30 s to 29/30 s, a span of 28/30 s. Coins changes in every frame, so a wait
        // that restarted at each change would not be over at the next step either.
        now = frame / 30.0;
        store->Set("Coins", frame);
        store->EndFrame();
    }
    EXPECT_EQ(store->Commits(), before) << "0.93 s after the first idle change";
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), std::nullopt);
    // 31/30 s is one full second after the first change at 1/30 s, so Coins goes out now together
    // with the new MeltingNum.
    now = 31.0 / 30.0;
    store->Set("MeltingNum", 4);
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 1) << "a second after the first one";
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), "29");
    EXPECT_EQ(ValueOnDisk(File(), "MeltingNum"), "4");

    // The last commit ended the earlier wait; this change starts a new one and is not due after a
    // mere 0.1 s.
    now += 0.1;
    store->Set("Coins", 100);
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 1);
    now += 0.1;
    // Floor_Sword is not among the keys that may wait, so its frame commits and includes the
    // pending Coins.
    store->Set("Floor_Sword", 2);
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 2) << "a change that may not wait takes the waiting ones along";
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), "100");

    now += 0.1;
    store->Set("Coins", 70);
    // Ends the wait for this frame only by request; the write itself still happens in EndFrame.
    store->WriteAtFrameEnd();
    store->EndFrame();
    EXPECT_EQ(store->Commits(), before + 3) << "asked for at once";
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), "70");

    now += 0.1;
    store->Set("Coins", 71);
    // Writes in the middle of a frame, with neither EndFrame nor the wait being over.
    EXPECT_TRUE(store->WriteUnsaved()) << "leaving (a lost focus, the end) writes what waits";
    EXPECT_EQ(ValueOnDisk(File(), "Coins"), "71");
}
