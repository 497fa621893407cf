/*
 * Reads the floor types from JSON and serves them from a cache. Read walks the document from the
 * top, and small helpers hand back a checked value or throw a Fault that carries the field's path.
 * Parse turns a Fault into the error text, so it does not reach the callers. The accessors go
 * through Current, which loads on first use and keeps the result, failed or not, until the game's
 * reset empties it.
 */
#include "refdata/RefFloorType.h"

#include "core/GameReset.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace {

using nlohmann::json;

/// A field that does not read: thrown inside Parse only, which turns it into its error text.
struct Fault {
    std::string field;
    std::string problem;
};

// Returns a reference into `object`, so the parsed document must outlive it. `key` is what is
// looked up; `field` is the full path, used only in the message.
const json& Member(const json& object, const std::string& field, std::string_view key)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        throw Fault{field, "missing"};
    }
    return *found;
}

int WholeNumber(const json& value, const std::string& field, int least)
{
    // The range is tested as long long before the narrowing to int. A value written 2.0 is a float
    // in JSON and is refused, as is anything above 1000000.
    if (!value.is_number_integer() || value.get<long long>() < least || value.get<long long>() > 1000000) {
        throw Fault{field, fmt::format("expected a whole number of at least {}", least)};
    }
    return value.get<int>();
}

float Number(const json& value, const std::string& field)
{
    if (!value.is_number()) {
        throw Fault{field, "expected a number"};
    }
    return value.get<float>();
}

std::string Text(const json& value, const std::string& field)
{
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw Fault{field, "expected a text"};
    }
    return value.get<std::string>();
}

// Checks only the shape of the list; the caller checks the two elements, each under its own path.
const json& Pair(const json& value, const std::string& field)
{
    if (!value.is_array() || value.size() != 2) {
        throw Fault{field, "expected a list of two"};
    }
    return value;
}

const json& Objects(const json& value, const std::string& field)
{
    // An empty list is refused too, so a description needs at least one belt and one type.
    if (!value.is_array() || value.empty()
        || !std::all_of(value.begin(), value.end(), [](const json& entry) { return entry.is_object(); })) {
        throw Fault{field, "expected a list of objects"};
    }
    return value;
}

std::vector<std::string> BeltNames(const json& description)
{
    std::vector<std::string> names;
    const json& belts = Objects(Member(description, "belts", "belts"), "belts");
    for (size_t i = 0; i < belts.size(); ++i) {
        const std::string field = fmt::format("belts[{}].name", i);
        names.push_back(Text(Member(belts[i], field, "name"), field));
    }
    return names;
}

RefFloorType ReadType(const json& entry, size_t index, const std::vector<std::string>& belts)
{
    const std::string field = fmt::format("types[{}]", index);
    // The pair holds a reference to the JSON value, not a copy, next to its path for messages,
    // such as "types[2].belt".
    auto member = [&](std::string_view key) -> std::pair<const json&, std::string> {
        std::string path = field + "." + std::string(key);
        return {Member(entry, path, key), path};
    };
    RefFloorType type;
    type.floorType = static_cast<FloorType>(index);
    const auto [name, namePath] = member("name");
    type.name = Text(name, namePath);
    // The place in the list becomes the enum value, so the name must agree with it: two swapped
    // entries are refused here instead of trading their values unnoticed.
    if (type.name != FLOOR_TYPE_NAMES[index]) {
        throw Fault{namePath, fmt::format("\"{}\" is not FloorType {} (\"{}\" in core/GameTypes.h)", type.name, index,
                                          FLOOR_TYPE_NAMES[index])};
    }
    const auto [belt, beltPath] = member("belt");
    type.belt = Text(belt, beltPath);
    if (std::find(belts.begin(), belts.end(), type.belt) == belts.end()) {
        throw Fault{beltPath, fmt::format("\"{}\" is not one of the belts", type.belt)};
    }
    const auto [footprint, footprintPath] = member("footprint");
    type.columns = WholeNumber(Pair(footprint, footprintPath)[0], footprintPath + "[0]", 1);
    // Indexing [1] relies on the Pair check in the statement before.
    type.rows = WholeNumber(footprint[1], footprintPath + "[1]", 1);
    const auto [offset, offsetPath] = member("imageOffset");
    // Braced initialisers are evaluated left to right, so Pair has checked the list before
    // offset[1] is read.
    type.imageOffset = {Number(Pair(offset, offsetPath)[0], offsetPath + "[0]"), Number(offset[1], offsetPath + "[1]")};
    const auto [viewpoint, viewpointPath] = member("viewpointX");
    type.viewpointX = Number(viewpoint, viewpointPath);
    return type;
}

