/*
 * Drives pooled objects through a straight move and, for wanted weapons, a rise after it. MoveInit
 * sets the target and wakes the component; Update advances whichever phase is flagged by
 * isStartMove or isMoveUp and sleeps when neither is set. Arrive runs the caller's action and
 * picks between recycling and rising. Demand is asked once on arrival and again at the top, since
 * an order can vanish in between.
 */
#include "scene/MoveProxy.h"

#include "core/InstantiateMgr.h"
#include "core/OrderDemand.h"
#include "core/Send.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "refdata/RefFloorType.h"

#include <cmath>

namespace {

constexpr int TOP_FLOOR_LEVEL = 19;
constexpr int TOP_WEAPON_LEVEL = 3;

} // namespace

void MoveProxy::MoveInit(MoveDir dir, const engine::Vec3& end, std::function<void()> moveAction, bool isSetRotate,
                         float speed)
{
    action = std::move(moveAction);
    moveDir = dir;
    endPos = end;
    moveSpeed = speed;
    if (isSetRotate) {
        const bool vertical = dir == MoveDir::Up || dir == MoveDir::Down;
        transform().SetLocalEulerAngles(vertical ? downVec : sideVec);
    }
    // An earlier move still under way is replaced, its action included. The wake-up is needed
    // because an idle mover has left the frame loop.
    isStartMove = true;
    WakeUpdates();
}

int MoveProxy::WeaponLevel(int floorLevel)
{
    // With five floor levels per weapon level, floor level 12 gives 12 / 5 = 2; from 20 on the
    // result stays at 3.
    return floorLevel > TOP_FLOOR_LEVEL ? TOP_WEAPON_LEVEL : floorLevel / RefFloorType::LevelsPerWeaponLevel();
}

engine::Vec3 MoveProxy::DirVector(MoveDir dir)
{
    switch (dir) {
    case MoveDir::Up:
        return {0.0f, 0.0f, 1.0f};
    case MoveDir::Down:
        return {0.0f, 0.0f, -1.0f};
    case MoveDir::Left:
        return {-1.0f, 0.0f, 0.0f};
    case MoveDir::Right:
        return {1.0f, 0.0f, 0.0f};
    }
    // Reached only by a value outside the enumeration, which then gives no motion.
    return engine::Vec3(0.0f);
}

void MoveProxy::Update()
{
    if (isStartMove) {
        MoveStraight();
    }
    if (isMoveUp) {
        MoveUp();
    }
    // An idle mover (a pooled piece flying or riding elsewhere) costs no frame until MoveInit.
    if (!isStartMove && !isMoveUp) {
        SleepUpdates();
    }
}

void MoveProxy::MoveStraight()
{
    const engine::Vec3 position = transform().Position();
    const bool vertical = moveDir == MoveDir::Up || moveDir == MoveDir::Down;
    // The distance to the end along the axis of motion (the other axes are not compared).
    const float axisDistance = std::fabs(vertical ? endPos.z - position.z : endPos.x - position.x);
    // Arrival means being within offset of the end, not exactly on it: with 0.5, an object at z
    // 2.0 arrives at an end of 1.6.
    if (axisDistance > offset) {
        const float step = moveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
        // The target is one unit ahead, not endPos, so the other axes keep their values. The
        // direction must point toward the end, or the distance grows and the object never arrives.
        transform().SetPosition(engine::VectorMath::MoveTowards(position, position + DirVector(moveDir), step));
        return;
    }
    Arrive(position);
}

void MoveProxy::Arrive(const engine::Vec3& position)
{
    // Cleared before the action runs, so that a move the action starts is not cancelled here.
    isStartMove = false;
    RunAction();
    if (floorType == FloorType::empty) {
        Recycle();
    } else if (OrderDemand::Wanted(floorType)) {
        isMoveUp = true;
        // The rise starts from where the object stopped, not from endPos.
        upOffset = engine::Vec3(position.x, position.y + offsetY, position.z);
    } else {
        Recycle();
    }
}

void MoveProxy::MoveUp()
{
    const engine::Vec3 position = transform().Position();
    if (engine::VectorMath::Distance(position, upOffset) > offset) {
        const float step = moveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
        transform().SetPosition(engine::VectorMath::MoveTowards(position, upOffset, step));
        return;
    }
    // MoveInit does not reset this flag, so it must be cleared before the object is pooled, or its
    // next use would begin with a rise.
    isMoveUp = false;
    if (OrderDemand::Wanted(floorType)) {
        Send::SendMsg(SendType::GetWeapon, {floorType, WeaponLevel(level)});
        if (disFX != nullptr) {
            disFX->transform().SetPosition(position);
            disFX->Play();
        }
    } else {
        // The order vanished during the rise, so the arrival action runs once more.
        RunAction();
    }
    Recycle();
}

void MoveProxy::RunAction()
{
    // The action may start a new move on this object; keep the one being run alive.
    const std::function<void()> current = action;
    if (current) {
        current();
    }
}

void MoveProxy::Recycle() { InstantiateMgr::Instance().RecoveryObject(&gameObject()); }
