// Stored texts as logs and listings show them: whole when short, cut with their size when long.

#include "core/ShownText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShownText, ALongTextIsCutOnACharacterBoundaryAndSaysItsSize)
{
    const std::string fits(ShownText::MAX_BYTES, 'a');
    const std::string huge(100'000'000, 'x');
    // 199 bytes of 'a', then a three-byte character across the cut.
    const std::string split = std::string(ShownText::MAX_BYTES - 1, 'a') + "铁" + "tail";
    struct Case {
        const std::string* text;
        std::string shown;
    };
    const Case cases[] = {
        {&fits, fits},
        {&huge, std::string(ShownText::MAX_BYTES, 'x') + "... (100000000 bytes in all)"},
        {&split, std::string(ShownText::MAX_BYTES - 1, 'a') + "... (206 bytes in all)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownText::Of(*c.text), c.shown) << c.text->size();
    }
}
