#pragma once
// One minecar of the train: its capacity and reservations, its state machine (wait at
// the mine, full, move, stop, unload at the "Send" trigger) and its capacity display.
//
// Life cycle: made by TracmcarInfo for one child of the fleet object; SetData gives it a
// capacity (and shows it the first time); TracmcarInfo ticks Update every frame. Miners
// reserve room (SetGetNum) and count landed pieces (AddNum); the body's TriggerProxy
// reports the "Send" trigger. A cart never returns to Hide.

#include "scene/SceneTypes.h"

#include "engine/VectorMath.h"

#include <optional>

namespace engine {
class Animator;
class GameObject;
class Image;
class SplineFollower;
class TextMesh;
class Transform;
} // namespace engine

class FactoryView;
class TracmcarInfo;
class TriggerProxy;

class Minecar {
public:
    static constexpr float MOVE_SPEED = 5.0f;
    static constexpr float BASE_WAIT_TIME = 0.1f;
    static constexpr double LEVEL_WAIT_STEP = 0.0025;
    static constexpr float THROW_HEIGHT = 1.0f;
    static constexpr float THROW_TIME = 0.3f;
    static constexpr float SINK_SPEED = 3.0f;

    /// `itemGO` is the cart object (not null); `tracmcarInfo` owns this cart and outlives it.
    Minecar(engine::GameObject* itemGO, TracmcarInfo* tracmcarInfo);

    /// Stores the capacity; a hidden cart is shown and takes cart 0's state; a cart full by
    /// reservation that the new capacity no longer fills waits for ore again.
    void SetData(int capacity);
    void ChangeMinecarState(MinecarState state);
    void Update();
    /// Unloads one piece toward the furnace; an empty cart moves on and restarts the train.
    void Send();
    /// Shows the load (fill, percentage, pieces); a cart whose pieces all arrived is really full.
    void Fresh();

    /// Room not yet reserved by a miner.
    int GetNeedNum() const { return maxNum - getNum; }
    /// Reserves `num` pieces; reaching the capacity makes the cart Full.
    void SetGetNum(int num);
    /// Every piece of the capacity has landed.
    bool Full() const { return curNum >= maxNum; }
    /// One thrown piece landed.
    void AddNum();
    /// Track length from the track start to the cart.
    float GetPos() const;
    /// Trigger handler of the body: the "Send" trigger makes a really full cart unload.
    void OnTriggerEnter(engine::GameObject* other);

    engine::GameObject* ItemGO() const { return itemGO; }
    /// The animated body, where miners walk to and ore flies to and from; may be null.
    engine::Transform* Body() const { return body; }
    engine::SplineFollower* SpFollow() const { return spFollow; }
    MinecarState minecarState() const { return m_minecarState; }
    int MaxNum() const { return maxNum; }
    int CurNum() const { return curNum; }
    int GetNum() const { return getNum; }
    bool IsFullFinish() const { return isFullFinish; }
    engine::GameObject* UI() const { return ui; }
    /// The capacity label shows the load `cur` of `max` (the whole train's, on its lead cart).
    void ShowLoad(int cur, int max);
    /// Hides the capacity label: the train shows one.
    void HideLoad();

    const float speed = MOVE_SPEED;
    const float waitTime = BASE_WAIT_TIME;

private:
    /// Keeps the capacity label at its offset from the body; nothing to do while neither the
    /// body nor the label moved since the label was last placed.
    void FollowBody();
    void Show();
    void FitReservations();
    void ThrowToFurnace();
    /// A piece landed in the furnace's intake: it sinks to the end point, then melts.
    static void OnOreInFurnace(FactoryView* view, engine::GameObject* ore);

    engine::GameObject* itemGO = nullptr;
    MinecarState m_minecarState = MinecarState::Hide;
    TracmcarInfo* tracmcarInfo = nullptr;
    int maxNum = 0;
    engine::Transform* gem = nullptr;
    engine::SplineFollower* spFollow = nullptr;
    int curNum = 0;
    int getNum = 0;
    engine::Animator* mineAnim = nullptr;
    engine::Transform* body = nullptr;
    engine::Image* imgProgress = nullptr;
    engine::TextMesh* txtProgress = nullptr;
    engine::GameObject* ui = nullptr;
    engine::Vec3 offset{0.0f};
    /// What the label was last placed from: the world versions of the body and the label
    /// (read after the placement) and the offset.
    struct LabelPlacement {
        unsigned bodyVersion = 0;
        unsigned labelVersion = 0;
        engine::Vec3 offset{0.0f};
    };
    std::optional<LabelPlacement> m_labelPlaced;
    bool isFullFinish = false;
    TriggerProxy* triggerProxy = nullptr;
    float lastTime = 0.0f;
};
