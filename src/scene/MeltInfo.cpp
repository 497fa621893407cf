/*
 * Turns stored ore into ingots and sends them to the floors. Update runs the melting timer while
 * the stock covers the cost; when it fills, ProduceIngot pays, takes an ingot from the pool and
 * sets it moving along one floor's line. AddMeltNum refills the stock, and both go through SetNum,
 * which keeps the number, the save and the label in step.
 */
#include "scene/MeltInfo.h"

#include "core/InstantiateMgr.h"
#include "core/LocalSave.h"
#include "core/ShortNumber.h"
#include "core/StoredInt.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/SplineFollower.h"
#include "engine/SplinePath.h"
#include "engine/TextMesh.h"
#include "scene/FactoryViewMgr.h"
#include "scene/MeltingInfo.h"

#include <limits>
#include <string>

namespace {

/// Idle ingots a pool is filled to when it runs low: the kind is random, so the most ingots
/// of one kind in use at once keeps creeping up (15 in an hour of the full factory).
constexpr size_t INGOT_POOL_RESERVE = 20;

} // namespace

MeltInfo::MeltInfo(engine::GameObject* itemGO_, MeltingInfo* meltingInfo_) : itemGO(itemGO_), meltingInfo(meltingInfo_)
{
    if (engine::GameObject* spawn = Util::GetChild(itemGO, "SpawnPos")) {
        spawnPos = &spawn->GetTransform();
    }
    smokeFX = Util::GetChildControl<engine::ParticleSystem>(itemGO, "Melt/Smoke");
    txtNum = Util::GetChildControl<engine::TextMesh>(itemGO, "UI/imgBG/txtNum");
    imgProgress = Util::GetChildControl<engine::Image>(itemGO, "UI/imgBG/imgProgress");
    // A stored number out of range is replaced in memory and on the label only; the constructor
    // does not save the replacement.
    const StoredInt stored = StoredInt::Read(MELTINGNUM, 0, 0, std::numeric_limits<int>::max());
    if (stored.inRange) {
        SetNum(stored.value);
    } else {
        m_num = stored.value;
        FreshNum();
    }
}

void MeltInfo::SetNum(int value)
{
    m_num = value;
    LocalSave::SetInt(MELTINGNUM, m_num);
    FreshNum();
}

void MeltInfo::FreshNum()
{
    if (txtNum != nullptr) {
        txtNum->SetText(ShortNumber::Format(m_num));
    }
}

void MeltInfo::AddMeltNum() { SetNum(StoredInt::Increment(m_num)); }

void MeltInfo::PlaySmoke()
{
    if (smokeFX != nullptr && !smokeFX->IsPlaying()) {
        smokeFX->Play();
    }
}

void MeltInfo::StopSmoke()
{
    if (smokeFX != nullptr && smokeFX->IsPlaying()) {
        smokeFX->Stop();
    }
}

void MeltInfo::Update()
{
    if (!itemGO->ActiveInHierarchy()) {
        return;
    }
    if (m_num < cost) {
        curTime = 0.0f;
        StopSmoke();
        if (imgProgress != nullptr) {
            imgProgress->SetFillAmount(0.0f);
        }
        return;
    }
    // The melt time is asked for every frame, so a change applies to the melt already under way.
    CutDown(1.0f, meltingInfo->GetMeltTime(), &MeltInfo::ProduceIngot);
}

void MeltInfo::CutDown(float mul, float targetTime, void (MeltInfo::*callback)())
{
    PlaySmoke();
    curTime += engine::Engine::Instance().GetTime().DeltaTime() * mul;
    if (imgProgress != nullptr) {
        // A target of zero shows a full bar instead of dividing by zero, and the callback then
        // runs on every call.
        imgProgress->SetFillAmount(targetTime > 0.0f ? curTime / targetTime : 1.0f);
    }
    if (curTime >= targetTime) {
        curTime = 0.0f;
        (this->*callback)();
    }
}

void MeltInfo::ProduceIngot()
{
    SetNum(m_num - cost);
    static constexpr const char* INGOT_NAMES[] = {"Ingot1", "Ingot2"};
    // k is 1 or 2, so k - 1 stays within the two names.
    const int k = engine::Engine::Instance().GetRandom().RangeInclusive(1, 2);
    engine::GameObject* ingot =
        InstantiateMgr::Instance().GetFromObjectPool("Ore", INGOT_NAMES[k - 1], INGOT_POOL_RESERVE);
    if (ingot == nullptr) {
        return;
    }
    ingot->GetTransform().SetPosition(spawnPos != nullptr ? spawnPos->Position() : itemGO->GetTransform().Position());
    // A reused ingot already has a follower from its last trip, so path, direction, distance and
    // speed are all set again below. The member keeps just the newest one; earlier ingots move on
    // with their own.
    spFollow = Util::AddMissingComponent<engine::SplineFollower>(ingot);

    FactoryViewMgr& views = FactoryViewMgr::Instance();
    // The wrap is checked at release against the current floor count. With three floors the lines
    // go 0, 1, 2, 0; if a fourth is built while index is 3, the next ingot goes to it.
    if (index >= views.GetGetCurrentFloorCount()) {
        index = 0;
    }
    const std::vector<engine::SplinePath*>* lines = views.GetSpLine();
    // A missing list or one shorter than the index gives a null line rather than a read past the
    // end.
    engine::SplinePath* line = lines != nullptr && index < static_cast<int>(lines->size())
        ? (*lines)[static_cast<size_t>(index)]
        : nullptr;
    spFollow->SetPath(line);
    spFollow->SetDirection(engine::FollowDirection::Backward);
    // The path must be set first, since the length asked for here is that of the current path; the
    // ingot starts at its far end and travels backward.
    spFollow->SetDistance(spFollow->GetPathLength());
    spFollow->SetStartPercent(1.0);
    spFollow->SetFollowSpeed(speed);
    spFollow->SetFollow(true);
    ++index;
    // The ingot is shown last, so it does not appear at the place where its previous use ended.
    ingot->SetActive(true);
}
