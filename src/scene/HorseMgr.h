#pragma once
// The horses beside the furnace: two idle ones and a cart horse that shuttles backward
// along the factory's horse line, stopping once per trip at the first armed floor
// trigger (a part tagged "Floor") for 3 s. A met trigger is switched off; once every
// floor's trigger has been met, one is re-armed per trip, in the order first met.
//
// Life cycle: Init registers OnGameStart (after the object pool, so the pool is reset
// first); OnGameStart spawns the horses; Update runs every frame from Launch and does
// nothing before that. The delay routines run on the shared CoDelegator.

#include "core/Payload.h"
#include "core/Singleton.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class SplineFollower;
class Transform;
} // namespace engine

class HorseInfo;
class TriggerProxy;

class HorseMgr : public Singleton<HorseMgr> {
public:
    HorseMgr();
    ~HorseMgr() override;

    void Init();
    void Clear();
    /// Bus handler: spawns the three horses and sets the cart off from the line's far end.
    void OnGameStart(const Payload& objs);
    void Update();
    /// Trigger handler of the cart horse.
    void OnHorseTrigger(engine::GameObject* other);

    engine::Transform* Horse() const { return horse; }
    engine::SplineFollower* SpFollow() const { return spFollow; }
    const std::vector<std::unique_ptr<HorseInfo>>& HorseList() const { return horseList; }
    const std::vector<engine::GameObject*>& TriggerList() const { return triggerList; }
    bool IsFull() const { return isFull; }
    int Index() const { return index; }

    const float speed = 2.5f;
    const std::array<engine::Vec3, 3> spawnPos{
        engine::Vec3(12.19f, 0.0f, -10.9362f), engine::Vec3(12.19f, 0.0f, -12.85f), engine::Vec3(16.99f, 0.0f, -26.71f)};
    const std::array<engine::Vec3, 3> SpawnRotation{
        engine::Vec3(0.0f, 90.0f, 0.0f), engine::Vec3(0.0f, 90.0f, 0.0f), engine::Vec3(0.0f, -31.7f, 0.0f)};

private:
    void InitMsg();
    void ClearMsg();
    void StartCart(engine::GameObject* cart);
    engine::Routine COMoveDelay();
    engine::Routine COStartMoveDelay();

    engine::Transform* horse = nullptr;
    std::vector<std::unique_ptr<HorseInfo>> horseList;
    engine::SplineFollower* spFollow = nullptr;
    TriggerProxy* triggerProxy = nullptr;
    engine::RoutineHandle coMoveDelay = engine::NO_ROUTINE;
    engine::RoutineHandle coStartMoveDelay = engine::NO_ROUTINE;
    engine::Animator* anim = nullptr;
    /// What anim's "isRunning" was last set to (only this manager sets it); nothing before.
    std::optional<bool> animRunning;
    std::vector<engine::GameObject*> triggerList;
    bool isFull = false;
    int index = 0;
    engine::Transform* box = nullptr;
};
