/*
 * Runs a miner through a repeating cycle: Mining, MoveOut, MoveToCar, Send, MoveOut, MoveIn and
 * Mining again, with Wait in between while no cart can take ore. ChangeState does the work of
 * entering a state, and Update polls for the condition that ends it; only Mining is ended by the
 * CoCountDown routine instead. MoveOut is used in both directions, and m_isFull decides at its end
 * whether the miner goes on to a cart or back inside. m_getNum counts the pieces still carried,
 * m_sendNum the part of them promised to the current cart.
 */
#include "scene/Tunnel.h"

#include "scene/BezierMgr.h"
#include "scene/FactoryView.h"
#include "scene/MineInfo.h"
#include "scene/Minecar.h"

#include "core/CoDelegator.h"
#include "core/InstantiateMgr.h"
#include "core/Util.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"

#include <algorithm>

Tunnel::Tunnel(engine::GameObject* tunnelGO, MineInfo* owner, const engine::Vec3& offset)
    : itemGO(tunnelGO), mineInfo(owner), minecarOffset(offset)
{
    engine::GameObject* miners = Util::GetChild(itemGO, "Miners");
    m_miner = miners != nullptr ? &miners->GetTransform() : nullptr;
    minerAnim = miners != nullptr ? miners->GetComponent<engine::Animator>() : nullptr;
    sparksFX = Util::GetChildControl<engine::ParticleSystem>(itemGO, "Sparks");
    engine::GameObject* work = Util::GetChild(itemGO, "WorkPos");
    workPos = work != nullptr ? &work->GetTransform() : nullptr;
    engine::GameObject* out = Util::GetChild(itemGO, "OutPos");
    outPos = out != nullptr ? &out->GetTransform() : nullptr;
    // FindGem searches below the miner and GemListInit reads its result, so the order of these
    // steps matters.
    m_gem = FindGem(m_miner);
    GemListInit();
}

engine::Transform* Tunnel::FindGem(engine::Transform* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    // A node with a box collider ends the descent on its branch: its "Gem" child is the answer,
    // and if it has none the search goes on with the node's siblings.
    for (engine::Collider* collider : node->gameObject().GetComponents<engine::Collider>()) {
        if (collider->Shape() == engine::ColliderShape::Box) {
            return node->Find("Gem");
        }
    }
    for (engine::Transform* child : node->Children()) {
        if (engine::Transform* found = FindGem(child)) {
            return found;
        }
    }
    return nullptr;
}

void Tunnel::GemListInit()
{
    m_gemList.clear();
    if (m_gem == nullptr) {
        return;
    }
    for (engine::Transform* child : m_gem->Children()) {
        m_gemList.push_back(&child->gameObject());
    }
}

void Tunnel::SetData(float digTime, int level)
{
    // Capacity only goes up: level 10 or more sets 20, a lower level leaves the current value
    // alone. A new digging time also affects a count-down already running, which reads m_waitTime
    // at each check.
    if (level >= BIG_LOAD_LEVEL) {
        m_maxNum = BIG_LOAD;
    }
    m_waitTime = digTime;
}

void Tunnel::ChangeState(MinerState state)
{
    // Stored before the entry actions, because EnterMoveToCar may call ChangeState again with
    // Wait; storing it afterwards would overwrite that inner state.
    m_minerState = state;
    switch (state) {
    case MinerState::Mining:
        if (sparksFX != nullptr) {
            sparksFX->Play();
        }
        coCountDown = CoDelegator::Instance().StartCoroutine(CoCountDown());
        break;
    case MinerState::MoveOut:
        PlayAnim("run");
        movePos = outPos;
        if (sparksFX != nullptr) {
            sparksFX->Stop();
        }
        break;
    case MinerState::MoveToCar:
        EnterMoveToCar();
        break;
    case MinerState::MoveIn:
        movePos = workPos;
        PlayAnim("run");
        break;
    case MinerState::Wait:
        PlayAnim("idle");
        break;
    case MinerState::Send:
        // A miner carrying 20 for a cart that needs 5 promises 5 and keeps 15 for the next cart.
        m_sendNum = m_minercar != nullptr ? std::min(m_getNum, m_minercar->GetNeedNum()) : 0;
        if (m_minercar != nullptr) {
            m_minercar->SetGetNum(m_sendNum);
        }
        break;
    case MinerState::Close:
        break;
    }
}

void Tunnel::EnterMoveToCar()
{
    Minecar* target = FindMinecar();
    engine::Transform* body = target != nullptr ? target->Body() : nullptr;
    if (body == nullptr) {
        ChangeState(MinerState::Wait);
        return;
    }
    m_minercar = target;
    movePos = body;
    PlayAnim("run");
}

Minecar* Tunnel::FindMinecar() const
{
    FactoryView* view = mineInfo != nullptr ? mineInfo->factoryView() : nullptr;
    return view != nullptr ? view->GetMinecarTarget() : nullptr;
}

engine::Routine Tunnel::CoCountDown()
{
    const engine::Time& time = engine::Engine::Instance().GetTime();
    const double start = time.GameTime();
    // Time is checked once per step, so digging ends at the first check at or past the limit: a
    // wait of 0.25 s ends at about 0.3 s.
    while (time.GameTime() - start < static_cast<double>(m_waitTime)) {
        co_await engine::Wait(COUNT_DOWN_STEP);
    }
    // The load is filled in after the state change but before the routine can suspend, so Update
    // never sees MoveOut with m_isFull still false from the last trip.
    ChangeState(MinerState::MoveOut);
    m_isFull = true;
    m_getNum = m_maxNum;
    for (engine::GameObject* piece : m_gemList) {
        piece->SetActive(true);
    }
}

