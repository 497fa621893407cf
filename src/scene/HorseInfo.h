#pragma once
// One idle horse beside the furnace: plays its "eat" animation every 8 to 14 whole seconds.
//
// Life cycle: made by HorseMgr when the game starts, ticked by it every frame; lives for the run.

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class HorseInfo {
public:
    /// `itemGO` is the pooled horse object (not null).
    explicit HorseInfo(engine::GameObject* itemGO);

    void Update();

    engine::GameObject* ItemGO() const { return itemGO; }
    float CurTime() const { return curTime; }
    float WaitTime() const { return waitTime; }

private:
    static float NextWaitTime();

    engine::GameObject* itemGO = nullptr;
    engine::Animator* anim = nullptr;
    float curTime = 0.0f;
    float waitTime = 0.0f;
};
