/*
 * Copies a floor type's footprint and image offset from its description, or returns the default
 * shape.
 */
#include "model/WeaponShape.h"

#include "refdata/RefFloorType.h"

WeaponShape WeaponShape::Of(FloorType type)
{
    const RefFloorType* description = RefFloorType::Of(type);
    if (description == nullptr) {
        return {};
    }
    return {description->columns, description->rows, description->imageOffset};
}