void Tunnel::Update()
{
    switch (m_minerState) {
    case MinerState::Close:
    case MinerState::Mining:
        break;
    case MinerState::MoveOut:
        // A missing target counts as reached, so the cycle goes on without it. A missing miner
        // never arrives and stays in this state.
        if (movePos != nullptr && !Arrived(movePos->Position())) {
            Move(0.0f, 0.0f);
        } else {
            ChangeState(m_isFull ? MinerState::MoveToCar : MinerState::MoveIn);
        }
        break;
    case MinerState::MoveToCar:
        UpdateMoveToCar();
        break;
    case MinerState::MoveIn:
        if (movePos != nullptr && !Arrived(movePos->Position())) {
            Move(0.0f, 0.0f);
        } else {
            ChangeState(MinerState::Mining);
        }
        break;
    case MinerState::Wait:
        if (FindMinecar() != nullptr) {
            ChangeState(MinerState::MoveToCar);
        }
        break;
    case MinerState::Send:
        UpdateSend();
        break;
    }
}

void Tunnel::UpdateMoveToCar()
{
    // The chosen cart may stop waiting while the miner walks. Entering MoveToCar again picks
    // another cart, or falls back to Wait.
    if (m_minercar == nullptr || m_minercar->minecarState() != MinecarState::Wait) {
        ChangeState(MinerState::MoveToCar);
        return;
    }
    // Arrival is measured against the full offset, while Move shifts only x and z and keeps the
    // goal's height, so the offset's y must stay within ARRIVE_DISTANCE.
    if (movePos == nullptr || !Arrived(movePos->Position() + minecarOffset)) {
        Move(minecarOffset.x, minecarOffset.z);
    } else {
        ChangeState(MinerState::Send);
    }
}

void Tunnel::UpdateSend()
{
    // With nothing left the miner walks out; with ore left and the cart full it looks for the next
    // cart. Once the promised pieces are thrown but ore remains, it idles here until the cart
    // reports full.
    if ((m_minercar != nullptr && m_minercar->Full()) || m_getNum <= 0) {
        ChangeState(m_getNum <= 0 ? MinerState::MoveOut : MinerState::MoveToCar);
        return;
    }
    SendToTarget();
    PlayAnim("idle");
}

bool Tunnel::Arrived(const engine::Vec3& target) const
{
    return m_miner != nullptr && engine::VectorMath::Distance(m_miner->Position(), target) <= ARRIVE_DISTANCE;
}

void Tunnel::Move(float offsetX, float offsetZ)
{
    if (m_miner == nullptr || movePos == nullptr) {
        return;
    }
    const engine::Vec3 goal = movePos->Position();
    const engine::Vec3 target(goal.x + offsetX, goal.y, goal.z + offsetZ);
    const float step = moveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
    const engine::Vec3 position = engine::VectorMath::MoveTowards(m_miner->Position(), target, step);
    m_miner->SetPosition(position);
    // Facing uses the unshifted goal at the miner's own height, so the miner turns toward the cart
    // without tilting. The distance test skips LookAt when there is no direction to look in.
    const engine::Vec3 facing(goal.x, position.y, goal.z);
    if (engine::VectorMath::Distance(facing, position) > 0.0f) {
        m_miner->LookAt(facing);
    }
    PlayAnim("run");
}

void Tunnel::SendToTarget()
{
    // Cleared on the first throw, so the next MoveOut leads back inside instead of to a cart.
    m_isFull = false;
    if (m_getNum == 0 || m_sendNum == 0 || m_minercar == nullptr) {
        return;
    }
    engine::Engine& eng = engine::Engine::Instance();
    const int kind = eng.GetRandom().RangeInclusive(1, ORE_KINDS);
    engine::GameObject* ore =
        InstantiateMgr::Instance().GetFromObjectPool(ROW_ORE_PATH, ROW_ORE_NAMES[static_cast<size_t>(kind - 1)],
                                                     ROW_ORE_POOL_RESERVE);
    if (ore != nullptr) {
        ore->GetTransform().SetPosition(m_gem != nullptr ? m_gem->Position() : m_miner->Position());
        ore->SetActive(true);
        engine::Transform* body = m_minercar->Body();
        const engine::Vec3 target = body != nullptr ? body->Position() : ore->GetTransform().Position();
        // The callback captures the cart itself, not this tunnel, since m_minercar may point to
        // another cart before the piece lands. The cart must outlive the flight.
        BezierMgr::Instance().AddFollow(&ore->GetTransform(), target, THROW_HEIGHT, THROW_TIME,
                                        [car = m_minercar, ore] { OnOreLanded(car, ore); });
    }
    --m_getNum;
    --m_sendNum;
    Fresh();
}

void Tunnel::OnOreLanded(Minecar* car, engine::GameObject* ore)
{
    car->AddNum();
    InstantiateMgr::Instance().RecoveryObject(ore);
}

void Tunnel::Fresh()
{
    if (m_gemList.empty()) {
        return;
    }
    // With a capacity of 20 and 10 gems, each gem stands for 2 pieces; 7 pieces left give 3.5, cut
    // to 3, so gems 3 to 9 are hidden. Gems come back only when CoCountDown refills the load.
    const float perGem = static_cast<float>(m_maxNum) / static_cast<float>(m_gemList.size());
    const int shown = static_cast<int>(static_cast<float>(m_getNum) / perGem);
    for (int i = static_cast<int>(m_gemList.size()) - 1; i >= shown && i >= 0; --i) {
        m_gemList[static_cast<size_t>(i)]->SetActive(false);
    }
}

void Tunnel::PlayAnim(const std::string& state)
{
    // Move asks for "run" every frame; skipping the current state keeps the animation from
    // restarting each time.
    if (minerAnim != nullptr && minerAnim->CurrentState() != state) {
        minerAnim->Play(state);
    }
}
