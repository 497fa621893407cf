// The loader on bad and odd input: every problem is logged and start-up goes on.

#include "refdata/D2TableMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefFloor.h"
#include "refdata/RefFloorInfo.h"
#include "refdata/RefMelt.h"
#include "refdata/RefUnits.h"
#include "support/GameTest.h"

#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace {

// Feeds small tables to the loader and compares the logged lines and the surviving rows exactly.
// The parameterised cases write a real file under a temporary asset root and load it through
// LoadGeneric, while the RefRecords tests hand text straight to LoadTableByText and LoadByTable.
// In both, the first line is a title, the second names the columns and data starts at the third,
// which the 2 and 3 in the direct calls state. Rows end up in the static cacheMap of their table
// class, where the tests read them back.
struct FloorRecord {
    int key;
    int factoryId;
    FloorType type;
    // Needed by EXPECT_EQ to compare whole lists of records.
    bool operator==(const FloorRecord&) const = default;
};

struct LoadCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::optional<std::string> text; ///< nothing: the asset is missing
    std::vector<std::string> errors;
    std::vector<FloorRecord> records;
};

const std::string HEAD = "Floors of the factory\nFloorId\tFactoryId\tFloorType\tUnLockTime\n";
const std::string ROWS = "0\t1\tSword\t0\n1\t1\tAxe\t0\n";
const std::vector<FloorRecord> TWO = {{0, 1, FloorType::Sword}, {1, 1, FloorType::Axe}};
// Logged when a row is given up as a whole, as happens when the enum column is absent; a missing
// number column costs only its own cell.
const std::string DROPPED = "floor表第3行解析错误 字段填写错误或是枚举不存在或是存在空行";

std::string Crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

const std::vector<LoadCase> CASES = {
    {"Healthy", HEAD + ROWS, {}, TWO},
    {"MissingAsset", std::nullopt, {"Failed Load_RefData from refdata/floor"}, {}},
    {"NoFieldLine", "Floors\n\t\t\t\n" + ROWS, {"ParseTable fieldCnt null(fieldLine: 2), name: floor"}, {}},
    {"BlankSecondLine", "Floors\n   \r\n" + ROWS, {"ParseTable fieldCnt null(fieldLine: 2), name: floor"}, {}},
    {"EmptyPieceIsNotALine", "Floors\n\nFloorId\tFactoryId\tFloorType\tUnLockTime\n\n" + ROWS, {}, TWO},
    {"RepeatedKey", HEAD + "3\t1\tSword\t0\n3\t2\tAxe\t0\n",
     {"An item with the same key has already been added. Key: 3 floor : 键:3 , 行:4"}, {{3, 1, FloorType::Sword}}},
    {"OneCellLine", HEAD + "stray\n" + ROWS, {"这是一个空行,表:floor , 行:3"}, TWO},
    {"MissingColumn", "Floors\nFloorId\tFloorType\tUnLockTime\nstray\n0\tShield\t0\n",
     {"这是一个空行,表:floor , 行:3", "表\"RefFloor\"：第3行第FactoryId列数据填写错误: "}, {{0, 0, FloorType::Shield}}},
    {"MissingEnumColumn", "Floors\nFloorId\tFactoryId\tUnLockTime\n0\t1\t0\n",
     {"表\"RefFloor\"：第3行第FloorType列数据填写错误: ", DROPPED}, {}},
    {"MisspeltEnumName", HEAD + "0\t1\tSwrod\t0\n",
     {"字段名FloorType:填写错误 FloorType枚举不存在Swrod这个值, 将返回一个默认值"}, {{0, 1, FloorType::Sword}}},
    {"EnumIgnoresCaseAndTakesNumbers", HEAD + "0\t1\tsword\t0\n1\t1\t\t0\n2\t1\t4\t0\n", {},
     {{0, 1, FloorType::Sword}, {1, 1, FloorType::Sword}, {2, 1, FloorType::Ring}}},
    {"NonNumericCells", HEAD + "x\tone\tAxe\tlater\n", {}, {{0, 0, FloorType::Axe}}},
    {"WindowsLineEndings", Crlf(HEAD + ROWS), {}, TWO},
    {"NoFinalLineFeed", HEAD + "0\t1\tSword\t0\n1\t1\tAxe\t0", {}, TWO},
    {"KeyParsesToExistingKey", HEAD + "1\t1\tSword\t0\n2\t1\tShield\t0\n01\t2\tAxe\t0\n", {},
     {{1, 2, FloorType::Axe}, {2, 1, FloorType::Shield}}},
    {"ExtraCellsIgnoredMissingCellsEmpty", HEAD + "0\t1\tAxe\t0\textra\n1\t7\n", {},
     {{0, 1, FloorType::Axe}, {1, 7, FloorType::Sword}}},
};

class TableLoadTest : public GameTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    TableLoadTest()
    {
        // The test name includes the case name, so no two cases share a folder.
        m_root = std::filesystem::temp_directory_path() /
                 ("forgeyard-refdata-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left; an old floor.txt would spoil the MissingAsset
        // case.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "refdata");
        Eng().GetAssets().SetRoot(m_root);
    }
    ~TableLoadTest() override { std::filesystem::remove_all(m_root); }

    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the line endings as the case wrote them. The temporary stream closes
        // at the end of the statement, so the file is complete before the load.
        std::ofstream(m_root / "refdata" / (name + ".txt"), std::ios::binary) << text;
    }

    std::filesystem::path m_root;
};

