// The program against saves in every state a player's machine can leave them in: odd paths,
// damaged files, bad rows, a save another game holds, writes that fail during play.

#include "ProgramTestFolder.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <vector>

namespace {

// Runs the whole program on save files in a folder of the test's own. Game runs and prefs commands
// share those files, so a test can prepare a save with one command, play on it and read the result
// back with another. The log capture sees the runs' log lines, which is how a test tells whether
// the game started.
class ProgramSaveTest : public ::testing::Test {
protected:
    using Result = ProgramRun;

    static Result Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "forgeyard");
        return ProgramRun::Of(std::move(arguments));
    }
    /// One headless frame of the game on `save`, with any extra arguments.
    static Result PlayOn(const std::string& save, std::vector<std::string> extra = {})
    {
        // One frame is enough for the game to start, read the save and write its defaults.
        std::vector<std::string> arguments = {"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--frames", "1",
                                              "--save", save};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Run(arguments);
    }
    // Returns void because the ASSERT macros leave the function with a plain return. A failure
    // here ends only this helper, and the calling test goes on. sqlite3_open makes the file when
    // it is missing, so this can also build a save from nothing.
    static void RunSql(const std::string& file, const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::set<std::string> Names() const
    {
        // A sorted set makes two listings comparable, since a directory is iterated in no fixed
        // order.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.File(""))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    /// A save the game wrote, with bytes overwritten inside its key index: the table's rows
    /// still read, but the index no longer matches them.
    std::string DamagedSave() const
    {
        const std::string save = m_folder.File("damaged.db");
        // EXPECT is used here, not ASSERT, because ASSERT cannot leave a function that returns a
        // value.
        EXPECT_EQ(PlayOn(save).code, 0);
        std::string bytes = ProgramTestFolder::Read(save);
        constexpr size_t PAGE = 4096;
        EXPECT_GE(bytes.size(), 3 * PAGE);
        // Overwrites 6 bytes at offset 3 * 4096 - 40 = 12248, near the end of the third page,
        // where SQLite places a page's entries first. The length is passed explicitly because the
        // literal holds a zero byte and would otherwise be cut off there. The file keeps its size.
        bytes.replace(3 * PAGE - 40, 6, "\xff\x13\x77\x00\x42\x42", 6);
        return m_folder.Write("damaged.db", bytes);
    }

    ProgramTestFolder m_folder;
    engine::LogCapture m_log;
};

} // namespace

TEST_F(ProgramSaveTest, OddPathsForeignDamagedAndHeldSavesAreRefusedWithTwoBeforeAnythingIsMadeOrWritten)
{
    const std::string folder = m_folder.File("");
    const std::string damaged = DamagedSave();
    // One byte over the limit: 1,048,576 characters and a line end. It is a single comment line,
    // so nothing but the size can get it refused.
    const std::string big = m_folder.Write("big.txt", std::string(1024 * 1024, '#') + "\n");
    const std::string foreign = m_folder.Write("notes.txt", "my notes, not a database\n");
    const std::string held = m_folder.File("held.db");
    ASSERT_EQ(PlayOn(held).code, 0);
    // The game that is playing on `held` while the cases run.
    auto playing = engine::SqlitePreferenceStore::Open(held);
    ASSERT_NE(playing.store, nullptr) << playing.error;
    struct Case {
        std::vector<std::string> arguments;
        // A part of the message expected on the error output, which tells the reasons for refusal
        // apart, as they all exit with 2.
        const char* said;
    };
    const std::string game[] = {"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--frames", "1"};
    auto play = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments(std::begin(game), std::end(game));
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    };
    const Case cases[] = {
        {play({"--save", ""}), "an empty path names no save file"},
        {play({"--save", "/dev/null"}), "\"/dev/null\" is not a regular file"},
        {play({"--save", folder}), "is not a regular file"},
        {{"prefs", "list", "--save", ""}, "an empty path names no save file"},
        {{"prefs", "reset", "--save", "/dev/null"}, "is not a regular file"},
        {play({"--memory-save", "--script", folder}), "it is a folder"},
        {play({"--memory-save", "--script", "/dev/zero"}), "it is not a regular file"},
        {play({"--memory-save", "--script", big}), "it is larger than 1 MiB"},
        {play({"--save", damaged}), "it is damaged ("},
        {{"prefs", "list", "--save", damaged}, "it is damaged ("},
        {{"prefs", "get", "Level", "--save", damaged}, "it is damaged ("},
        {{"prefs", "set", "Level", "2", "--save", damaged}, "it is damaged ("},
        {{"prefs", "reset", "--save", damaged}, "to start over, move the file away or delete it"},
        {play({"--save", foreign}), "it is not a SQLite database"},
        {{"prefs", "set", "Level", "2", "--save", foreign}, "it is not a SQLite database"},
        {play({"--save", held}), "another game or prefs command is using it"},
        {{"prefs", "reset", "--save", held}, "another game or prefs command is using it"},
    };
    // Other programs on this machine may have left these; the refusals must not make them.
    const std::filesystem::path nullSides[] = {"/dev/null-journal", "/dev/null-wal", "/dev/null.lock"};
    std::vector<bool> nullSidesBefore;
    for (const auto& side : nullSides) {
        nullSidesBefore.push_back(std::filesystem::exists(side));
    }
    const std::string damagedBytes = ProgramTestFolder::Read(damaged);
    const std::string foreignBytes = ProgramTestFolder::Read(foreign);
    const std::set<std::string> before = Names();
    // The runs that made the damaged and held saves did start the game. Their log lines must go,
    // or the check after the loop would find them.
    m_log.Clear();
    for (const Case& c : cases) {
        Result result = Run(c.arguments);
        std::string shown = c.arguments[0] + " " + c.arguments.back();
        EXPECT_EQ(result.code, 2) << shown;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << shown << ": " << result.err;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(Names(), before) << shown << ": nothing is made beside the files";
        EXPECT_EQ(ProgramTestFolder::Read(damaged), damagedBytes) << shown;
        EXPECT_EQ(ProgramTestFolder::Read(foreign), foreignBytes) << shown;
    }
    for (size_t i = 0; i < std::size(nullSides); ++i) {
        // Fails only for a path that was absent before the cases and exists now.
        EXPECT_FALSE(!nullSidesBefore[i] && std::filesystem::exists(nullSides[i])) << nullSides[i];
    }
    EXPECT_FALSE(m_log.Contains(" Launch Awake Begin......")) << "the game never starts";
    EXPECT_EQ(std::get<int>(playing.store->Get("Level").value_or(1)), 1) << "the held save is not written";
}

