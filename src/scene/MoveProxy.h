#pragma once
// Moves its object in a straight line to an end point, then decides what becomes of it:
// cargo (no weapon type) and unwanted weapons go back to the pool after the arrival
// action; a weapon an order wants rises offsetY, is handed to the tray by GetWeapon
// (or sold if the order vanished meanwhile) and goes back to the pool.
//
// Life cycle: added to a pooled object by its first user and kept on it; MoveInit starts
// a move; Update (engine tick, while the object is active) runs the straight move and then,
// in the same tick, the rise. Returning the object to the pool deactivates it. A mover with
// nothing left to do leaves the frame loop until the next MoveInit.

#include "scene/SceneTypes.h"

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/VectorMath.h"

#include <functional>

namespace engine { class ParticleSystem; }

class MoveProxy : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MoveProxy";

    /// Starts the straight move; leaves floorType, level, isMoveUp and disFX alone.
    void MoveInit(MoveDir dir, const engine::Vec3& end, std::function<void()> moveAction, bool isSetRotate,
                  float speed);
    void Update() override;

    float moveSpeed = 3.0f;
    bool isStartMove = false;
    MoveDir moveDir = MoveDir::Up;
    engine::Vec3 downVec{0.0f, 0.0f, -90.0f};
    engine::Vec3 sideVec{0.0f, 0.0f, 0.0f};
    engine::Vec3 endPos{0.0f};
    float offset = 0.5f;
    std::function<void()> action;
    FloorType floorType = FloorType::empty;
    int level = 0;
    bool isMoveUp = false;
    float offsetY = 2.0f;
    engine::Vec3 upOffset{0.0f};
    /// The forging floor's vanish effect (not owned); may be null.
    engine::ParticleSystem* disFX = nullptr;

    /// Weapon level handed to the tray for a floor level: level / 5, 3 above level 19.
    static int WeaponLevel(int floorLevel);

private:
    static engine::Vec3 DirVector(MoveDir dir);
    void MoveStraight();
    void MoveUp();
    void Arrive(const engine::Vec3& position);
    void RunAction();
    void Recycle();
};