std::vector<FloorRecord> Records()
{
    std::vector<FloorRecord> records;
    for (const auto& [key, record] : RefFloor::cacheMap) {
        // Takes the key of the map, not the FloorId of the record, so a row filed under a wrong
        // key shows up.
        records.push_back({key, record.FactoryId, record.floorType});
    }
    return records;
}

class RefRecords : public GameTest {};

} // namespace

TEST_P(TableLoadTest, LogsEachProblemAndKeepsTheRest)
{
    const LoadCase& c = GetParam();
    if (c.text) {
        Write("floor", *c.text);
    }
    RefDataMgr::Instance().LoadGeneric(RefFloor::cacheMap);

    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), c.errors);
    EXPECT_EQ(Records(), c.records);
    // Both lines are expected even when the asset is missing or has no columns; the count is then
    // 0.
    const std::vector<std::string> info = {"LoadTable:<floor> start ...",
                                           "LoadTable:<floor> end !!! cnt:" + std::to_string(c.records.size())};
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Info), info);
}

INSTANTIATE_TEST_SUITE_P(FailureTable, TableLoadTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<LoadCase>& param) { return param.param.name; });

TEST_F(RefRecords, MeltTableRowBecomesOneRecord)
{
    D2TableMgr::LoadByTable(RefMelt::cacheMap, D2TableMgr::LoadTableByText("melt", "Any title\nMeltLevel\tWaitTime\n1\t5", 2, 3));

    ASSERT_EQ(RefMelt::cacheMap.Size(), 1u);
    const RefMelt* melt = RefMelt::cacheMap.Find(1);
    ASSERT_NE(melt, nullptr);
    EXPECT_EQ(melt->meltLevel, 1);
    EXPECT_EQ(melt->waitTime, 5.0f);
    // The record remembers its line in the text, counted from 1 with the title included.
    EXPECT_EQ(melt->line, 3);
}

namespace {

/// A numeric facet writing a comma as decimal separator, as many device languages do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST_F(RefRecords, FloatCellsReadPointDecimalsWhateverTheLocale)
{
    // The locale object owns the facet and deletes it, so there is no delete here. Only the number
    // punctuation differs from the classic locale.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    D2TableMgr::LoadByTable(RefMelt::cacheMap,
                            D2TableMgr::LoadTableByText("melt", "t\nMeltLevel\tWaitTime\n1\t2.25\n2\t2,5\n3\t1.5e-1\n", 2, 3));
    // Put back before the checks, so a failed one cannot leave the comma locale to later tests.
    std::locale::global(previous);

    EXPECT_EQ(RefMelt::cacheMap.At(1).waitTime, 2.25f);
    // "2,5" must give 0, not 2 or 2.5: a cell that is not a number to its end counts as no number,
    // even where the locale would accept the comma.
    EXPECT_EQ(RefMelt::cacheMap.At(2).waitTime, 0.0f);
    EXPECT_EQ(RefMelt::cacheMap.At(3).waitTime, 0.15f);
}

TEST_F(RefRecords, UnitsLookupLogsAMissingKey)
{
    D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTableByText("units", "t\nUnitsID\tPart\n0\tA\n1\tB\n2\tC\n", 2, 3));
    // Drops what the load logged, so the error list below holds only what the lookups add.
    m_log.Clear();

    ASSERT_NE(RefUnits::GetRef(2), nullptr);
    EXPECT_EQ(RefUnits::GetRef(2)->Part, "C");
    EXPECT_EQ(RefUnits::GetRef(5), nullptr);
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), std::vector<std::string>{"error RefUnits key:5"});
}

TEST_F(RefRecords, UnitSuffixesRunInKeyOrderUpToTheFirstGap)
{
    D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTableByText("units", "t\nUnitsID\tPart\n1\tB\n0\tA\n3\tD\n", 2, 3));
    // Keys 0 and 1 give A and B although they stand in the other order in the text. Key 2 is
    // absent, so the run ends there and D is left out.
    EXPECT_EQ(RefUnits::Suffixes(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(RefRecords, FloorInfoTypeColumnReadsBuildingNames)
{
    // The column is headed FloorType but fills buildType, so it must accept Mine, which is no
    // floor, as well as Sword.
    const std::string text = "t\nInfoID\tFloorLevel\tFloorType\tFactoryType\tUnLockTime\tGetCoin\tNeedCoin\tNeedSpeed\n"
                             "1\t0\tMine\t1\t0\t0\t300\t0\n2\t0\tSword\t1\t0\t0\t0\t0\n";
    D2TableMgr::LoadByTable(RefFloorInfo::cacheMap, D2TableMgr::LoadTableByText("floorinfo", text, 2, 3));

    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty());
    EXPECT_EQ(RefFloorInfo::cacheMap.At(1).buildType, BuildType::Mine);
    EXPECT_EQ(RefFloorInfo::cacheMap.At(1).NeedCoin, 300);
    EXPECT_EQ(RefFloorInfo::cacheMap.At(2).buildType, BuildType::Sword);
}