TEST_F(ProgramSaveTest, AnEmptyFileBecomesANewSave)
{
    const std::string empty = m_folder.Write("empty.db", "");
    ASSERT_EQ(PlayOn(empty).code, 0);
    // An absent key would print nothing, so the 1 shows that the run turned the empty file into a
    // database and wrote its defaults there.
    EXPECT_EQ(Run({"prefs", "get", "Level", "--save", empty}).out, "1\n");
}

TEST_F(ProgramSaveTest, ARowTheGameCannotReadIsAbsentToItListedMarkedAndResetStillWorks)
{
    // The value is an SQL literal, pasted into the INSERT with its own quotes. The value column
    // has no declared type, so SQLite stores the literal as it is given and the kind beside it can
    // disagree. A number held as a string is still usable: it is read as 5 with a warning and
    // listed without a mark.
    struct Case {
        const char* kind;
        const char* value;
        const char* warning;
        const char* listed;
    };
    const Case cases[] = {
        {"int", "'abc'",
         "Save key \"Floor_Sword\" holds int \"abc\", which is not an int: treated as absent, the default \"0\" used",
         "Floor_Sword\tint\tabc\t(bad row: the value is not of its kind)\n"},
        {"blob", "x'6869'",
         "Save key \"Floor_Sword\" holds blob \"hi\", which is not an int: treated as absent, the default \"0\" used",
         "Floor_Sword\tblob\thi\t(bad row: unknown kind)\n"},
        {"string", "'5'", "Save key \"Floor_Sword\" holds string \"5\": read as int 5", "Floor_Sword\tstring\t5\n"},
    };
    for (const Case& c : cases) {
        const std::string save = m_folder.File(std::string("bad-") + c.kind + ".db");
        RunSql(save, std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                                 "INSERT INTO prefs VALUES('Floor_Sword', '") +
                         c.kind + "', " + c.value + ");");
        Result listed = Run({"prefs", "list", "--save", save});
        EXPECT_EQ(listed.code, 0) << c.kind << ": " << listed.err;
        EXPECT_EQ(listed.out, c.listed) << c.kind;

        // Drops what earlier cases logged, so the warning must come from this run.
        m_log.Clear();
        Result played = PlayOn(save);
        EXPECT_EQ(played.code, 0) << c.kind << ": " << played.err;
        EXPECT_TRUE(m_log.Contains(c.warning)) << c.kind;

        // Reset runs after the game has played on the save, so it has to clear the odd row along
        // with whatever the game wrote.
        EXPECT_EQ(Run({"prefs", "reset", "--save", save}).code, 0) << c.kind;
        EXPECT_EQ(Run({"prefs", "list", "--save", save}).out, "") << c.kind;
    }
    const std::string save = m_folder.File("bad-int.db");
    // Relies on the reset in the loop: it left the table in place but took out the Level row,
    // which would otherwise clash with this one on the primary key.
    RunSql(save, "INSERT INTO prefs VALUES('Level', 'int', 'x');");
    Result got = Run({"prefs", "get", "Level", "--save", save});
    // A row that cannot be read gives the same exit code as an absent key, and the message tells
    // the two apart.
    EXPECT_EQ(got.code, 1);
    EXPECT_NE(got.err.find("is a bad row"), std::string::npos) << got.err;
}

