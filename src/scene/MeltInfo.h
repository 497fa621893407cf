#pragma once
// The furnace's melting pot: its ore stock (stored under "MeltingNum"), the melting timer
// and the release of ingots onto the floors' ore lines, the floors taking turns.
//
// Life cycle: built by its MeltingInfo from the first child of "Melt"; ticked by it every
// frame; lives for the whole run. Released ingots belong to the object pool again once a
// floor's trigger counts them.

#include "core/SaveKeys.h"
#include "engine/VectorMath.h"

#include <string_view>

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class SplineFollower;
class TextMesh;
class Transform;
} // namespace engine

class MeltingInfo;

class MeltInfo {
public:
    static constexpr std::string_view MELTINGNUM = SaveKeys::MELTING_NUM;

    /// `itemGO` is the pot object (not null); `meltingInfo` owns this pot.
    MeltInfo(engine::GameObject* itemGO, MeltingInfo* meltingInfo);

    void Update();
    /// One step of the melting timer: runs `callback` when `targetTime` is reached.
    void CutDown(float mul, float targetTime, void (MeltInfo::*callback)());
    /// Takes `cost` pieces from the stock and sends an ingot down the next floor's line.
    void ProduceIngot();
    void AddMeltNum();
    void FreshNum();

    int Num() const { return m_num; }
    void SetNum(int value);
    float CurTime() const { return curTime; }
    /// Line that receives the next ingot.
    int Index() const { return index; }
    /// Follower of the most recently released ingot, or null.
    engine::SplineFollower* SpFollow() const { return spFollow; }
    void SetGetIngot(bool value) { isGetIngot = value; }
    /// Starts / stops the smoke effect, if there is one.
    void PlaySmoke();
    void StopSmoke();

    const int cost = 1;
    const float speed = 6.0f;

private:
    int m_num = 0;
    engine::GameObject* itemGO = nullptr;
    MeltingInfo* meltingInfo = nullptr;
    float curTime = 0.0f;
    bool isGetIngot = false;
    engine::Transform* spawnPos = nullptr;
    engine::ParticleSystem* smokeFX = nullptr;
    engine::TextMesh* txtNum = nullptr;
    engine::Image* imgProgress = nullptr;
    int index = 0;
    engine::SplineFollower* spFollow = nullptr;
};
