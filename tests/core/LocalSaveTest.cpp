/*
 * Checks the typed save functions against the preference store beneath them. Values are written
 * through LocalSave and read back by key, or placed in the store directly to give a key an
 * unexpected kind. Every set reaches the store at once, while reads leave it unchanged, even when
 * they fall back to a default.
 */
#include "core/LocalSave.h"

#include "support/GameTest.h"

#include <string>
#include <variant>
#include <vector>

class LocalSaveStore : public GameTest {};

TEST_F(LocalSaveStore, BoolIsStoredAsOneOrZeroAndOnlyOneReadsTrue)
{
    LocalSave::SetBool("IsOnTeach", true);
    EXPECT_TRUE(LocalSave::GetBool("IsOnTeach", false));
    // Bools share the int kind, so the same key can be read either way.
    EXPECT_EQ(LocalSave::GetInt("IsOnTeach", -1), 1);
    LocalSave::SetBool("IsOnTeach", false);
    EXPECT_EQ(LocalSave::GetInt("IsOnTeach", -1), 0);
    EXPECT_FALSE(LocalSave::GetBool("IsOnTeach", true));

    // A stored 2 is neither of the bool values. It reads as false although the default is true:
    // the default counts only when the key is missing.
    LocalSave::SetInt("GetMost", 2);
    EXPECT_FALSE(LocalSave::GetBool("GetMost", true));
    EXPECT_TRUE(LocalSave::GetBool("Missing", true));
    EXPECT_FALSE(LocalSave::GetBool("Missing", false));
}

TEST_F(LocalSaveStore, BuildTypeKeyIsTheSameKeyAsItsName)
{
    // Written by text and read by enum value, then the other way round below. Renaming a
    // BuildType's key would therefore lose the values already saved under it.
    LocalSave::SetInt("Mine", 4);
    EXPECT_EQ(LocalSave::GetInt(BuildType::Mine, 1), 4);
    EXPECT_EQ(LocalSave::GetInt(BuildType::Mine, 1), LocalSave::GetInt("Mine", 1));

    LocalSave::SetInt(BuildType::Minecar, 3);
    EXPECT_EQ(LocalSave::GetInt("Minecar", 1), 3);
    EXPECT_TRUE(LocalSave::HasKey("Minecar"));
    EXPECT_EQ(LocalSave::GetInt(BuildType::Meltingfurnace, 7), 7);
}

TEST_F(LocalSaveStore, FloatRoundTripsAsAFloat)
{
    LocalSave::SetFloat("EXP", 12.5f);
    EXPECT_EQ(LocalSave::GetFloat("EXP", 0.0f), 12.5f);
    // Looks past LocalSave to see the kind actually stored, which GetFloat would hide by
    // converting an int or a string.
    auto stored = Store().Get("EXP");
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(std::holds_alternative<float>(*stored));
}

TEST_F(LocalSaveStore, MissingKeyReadsTheDefaultOfEachKind)
{
    EXPECT_EQ(LocalSave::GetInt("CurrentFactoryID", 1), 1);
    EXPECT_EQ(LocalSave::GetFloat("EXP", 0.25f), 0.25f);
    EXPECT_EQ(LocalSave::GetString("Coin", "0"), "0");
    EXPECT_EQ(LocalSave::GetString("OrderId_0", ""), "");
    EXPECT_FALSE(LocalSave::HasKey("Coin"));
    EXPECT_EQ(Store().WriteCount(), 0) << "reading writes nothing";
}

TEST_F(LocalSaveStore, KeyStoredUnderAnotherKindIsTakenOnlyWhenItsTextReadsExactly)
{
    engine::LogCapture log;
    // The kind held in read selects the getter, and its value is the expected result. Where it
    // equals the default passed below, -1 or 0.25, the stored text was refused.
    struct Case {
        engine::PreferenceValue stored;
        engine::PreferenceValue read;
        const char* warning;
    };
    // A value of another kind is judged by its text. 3.0f is written "3" and so reads as an int,
    // while 2.5f does not. The whole text must match, so a leading space is refused, and 1e40 is
    // refused because it exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {std::string("5"), 5, "Save key \"K\" holds string \"5\": read as int 5"},
        {std::string("-12"), -12, "Save key \"K\" holds string \"-12\": read as int -12"},
        {3.0f, 3, "Save key \"K\" holds float \"3\": read as int 3"},
        {std::string("12.5"), 12.5f, "Save key \"K\" holds string \"12.5\": read as float 12.5"},
        {7, 7.0f, "Save key \"K\" holds int \"7\": read as float 7"},
        {1.5f, std::string("1.5"), "Save key \"K\" holds float \"1.5\": read as string 1.5"},
        {std::string("abc"), -1,
         "Save key \"K\" holds string \"abc\", which is not an int: treated as absent, the default \"-1\" used"},
        {std::string("5.5"), -1,
         "Save key \"K\" holds string \"5.5\", which is not an int: treated as absent, the default \"-1\" used"},
        {std::string(" 5"), -1,
         "Save key \"K\" holds string \" 5\", which is not an int: treated as absent, the default \"-1\" used"},
        {2.5f, -1, "Save key \"K\" holds float \"2.5\", which is not an int: treated as absent, the default \"-1\" used"},
        {std::string("1e40"), 0.25f,
         "Save key \"K\" holds string \"1e40\", which is not a float: treated as absent, the default \"0.25\" used"},
    };
    for (const Case& c : cases) {
        // Writes to the store directly, since the LocalSave setters would fix the kind by their
        // own type.
        Store().Set("K", c.stored);
        log.Clear();
        if (std::holds_alternative<int>(c.read)) {
            EXPECT_EQ(LocalSave::GetInt("K", -1), std::get<int>(c.read)) << c.warning;
        } else if (std::holds_alternative<float>(c.read)) {
            EXPECT_EQ(LocalSave::GetFloat("K", 0.25f), std::get<float>(c.read)) << c.warning;
        } else {
            EXPECT_EQ(LocalSave::GetString("K", "0"), std::get<std::string>(c.read)) << c.warning;
        }
        // Exactly one warning for each read, for accepted conversions as well as refused ones.
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{c.warning});
    }
    // K still holds the string from the last case. Setting it replaces the kind along with the
    // value, so the read that follows has nothing to convert or warn about.
    LocalSave::SetInt("K", 9);
    log.Clear();
    EXPECT_EQ(LocalSave::GetInt("K", -1), 9);
    EXPECT_TRUE(log.Lines().empty()) << "the next change writes the kind the game reads";
}

TEST_F(LocalSaveStore, EverySetWritesThroughAndDeleteAllEmptiesTheStore)
{
    LocalSave::SetInt("Level", 2);
    LocalSave::SetInt("Level", 3);
    LocalSave::SetString("OrderId_0", "");
    // Two sets of the same key and one of an empty string count as three writes: nothing is merged
    // or skipped.
    EXPECT_EQ(Store().WriteCount(), 3);
    EXPECT_EQ(LocalSave::GetInt("Level", 1), 3);
    EXPECT_TRUE(LocalSave::HasKey("OrderId_0")) << "an empty string is still a key";

    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("Level"));
    // After the wipe, the default applies again instead of the 3 stored before.
    EXPECT_EQ(LocalSave::GetInt("Level", 1), 1);
}
