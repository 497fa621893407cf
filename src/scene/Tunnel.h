#pragma once
// One tunnel of the mine and its miner's state machine: dig for waitTime seconds, walk
// out with a load, walk to the first waiting minecar, reserve room in it and throw the
// pieces one per frame along flight arcs, then walk back in (serving further carts first
// when the load was larger than the reservation).
//
// Life cycle: made by MineInfo for one child of the mine object; SetData pushes the
// digging time; ChangeState(Mining) (MineInfo.StartWork) starts it; MineInfo ticks Update
// every frame. The count-down runs on the shared routine runner; flight callbacks come
// from BezierMgr. A tunnel never returns to Close.

#include "scene/SceneTypes.h"

#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

class MineInfo;
class Minecar;

class Tunnel {
public:
    static constexpr float ARRIVE_DISTANCE = 0.1f;
    static constexpr float COUNT_DOWN_STEP = 0.1f;
    static constexpr int BASE_LOAD = 10;
    static constexpr int BIG_LOAD = 20;
    static constexpr int BIG_LOAD_LEVEL = 10;
    static constexpr float THROW_HEIGHT = 1.0f;
    static constexpr float THROW_TIME = 0.5f;
    static constexpr int ORE_KINDS = 8;

    /// `itemGO` is the tunnel object (not null); `mineInfo` owns this tunnel and outlives it.
    Tunnel(engine::GameObject* itemGO, MineInfo* mineInfo, const engine::Vec3& offset);

    void SetData(float digTime, int level);
    void Update();
    /// Steps the miner toward movePos shifted by the offsets, turned toward movePos.
    void Move(float offsetX, float offsetZ);
    void ChangeState(MinerState state);
    /// Throws one reserved piece into the cart, if any is left.
    void SendToTarget();
    /// Hides the load's pieces above what the miner still carries.
    void Fresh();
    void GemListInit();
    engine::Routine CoCountDown();

    MinerState minerState() const { return m_minerState; }
    int getNum() const { return m_getNum; }
    int maxNum() const { return m_maxNum; }
    int sendNum() const { return m_sendNum; }
    bool isFull() const { return m_isFull; }
    float waitTime() const { return m_waitTime; }
    Minecar* minercar() const { return m_minercar; }
    engine::Transform* miner() const { return m_miner; }
    engine::Transform* gem() const { return m_gem; }
    const std::vector<engine::GameObject*>& gemList() const { return m_gemList; }

    const float moveSpeed = 2.0f;

private:
    static engine::Transform* FindGem(engine::Transform* node);
    /// The first waiting minecar of the factory, or null.
    Minecar* FindMinecar() const;
    void EnterMoveToCar();
    void UpdateMoveToCar();
    void UpdateSend();
    bool Arrived(const engine::Vec3& target) const;
    void PlayAnim(const std::string& state);
    /// The piece thrown into `car` landed: the cart counts it, the piece goes back to the pool.
    static void OnOreLanded(Minecar* car, engine::GameObject* ore);

    engine::GameObject* itemGO = nullptr;
    engine::Transform* m_miner = nullptr;
    engine::Animator* minerAnim = nullptr;
    engine::ParticleSystem* sparksFX = nullptr;
    engine::Transform* workPos = nullptr;
    engine::Transform* outPos = nullptr;
    engine::Transform* movePos = nullptr;
    MinerState m_minerState = MinerState::Close;
    MineInfo* mineInfo = nullptr;
    float m_waitTime = 0.0f;
    bool m_isFull = false;
    engine::RoutineHandle coCountDown = engine::NO_ROUTINE;
    int m_getNum = 0;
    int m_maxNum = BASE_LOAD;
    int m_sendNum = 0;
    Minecar* m_minercar = nullptr;
    engine::Vec3 minecarOffset{0.0f};
    engine::Transform* m_gem = nullptr;
    std::vector<engine::GameObject*> m_gemList;
};
