#include "core/LocalSave.h"

#include "support/GameTest.h"

#include <string>
#include <variant>

class LocalSaveStore : public GameTest {};

TEST_F(LocalSaveStore, BoolIsStoredAsOneOrZeroAndOnlyOneReadsTrue)
{
    LocalSave::SetBool("IsOnTeach", true);
    EXPECT_TRUE(LocalSave::GetBool("IsOnTeach", false));
    EXPECT_EQ(LocalSave::GetInt("IsOnTeach", -1), 1);
    LocalSave::SetBool("IsOnTeach", false);
    EXPECT_EQ(LocalSave::GetInt("IsOnTeach", -1), 0);
    EXPECT_FALSE(LocalSave::GetBool("IsOnTeach", true));

    LocalSave::SetInt("GetMost", 2);
    EXPECT_FALSE(LocalSave::GetBool("GetMost", true));
    EXPECT_TRUE(LocalSave::GetBool("Missing", true));
    EXPECT_FALSE(LocalSave::GetBool("Missing", false));
}

TEST_F(LocalSaveStore, BuildTypeKeyIsTheSameKeyAsItsName)
{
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

TEST_F(LocalSaveStore, KeyReadWithAnotherKindReadsTheDefault)
{
    LocalSave::SetString("Level", "3");
    LocalSave::SetInt("EXP", 5);
    LocalSave::SetFloat("Coin", 1.5f);
    EXPECT_EQ(LocalSave::GetInt("Level", 1), 1);
    EXPECT_EQ(LocalSave::GetFloat("EXP", 0.0f), 0.0f);
    EXPECT_EQ(LocalSave::GetString("Coin", "0"), "0");
}

TEST_F(LocalSaveStore, EverySetWritesThroughAndDeleteAllEmptiesTheStore)
{
    LocalSave::SetInt("Level", 2);
    LocalSave::SetInt("Level", 3);
    LocalSave::SetString("OrderId_0", "");
    EXPECT_EQ(Store().WriteCount(), 3);
    EXPECT_EQ(LocalSave::GetInt("Level", 1), 3);
    EXPECT_TRUE(LocalSave::HasKey("OrderId_0")) << "an empty string is still a key";

    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("Level"));
    EXPECT_EQ(LocalSave::GetInt("Level", 1), 1);
}
