// The floor types' description: the shipped file reads in FloorType order, and a file with
// a fault is refused with the file, the field and what is wrong.

#include "refdata/RefFloorType.h"
#include "support/GameTest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tests the JSON description of the floor types from two sides: the shipped file through the
// static lookups, and hand-built texts through Parse. Description puts a whole text together from
// separate parts, so a case can swap one part for a faulty one while the rest stays valid, then
// compare the exact error text. The "F" handed to Parse is the file label that each message starts
// with. The last test moves the asset root to a folder without the file and checks what the
// lookups answer then.
class RefFloorTypeTest : public GameTest {};

/// Types the enumeration names (all but `empty`).
constexpr int NAMED = static_cast<int>(FLOOR_TYPE_NAMES.size()) - 1;

/// A description: `firstType`, then the game's next types (and "Extra" past them) up to
/// `typeCount`. Valid as the defaults stand; each case below spoils one part of it.
std::string Description(const std::string& levels, const std::string& belts, const std::string& firstType,
                        int typeCount = NAMED)
{
    // Only entry 0 comes from the caller. Index NAMED belongs to the value left out of the count,
    // so entries from there on are called "Extra" and a list one too long can be built without
    // naming `empty`.
    std::string types;
    for (int i = 0; i < typeCount; ++i) {
        const std::string name = i < NAMED ? std::string(FLOOR_TYPE_NAMES[static_cast<size_t>(i)]) : "Extra";
        // Each later entry brings its own leading comma, so `firstType` has to be passed without
        // one and the list never ends in a comma.
        types += i == 0 ? firstType
                        : ",{\"name\":\"" + name +
                              "\",\"belt\":\"Belt\",\"footprint\":[1,1],\"imageOffset\":[1,2],\"viewpointX\":-3}";
    }
    return "{" + levels + ",\"belts\":" + belts + ",\"types\":[" + types + "]}";
}

std::string TypeCountFault(int count)
{
    return "F: types: " + std::to_string(count) + " types, but FloorType in core/GameTypes.h names " +
           std::to_string(NAMED);
}

const std::string LEVELS = "\"levelsPerWeaponLevel\":5";
// The sample first type sits on Belt1 and the generated ones on Belt, so both names must be listed
// for the unspoilt description to pass.
const std::string BELTS = "[{\"name\":\"Belt1\"},{\"name\":\"Belt\"}]";
// The two footprint numbers differ, as do the two offsets, so a reader that swapped columns with
// rows or x with y would fail ReadsEveryFieldOfAType.
const std::string SWORD =
    "{\"name\":\"Sword\",\"belt\":\"Belt1\",\"footprint\":[1,3],\"imageOffset\":[48.5,156.9],\"viewpointX\":-15}";

} // namespace

TEST_F(RefFloorTypeTest, ShippedDescriptionNamesEveryTypeInOrder)
{
    EXPECT_EQ(RefFloorType::LoadError(), "");
    // Stops the test on a wrong count, because the loop below turns each index straight into a
    // FloorType.
    ASSERT_EQ(RefFloorType::Count(), NAMED);
    for (int i = 0; i < RefFloorType::Count(); ++i) {
        const auto type = static_cast<FloorType>(i);
        const RefFloorType* described = RefFloorType::Of(type);
        ASSERT_NE(described, nullptr);
        EXPECT_EQ(described->floorType, type);
        EXPECT_EQ(described->name, ToString(type));
    }
    EXPECT_EQ(RefFloorType::Of(FloorType::empty), nullptr);
    EXPECT_EQ(RefFloorType::LevelsPerWeaponLevel(), 5);
    // Dereferenced without a check of its own: the loop has already asserted that each named type
    // has a description.
    const RefFloorType& ring = *RefFloorType::Of(FloorType::Ring);
    EXPECT_EQ(ring.belt, "Belt5");
    EXPECT_EQ(ring.columns, 1);
    EXPECT_EQ(ring.rows, 1);
    EXPECT_FLOAT_EQ(ring.imageOffset.x, 50.4f);
    EXPECT_FLOAT_EQ(ring.viewpointX, -33.5f);
}

TEST_F(RefFloorTypeTest, ReadsEveryFieldOfAType)
{
    std::string error;
    const auto read = RefFloorType::Parse(Description(LEVELS, BELTS, SWORD), "F", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->levelsPerWeaponLevel, 5);
    ASSERT_EQ(static_cast<int>(read->types.size()), NAMED);
    const RefFloorType& sword = read->types[0];
    EXPECT_EQ(sword.floorType, FloorType::Sword);
    EXPECT_EQ(sword.belt, "Belt1");
    EXPECT_EQ(sword.columns, 1);
    EXPECT_EQ(sword.rows, 3);
    EXPECT_FLOAT_EQ(sword.imageOffset.x, 48.5f);
    EXPECT_FLOAT_EQ(sword.imageOffset.y, 156.9f);
    EXPECT_FLOAT_EQ(sword.viewpointX, -15.0f);
    // Entry 4 is a generated one, which shows that the type is set for entries after the first as
    // well.
    EXPECT_EQ(read->types[4].floorType, FloorType::Ring);
}