RefFloorType::Description Read(const json& description)
{
    if (!description.is_object()) {
        throw Fault{"file", "expected an object"};
    }
    RefFloorType::Description read;
    read.levelsPerWeaponLevel
        = WholeNumber(Member(description, "levelsPerWeaponLevel", "levelsPerWeaponLevel"), "levelsPerWeaponLevel", 1);
    // Belts are read before the types because ReadType checks each type's belt against these
    // names.
    const std::vector<std::string> belts = BeltNames(description);
    const json& types = Objects(Member(description, "types", "types"), "types");
    // The last name in the table gets no entry: with n names the file must list n - 1 types. The
    // size test also keeps ReadType's index inside FLOOR_TYPE_NAMES.
    constexpr size_t NAMED = FLOOR_TYPE_NAMES.size() - 1;
    if (types.size() != NAMED) {
        throw Fault{"types", fmt::format("{} types, but FloorType in core/GameTypes.h names {}", types.size(), NAMED)};
    }
    for (size_t i = 0; i < types.size(); ++i) {
        read.types.push_back(ReadType(types[i], i, belts));
    }
    return read;
}

// After a failed load `error` is set and the description keeps its defaults: no types and 1 level
// per weapon level.
struct Loaded {
    RefFloorType::Description description;
    std::string error;
};

Loaded LoadFromAssets()
{
    const engine::Assets& assets = engine::Engine::Instance().GetAssets();
    const std::string file = (assets.Root() / (std::string(RefFloorType::ASSET_PATH) + ".json")).string();
    Loaded loaded;
    std::optional<engine::TextAsset> asset = assets.LoadText(RefFloorType::ASSET_PATH, ".json");
    std::optional<RefFloorType::Description> description;
    if (!asset) {
        // Parse runs only when the text was loaded. It fills loaded.error itself on a fault, so
        // the log line below serves both kinds of failure.
        loaded.error = file + ": file: missing or unreadable";
    } else if ((description = RefFloorType::Parse(asset->text, file, loaded.error))) {
        loaded.description = std::move(*description);
    }
    if (!loaded.error.empty()) {
        engine::Log::Error("Floor types not read: " + loaded.error);
    }
    return loaded;
}

// A static inside the function is built on the first call, so it does not depend on the order in
// which globals are initialised.
std::optional<Loaded>& Cache()
{
    static std::optional<Loaded> cache;
    return cache;
}

const Loaded& Current()
{
    std::optional<Loaded>& cache = Cache();
    if (!cache) {
        cache = LoadFromAssets();
        // The reset destroys the cached value, and the next call loads the file anew. References
        // and pointers from All(), Of() and LoadError() lead into this cache and must not be kept
        // across a reset.
        GameReset::Register([] { Cache().reset(); });
    }
    return *cache;
}

} // namespace

std::optional<RefFloorType::Description> RefFloorType::Parse(std::string_view text, std::string_view file,
                                                             std::string& error)
{
    // With exceptions switched off, bad syntax gives a discarded value instead of a throw; the
    // catch below handles only Fault.
    const json description = json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        error = fmt::format("{}: file: not valid JSON", file);
        return std::nullopt;
    }
    try {
        return Read(description);
    } catch (const Fault& fault) {
        error = fmt::format("{}: {}: {}", file, fault.field, fault.problem);
        return std::nullopt;
    }
}

const std::vector<RefFloorType>& RefFloorType::All() { return Current().description.types; }

const RefFloorType* RefFloorType::Of(FloorType type)
{
    const std::vector<RefFloorType>& types = All();
    const auto index = static_cast<size_t>(type);
    // The bound covers the type without an entry, and after a failed load, when the list is empty,
    // every type gives null.
    return index < types.size() ? &types[index] : nullptr;
}

int RefFloorType::Count() { return static_cast<int>(All().size()); }

int RefFloorType::LevelsPerWeaponLevel() { return Current().description.levelsPerWeaponLevel; }

const std::string& RefFloorType::LoadError() { return Current().error; }
