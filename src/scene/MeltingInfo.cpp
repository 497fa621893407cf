/*
 * Turns the stored level into a melting time and hands out the points that ore is thrown to. The
 * constructor reads the level, finds the scene nodes, builds the pot and loads the time table
 * last; later level changes go through SetLevel, which keeps the cached time and the save in step.
 * MeltStart and Update share lastTime and isIngot: one opens the smoke window, the other times its
 * end.
 */
#include "scene/MeltingInfo.h"

#include "core/LocalSave.h"
#include "core/StoredInt.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/WorldLabel.h"
#include "refdata/RefBuild.h"
#include "refdata/RefMelt.h"
#include "scene/MeltInfo.h"

#include <iterator>

MeltingInfo::MeltingInfo(engine::GameObject* itemGO_, FactoryView* factoryView_)
    : itemGO(itemGO_), m_factoryView(factoryView_)
{
    // An out-of-range value is kept in memory only and not written back. Either way the melting
    // time is still 0 here, because refMeltDic is empty until InitRefMelt runs at the end.
    const StoredInt stored = StoredInt::Read(MELTINGLEVEL, 1, 1, RefBuild::MaxLevelOf(buildType));
    if (stored.inRange) {
        SetLevel(stored.value);
    } else {
        m_Level = stored.value;
    }
    if (itemGO == nullptr) {
        return;
    }
    trans = &itemGO->GetTransform();
    melt = trans->Find("Melt");
    inPos = trans->Find("InPos");
    endPos = trans->Find("EndPos");
    if (inPos != nullptr) {
        for (engine::Transform* point : inPos->Children()) {
            inPosList.push_back(point->Position());
        }
    }
    if (engine::Transform* pot = melt != nullptr ? melt->GetChild(0) : nullptr) {
        m_meltInfo = std::make_unique<MeltInfo>(&pot->gameObject(), this);
        engine::WorldLabel::Attach(Util::GetChild(&pot->gameObject(), "UI"), trans);
    }
    InitRefMelt();
}

// Defined here because unique_ptr needs the complete MeltInfo to delete it.
MeltingInfo::~MeltingInfo() = default;

void MeltingInfo::SetLevel(int value)
{
    m_Level = value;
    m_meltTime = MeltTimeOfLevel();
    LocalSave::SetInt(MELTINGLEVEL, m_Level);
}

void MeltingInfo::InitRefMelt()
{
    for (const auto& [key, record] : RefMelt::cacheMap) {
        refMeltDic[record.meltLevel] = record.waitTime;
    }
    m_meltTime = MeltTimeOfLevel();
}

void MeltingInfo::Update(float speedMul)
{
    (void)speedMul;
    if (m_meltInfo != nullptr) {
        m_meltInfo->Update();
    }
    if (!isIngot) {
        return;
    }
    // MeltStart resets lastTime, so a piece arriving 1.5 s into the window keeps it open until
    // about 3.5 s.
    lastTime += engine::Engine::Instance().GetTime().DeltaTime();
    if (lastTime > waitTime) {
        lastTime = 0.0f;
        isIngot = false;
        if (m_meltInfo != nullptr) {
            m_meltInfo->SetGetIngot(false);
            m_meltInfo->StopSmoke();
        }
    }
}

void MeltingInfo::Fresh()
{
    if (m_meltInfo != nullptr) {
        m_meltInfo->SetNum(StoredInt::Increment(m_meltInfo->Num()));
    }
}

void MeltingInfo::MeltStart()
{
    lastTime = 0.0f;
    isIngot = true;
    if (m_meltInfo != nullptr) {
        m_meltInfo->SetGetIngot(true);
        m_meltInfo->PlaySmoke();
    }
}

void MeltingInfo::Upgrade()
{
    SetLevel(StoredInt::Increment(m_Level));
    Fresh();
}

float MeltingInfo::MeltTimeOfLevel() const
{
    // A level beyond the table melts at the last known level's time, never at zero.
    auto it = refMeltDic.upper_bound(m_Level);
    // With entries for levels 1 and 5, level 7 takes the time of 5 and level 3 that of 1; level 0
    // lies before the first entry and takes that one.
    if (it == refMeltDic.begin()) {
        return refMeltDic.empty() ? 0.0f : it->second;
    }
    return std::prev(it)->second;
}

float MeltingInfo::GetMeltEff() const { return GetMeltTime(); }

engine::Vec3 MeltingInfo::GetInPos()
{
    // Without intake points the ore goes straight to the end point.
    if (inPosList.empty()) {
        return GetEndPos();
    }
    // With three points the calls use 0, 1, 2 and then 0 again: the index is left at 3 and wrapped
    // by the next call.
    if (inIndex > static_cast<int>(inPosList.size()) - 1) {
        inIndex = 0;
    }
    return inPosList[static_cast<size_t>(inIndex++)];
}

engine::Vec3 MeltingInfo::GetEndPos()
{
    if (endPos != nullptr) {
        return endPos->Position();
    }
    return trans != nullptr ? trans->Position() : engine::Vec3(0.0f);
}