TEST_F(ProgramSaveTest, AGameHoldsItsSaveReadersStillReadAndWritersWait)
{
    const std::string save = m_folder.File("save.db");
    ASSERT_EQ(Run({"prefs", "set", "Level", "3", "--save", save}).code, 0);
    {
        // The game that is playing on the save.
        auto playing = engine::SqlitePreferenceStore::Open(save);
        ASSERT_NE(playing.store, nullptr) << playing.error;
        // Changes the level from 3 to 4 while the store stays open, so the reads below show that a
        // write reaches other readers at once and not only on closing.
        playing.store->Set("Level", 4);

        Result second = PlayOn(save);
        EXPECT_EQ(second.code, 2);
        EXPECT_NE(second.err.find("another game or prefs command is using it"), std::string::npos) << second.err;
        // Needs no clearing of the log first: until now only a prefs command has run, and that
        // does not start the game.
        EXPECT_FALSE(m_log.Contains(" Launch Awake Begin......"));

        Result got = Run({"prefs", "get", "Level", "--save", save});
        EXPECT_EQ(got.code, 0) << got.err;
        EXPECT_EQ(got.out, "4\n");
        EXPECT_EQ(Run({"prefs", "list", "--save", save}).out, "Level\tint\t4\n");
        for (const char* action : {"set", "reset"}) {
            std::vector<std::string> arguments = {"prefs", action, "--save", save};
            if (std::string(action) == "set") {
                // Puts the key and value after the action, giving prefs set Level 9 --save FILE.
                // Reset takes neither.
                arguments.insert(arguments.begin() + 2, {"Level", "9"});
            }
            Result refused = Run(arguments);
            EXPECT_EQ(refused.code, 2) << action;
            EXPECT_NE(refused.err.find("another game or prefs command is using it"), std::string::npos) << action;
        }
        // Still 4: neither the refused set to 9 nor the refused reset touched the row.
        EXPECT_EQ(std::get<int>(*playing.store->Get("Level")), 4);
    }
    EXPECT_EQ(PlayOn(save).code, 0) << "free again once the game ends";
}

TEST_F(ProgramSaveTest, ARunWhoseWritesFailEndsWithThreeAndSaysSoOnce)
{
    const std::string save = m_folder.File("save.db");
    ASSERT_EQ(Run({"prefs", "set", "Level", "3", "--save", save}).code, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock but leaves readers alone. The game can therefore
    // open the save and start, and only its writes fail. That is why the run ends with 3 and not
    // with the 2 of a save that is refused at the start.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Result result = PlayOn(save);
    EXPECT_EQ(result.code, 3);
    const std::string said = "Progress of this run could not be saved to \"" + save + "\"";
    EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
    // The first and the last match are at the same place, so the message occurs once. The check
    // above rules out that both searches found nothing.
    EXPECT_EQ(result.err.find(said), result.err.rfind(said)) << "said once";
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error).size(), 1u) << "one log line for the whole run of failures";

    // Nothing was written in this transaction, so the commit only gives up the lock.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Only the level set at the start is listed: none of the defaults the failed run tried to
    // write got in.
    EXPECT_EQ(Run({"prefs", "list", "--save", save}).out, "Level\tint\t3\n") << "the save holds the earlier state";
    EXPECT_EQ(PlayOn(save).code, 0);
}

TEST_F(ProgramSaveTest, AScriptMayStartWithAByteOrderMark)
{
    // The first three bytes are the UTF-8 byte order mark. If they were kept, the first command
    // would not read as log and the script would be refused. The last escape ends before the l,
    // which is no hex digit.
    const std::string script = m_folder.Write("run.txt", "\xEF\xBB\xBFlog marked\nframes 2\n");
    Result result = Run({"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--memory-save", "--script", script});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(m_log.Contains("marked"));
    // Only the frames command takes frames; log takes none.
    EXPECT_TRUE(m_log.Contains("Run ended after 2 frames"));
}
