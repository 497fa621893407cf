/*
 * Checks which value type belongs to a save key, judged by the key's name alone. Some keys are
 * fixed words and others are built from a floor name or an order number, so accepted forms stand
 * beside close misspellings that must give no kind.
 */
#include "core/SaveKeys.h"

#include <gtest/gtest.h>

using engine::PreferenceKind;

TEST(SaveKeyKinds, GivesTheKindTheGameReadsEachKeyWith)
{
    struct Case {
        const char* key;
        std::optional<PreferenceKind> kind;
    };
    // The ending can change the kind: OrderId_0 is text, while OrderId_0GetNum is an int. Matching
    // is exact, so a different letter case, a leading zero as in OrderId_01 or an extra underscore
    // before GetNum gives nullopt.
    const Case cases[] = {
        {"Coin", PreferenceKind::String},
        {"CurrentFactoryID", PreferenceKind::Int},
        {"Floor_Sword", PreferenceKind::Int},
        {"Floor_Ring", PreferenceKind::Int},
        {"Floor(Clone)_Shield_GetNum", PreferenceKind::Int},
        {"My_Floor_Dagger_GetNum", PreferenceKind::Int},
        {"IsOnTeach", PreferenceKind::Int},
        {"Mine", PreferenceKind::Int},
        {"MinerLevel", PreferenceKind::Int},
        {"Minecar", PreferenceKind::Int},
        {"MeltingLevel", PreferenceKind::Int},
        {"MeltingNum", PreferenceKind::Int},
        {"Level", PreferenceKind::Int},
        {"EXP", PreferenceKind::Float},
        {"OrderId_0", PreferenceKind::String},
        {"OrderId_12", PreferenceKind::String},
        {"OrderId_0GetNum", PreferenceKind::Int},
        {"OrderId_4GetNum", PreferenceKind::Int},
        {"GetMost", PreferenceKind::Int},
        // Near misses the game never writes.
        {"coin", std::nullopt},
        {"Floor_empty", std::nullopt},
        {"Floor_sword", std::nullopt},
        {"Floor_", std::nullopt},
        {"_Sword_GetNum", std::nullopt},
        {"Floor(Clone)_Sword_GetNums", std::nullopt},
        {"OrderId_", std::nullopt},
        {"OrderId_01", std::nullopt},
        {"OrderId_x", std::nullopt},
        {"OrderId_GetNum", std::nullopt},
        {"OrderId_0_GetNum", std::nullopt},
        {"Miners", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveKeys::KindOf(c.key), c.kind) << c.key;
    }
    // Both keys are of kind String, but only the coin text has to read as a number.
    EXPECT_TRUE(SaveKeys::HoldsNumberText("Coin"));
    EXPECT_FALSE(SaveKeys::HoldsNumberText("OrderId_0"));
}
