#pragma once
// The floor types' description, "refdata/floortypes.json": per type the belt its floor
// shows, its footprint in the tray, where its level images sit and its floor's camera
// viewpoint, and the floor levels per weapon level. The generators read the same file
// (scripts/floor_types.py). A type's place in the list is its FloorType value, its floor's
// id and the floor's position in the row.
//
// Read from the assets on first use (after the assets root is set) and kept until the
// game's reset point; read-only in between. A missing or malformed file is logged once,
// naming the file and the field, and leaves no types (LoadError() says why).

#include "core/GameTypes.h"
#include "engine/VectorMath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RefFloorType {
public:
    static constexpr std::string_view ASSET_PATH = "refdata/floortypes";

    FloorType floorType = FloorType::empty;
    std::string name;
    /// The floor template's child that carries this type's belt.
    std::string belt;
    /// Tray cells across and down.
    int columns = 1;
    int rows = 1;
    /// Anchored position of every level image: right of and above the tray object's origin.
    engine::Vec2 imageOffset{0.0f};
    /// World x of the camera's viewpoint for this type's floor.
    float viewpointX = 0.0f;

    struct Description {
        int levelsPerWeaponLevel = 1;
        std::vector<RefFloorType> types;
    };

    /// Reads a description; on a fault nothing, and `error` says "FILE: FIELD: what".
    static std::optional<Description> Parse(std::string_view json, std::string_view file, std::string& error);

    /// Every type in FloorType order; empty when the description could not be read.
    static const std::vector<RefFloorType>& All();
    /// The type's entry, or null for `empty` and a type the description lacks.
    static const RefFloorType* Of(FloorType type);
    static int Count();
    /// A floor of level L forges weapons of tray level L / this; 1 without a description.
    static int LevelsPerWeaponLevel();
    /// Why the description could not be read; empty when it was.
    static const std::string& LoadError();
};
