/*
 * Answers false for every weapon type, whatever orders are open.
 */
#include "scene/OrderCheckSeam.h"

bool OrderCheckSeam::OrderCheck(FloorType floorType)
{
    (void)floorType;
    return false;
}