TEST_F(RefFloorTypeTest, RefusesAFaultNamingTheFileAndTheField)
{
    struct Case {
        std::string description;
        std::string error;
    };
    // Fills in a sound name and belt, so the only fault in the entry is in the fields passed in.
    const auto sword = [](const std::string& fields) { return "{\"name\":\"Sword\",\"belt\":\"Belt1\"," + fields + "}"; };
    const std::string place = "\"imageOffset\":[1,2],\"viewpointX\":-3";
    // A text can hold more than one fault, and the expected error is then the first one met: an
    // empty belts list also leaves the belt of each type unknown, yet the message is about belts.
    // The type count is tried one below and one above NAMED. Indexes in a field's path count from
    // 0, so a footprint of [1,0] is reported at footprint[1].
    const std::vector<Case> cases = {
        {"{\"types\": [", "F: file: not valid JSON"},
        {"[]", "F: file: expected an object"},
        {Description("\"levels\":5", BELTS, SWORD), "F: levelsPerWeaponLevel: missing"},
        {Description("\"levelsPerWeaponLevel\":0", BELTS, SWORD),
         "F: levelsPerWeaponLevel: expected a whole number of at least 1"},
        {Description("\"levelsPerWeaponLevel\":2.5", BELTS, SWORD),
         "F: levelsPerWeaponLevel: expected a whole number of at least 1"},
        {Description(LEVELS, "[]", SWORD), "F: belts: expected a list of objects"},
        {Description(LEVELS, "[{\"name\":\"\"}]", SWORD), "F: belts[0].name: expected a text"},
        {Description(LEVELS, BELTS, SWORD, NAMED - 1), TypeCountFault(NAMED - 1)},
        {Description(LEVELS, BELTS, SWORD, NAMED + 1), TypeCountFault(NAMED + 1)},
        {Description(LEVELS, BELTS, "{\"name\":\"Hammer\",\"belt\":\"Belt1\",\"footprint\":[1,3]," + place + "}"),
         "F: types[0].name: \"Hammer\" is not FloorType 0 (\"Sword\" in core/GameTypes.h)"},
        {Description(LEVELS, BELTS, sword("\"footprint\":[1,3],\"imageOffset\":[1,2]")),
         "F: types[0].viewpointX: missing"},
        {Description(LEVELS, BELTS, "{\"name\":\"Sword\",\"belt\":\"Belt9\",\"footprint\":[1,3]," + place + "}"),
         "F: types[0].belt: \"Belt9\" is not one of the belts"},
        {Description(LEVELS, BELTS, sword("\"footprint\":[1]," + place)),
         "F: types[0].footprint: expected a list of two"},
        {Description(LEVELS, BELTS, sword("\"footprint\":[1,0]," + place)),
         "F: types[0].footprint[1]: expected a whole number of at least 1"},
        {Description(LEVELS, BELTS, sword("\"footprint\":[1,3],\"imageOffset\":[1,\"2\"],\"viewpointX\":-3")),
         "F: types[0].imageOffset[1]: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Fresh for each case, so a message left by the previous case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(RefFloorType::Parse(c.description, "F", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(RefFloorTypeTest, MissingFileLeavesNoTypesAndSaysWhich)
{
    const std::filesystem::path empty = std::filesystem::path(::testing::TempDir()) / "no_floor_types";
    std::filesystem::create_directories(empty);
    // Set before the first lookup of the test, since all the answers below must be for this
    // folder.
    Eng().GetAssets().SetRoot(empty);
    const std::string file = (empty / "refdata/floortypes.json").string();
    EXPECT_EQ(RefFloorType::LoadError(), file + ": file: missing or unreadable");
    EXPECT_EQ(RefFloorType::Count(), 0);
    EXPECT_EQ(RefFloorType::Of(FloorType::Sword), nullptr);
    // Without a description the step falls back to 1, not to the shipped 5.
    EXPECT_EQ(RefFloorType::LevelsPerWeaponLevel(), 1);
    // Four lookups have run by now, but the log must hold exactly one line: the failed read is
    // reported once, not once per lookup.
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Floor types not read: " + file + ": file: missing or unreadable"});
}
