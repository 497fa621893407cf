/*
 * Tests the shared helpers for shortening numbers, parsing colours, finding child components and
 * filling text labels. The number tests use a short suffix table, A, B and C, set by the fixture,
 * so that its end is easy to reach. The other tests build small scenes and mostly check how
 * helpers meet bad input: some return null in silence, while others log an error and leave things
 * as they were.
 */
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "support/GameTest.h"

#include "engine/Scene.h"

#include <limits>
#include <string>
#include <vector>

namespace {

class ToolMgrTest : public GameTest {
protected:
    ToolMgrTest() { ToolMgr::Instance().SetUnitSuffixes({"A", "B", "C"}); }
};

TEST_F(ToolMgrTest, ShortensNumbersByThousandsWithUnitSuffix)
{
    struct Case {
        double num;
        const char* text;
    };
    // The unit is picked before rounding: 999999 is divided once to 999.999 and rounds to "1000A",
    // not "1B". Halves round up, so 2500000 becomes 2.5 and then "3B". Past the last suffix the
    // number just grows, as in "2500C".
    const Case cases[] = {
        {0, "0"},           {999, "999"},       {999.6, "1000"},     {1000, "1A"},
        {1500, "2A"},       {12345, "12A"},     {2500000, "3B"},     {2500000000.0, "3C"},
        {999999, "1000A"},  {499.5, "500"},     {2.5e12, "2500C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolMgr::Instance().ACNumToRound(c.num, 3), c.text) << c.num;
    }
}

TEST_F(ToolMgrTest, ShortensEveryNumberToADefinedText)
{
    struct Case {
        double num;
        int unitCount;
        const char* text;
    };
    // The second argument sets how many digits may stand before a suffix is used: with 6, 100000
    // stays whole. Rounding comes later, so 999999.6 may end up with seven digits. Infinities and
    // NaN have no unit and come out as words.
    const Case cases[] = {
        {100000.0, 6, "100000"},
        {999999.6, 6, "1000000"},
        {2000000000.0, 10, "2000000000"},
        {std::numeric_limits<double>::infinity(), 3, "inf"},
        {-std::numeric_limits<double>::infinity(), 3, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 3, "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolMgr::Instance().ACNumToRound(c.num, c.unitCount), c.text) << c.text;
    }
}

TEST_F(ToolMgrTest, UnitIndexOutsideTheTableHasNoSuffix)
{
    // Index 0 means not shortened, so the table is counted from 1.
    EXPECT_EQ(ToolMgr::Instance().GetUnit(0), "");
    EXPECT_EQ(ToolMgr::Instance().GetUnit(1), "A");
    EXPECT_EQ(ToolMgr::Instance().GetUnit(2), "B");
    EXPECT_EQ(ToolMgr::Instance().GetUnit(3), "C") << "the last suffix serves too";
    EXPECT_EQ(ToolMgr::Instance().GetUnit(4), "");
    EXPECT_EQ(ToolMgr::Instance().GetUnit(-1), "");
}

TEST_F(ToolMgrTest, ParsesHtmlColoursAndLogsWhatItCannot)
{
    engine::Color grey = ToolMgr::Instance().HexToColor("#808080");
    // Hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(grey.r, 0.502f, 0.001f);
    EXPECT_NEAR(grey.g, 0.502f, 0.001f);
    EXPECT_NEAR(grey.b, 0.502f, 0.001f);
    // Six digits carry no alpha, which then counts as opaque; with eight digits the last pair is
    // the alpha.
    EXPECT_EQ(grey.a, 1.0f);
    EXPECT_NEAR(ToolMgr::Instance().HexToColor("#FF000080").a, 0.502f, 0.001f);

    // In turn: no leading hash, five digits, letters that are not hex, nothing at all, and seven
    // digits.
    for (const char* bad : {"808080", "#80808", "#GG0000", "", "#8080808"}) {
        // Cleared each round, so an earlier message cannot satisfy the check for this input.
        m_log.Clear();
        EXPECT_EQ(ToolMgr::Instance().HexToColor(bad), engine::Color(0.0f)) << bad;
        EXPECT_TRUE(m_log.Contains(std::string("Hex ") + bad + " To Color Failed!")) << bad;
    }
}

TEST_F(ToolMgrTest, ChildControlIsNullForMissingPathOrComponent)
{
    engine::Scene& scene = Eng().GetScene();
    engine::GameObject* root = scene.CreateObject("Root");
    engine::GameObject* badge = scene.CreateObject("imgEXP", &root->GetTransform());
    engine::GameObject* label = scene.CreateObject("txtLevel", &badge->GetTransform());
    engine::Text* text = label->AddComponent<engine::Text>();

    EXPECT_EQ(Util::GetChildControl<engine::Text>(root, "imgEXP/txtLevel"), text);
    // The object exists but has no Text, which gives the same null as a path that leads nowhere.
    EXPECT_EQ(Util::GetChildControl<engine::Text>(root, "imgEXP"), nullptr);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(root, "imgEXP/missing"), nullptr);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(nullptr, "imgEXP"), nullptr);
    // A failed lookup is silent, so callers have to test the pointer themselves.
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(ToolMgrTest, SetTextFillsPositionalPlaceholders)
{
    engine::GameObject* label = Eng().GetScene().CreateObject("txt");
    engine::Text* text = label->AddComponent<engine::Text>();
    // Placeholders go by index and may repeat: {0} gives 5 both times, and 12.5f is written in its
    // short form.
    Util::SetText(text, "LV{0} {1}/{0}", 5, 12.5f);
    EXPECT_EQ(text->GetText(), "LV5 12.5/5");
    // A missing label is accepted and ignored.
    Util::SetText(nullptr, "{0}", 1);
}

TEST_F(ToolMgrTest, SetTextWithAMismatchedFormatLogsAndKeepsTheText)
{
    engine::GameObject* label = Eng().GetScene().CreateObject("txt");
    engine::Text* text = label->AddComponent<engine::Text>();
    text->SetText("before");
    // With one string argument, {1} is out of range, {0 is never closed, {0:d} asks for an
    // integer, and a lone } has no partner.
    for (const char* format : {"{1}", "{0", "{0:d}", "}"}) {
        m_log.Clear();
        Util::SetText(text, format, std::string("x"));
        EXPECT_EQ(text->GetText(), "before") << format;
        const std::vector<std::string> errors = m_log.Texts(engine::LogLevel::Error);
        // Stops the test here if nothing was logged, because the next line reads the first entry.
        ASSERT_EQ(errors.size(), 1u) << format;
        // Only the start is compared, since the rest is the reason reported for the particular
        // format.
        EXPECT_TRUE(errors[0].starts_with(std::string("Cannot fill the text format \"") + format + "\": ")) << errors[0];
    }
}

TEST_F(ToolMgrTest, AddMissingComponentReusesTheExistingOne)
{
    engine::GameObject* object = Eng().GetScene().CreateObject("o");
    engine::Text* first = Util::AddMissingComponent<engine::Text>(object);
    EXPECT_EQ(Util::AddMissingComponent<engine::Text>(object), first);
    // A bare nullptr has no type to choose an overload by, so the cast picks the one taking a
    // component.
    EXPECT_EQ(Util::AddMissingComponent<engine::Text>(static_cast<engine::Component*>(nullptr)), nullptr);
}

} // namespace
