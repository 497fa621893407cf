/*
 * Spawns the horses on game start and runs the cart's round trip. Update notices the end of the
 * line, puts the cart back at the start and lets COStartMoveDelay send it off again; in between,
 * OnHorseTrigger stops it and COMoveDelay resumes it. The follower's speed is the shared signal:
 * zero means a routine has yet to restart the cart. isFull limits a trip to one stop.
 */
#include "scene/HorseMgr.h"

#include "core/CoDelegator.h"
#include "core/InstantiateMgr.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SplineFollower.h"
#include "engine/SplinePath.h"
#include "factory/FactoryInfo.h"
#include "scene/FactoryViewMgr.h"
#include "scene/HorseInfo.h"
#include "scene/TriggerProxy.h"

#include <algorithm>

HorseMgr::HorseMgr() = default;

// Defined here, where HorseInfo is a complete type, because destroying the unique_ptr list needs
// it.
HorseMgr::~HorseMgr() = default;

void HorseMgr::Init() { InitMsg(); }

void HorseMgr::Clear() { ClearMsg(); }

void HorseMgr::InitMsg()
{
    Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Bind(this, &HorseMgr::OnGameStart));
}

void HorseMgr::ClearMsg()
{
    Send::UnregisterMsg(SendType::OnGameStart, BroadcastCallBack::Bind(this, &HorseMgr::OnGameStart));
}

void HorseMgr::OnGameStart(const Payload& objs)
{
    (void)objs;
    engine::GameObject* cart = nullptr;
    for (size_t i = 0; i < spawnPos.size(); ++i) {
        engine::GameObject* go = InstantiateMgr::Instance().GetFromObjectPool("Horse", "Horse");
        if (go == nullptr) {
            continue;
        }
        horse = &go->GetTransform();
        horse->SetPosition(spawnPos[i]);
        horse->SetLocalEulerAngles(SpawnRotation[i]);
        if (i < 2) {
            horseList.push_back(std::make_unique<HorseInfo>(go));
        }
        go->SetActive(true);
        // Only the third spawn point yields the cart. If the pool gives nothing for it, cart stays
        // null, StartCart is skipped and Update does nothing, for the idle horses too.
        cart = i == 2 ? go : nullptr;
    }
    if (cart != nullptr) {
        StartCart(cart);
    }
}

void HorseMgr::StartCart(engine::GameObject* cart)
{
    anim = cart->GetComponentInChildren<engine::Animator>(true);
    // Forgetting the last value makes the next Update set "isRunning" whatever its value.
    animRunning.reset();
    triggerProxy = Util::AddMissingComponent<TriggerProxy>(cart);
    triggerProxy->AddListener([this](engine::GameObject* other) { OnHorseTrigger(other); });
    // One trigger a floor: room for all of them up front, so the cart's first visit of a
    // late floor allocates nothing.
    triggerList.reserve(static_cast<size_t>(FactoryInfo::MaxFloorCount()));
    // horse is the object spawned last, which is the cart here because its spawn point comes last.
    box = horse->Find("box");
    if (box != nullptr) {
        for (engine::Transform* child : box->Children()) {
            child->gameObject().SetActive(true);
        }
    }
    spFollow = Util::AddMissingComponent<engine::SplineFollower>(cart);
    engine::Transform* line = FactoryViewMgr::Instance().GetHorseLine();
    spFollow->SetPath(line != nullptr ? line->gameObject().GetComponent<engine::SplinePath>() : nullptr);
    spFollow->SetDirection(engine::FollowDirection::Backward);
    // Travelling backward, the cart starts at 1.0 and ends at 0, the value Update watches for.
    spFollow->SetStartPercent(1.0);
    spFollow->SetFollowSpeed(speed);
    spFollow->SetFollow(true);
}

void HorseMgr::Update()
{
    if (spFollow == nullptr) {
        return;
    }
    for (const auto& idle : horseList) {
        idle->Update();
    }
    const bool running = spFollow->FollowSpeed() > 0.0f;
    if (anim != nullptr && animRunning != running) {
        anim->SetBool("isRunning", running);
        animRunning = running;
    }
    // Moving the cart back to the full length takes it off 0, so this block does not start a
    // second routine on the next frame. Clearing isFull allows a stop on the new trip.
    if (spFollow->Percent() == 0.0) {
        spFollow->SetDistance(spFollow->GetPathLength());
        spFollow->SetFollowSpeed(0.0f);
        isFull = false;
        coStartMoveDelay = CoDelegator::Instance().StartCoroutine(COStartMoveDelay());
    }
}

void HorseMgr::OnHorseTrigger(engine::GameObject* other)
{
    if (other == nullptr || !other->CompareTag("Floor") || isFull) {
        return;
    }
    isFull = true;
    spFollow->SetFollowSpeed(0.0f);
    // index counts stops and picks the trigger to re-arm. With three floors all met it reaches 3,
    // COStartMoveDelay wraps it to 0 and arms the first; the next stop makes it 1, which arms the
    // second.
    ++index;
    if (std::find(triggerList.begin(), triggerList.end(), other) == triggerList.end()) {
        triggerList.push_back(other);
    }
    other->SetActive(false);
    coMoveDelay = CoDelegator::Instance().StartCoroutine(COMoveDelay());
}

engine::Routine HorseMgr::COMoveDelay()
{
    co_await engine::Wait(3.0f);
    spFollow->SetFollowSpeed(speed);
}

engine::Routine HorseMgr::COStartMoveDelay()
{
    co_await engine::Wait(2.0f);
    // The cart waits in one-second steps until at least one floor exists; setting the speed ends
    // the loop. With floors present it leaves 3 s after arriving.
    while (spFollow->FollowSpeed() == 0.0f) {
        co_await engine::Wait(1.0f);
        const int floorCount = FactoryViewMgr::Instance().GetGetCurrentFloorCount();
        if (floorCount < 1) {
            continue;
        }
        // While some floor's trigger has not been met, none is re-armed, so the cart goes on to a
        // floor it has not yet visited.
        if (static_cast<int>(triggerList.size()) >= floorCount) {
            if (index >= static_cast<int>(triggerList.size())) {
                index = 0;
            }
            triggerList[static_cast<size_t>(index)]->SetActive(true);
        }
        spFollow->SetFollowSpeed(speed);
    }
}
