/*
 * Runs one cart through loading, travel and unloading. Two counters drive it: getNum counts pieces
 * promised by miners and curNum those that have landed, so a cart turns Full on promises but may
 * unload only once isFullFinish says the ore is there. The trigger then sets Fall, and Update
 * calls Send at intervals until the cart is empty and moves on. Thrown ore flies to the furnace
 * intake, sinks to the end point and only there counts for melting. Whole-train decisions are left
 * to TracmcarInfo, which is told of each change.
 */
#include "scene/Minecar.h"

#include "scene/BezierMgr.h"
#include "scene/FactoryView.h"
#include "scene/MoveProxy.h"
#include "scene/TracmcarInfo.h"
#include "scene/TriggerProxy.h"

#include "core/InstantiateMgr.h"
#include "core/Util.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/SplineFollower.h"
#include "engine/SplinePath.h"
#include "engine/TextMesh.h"
#include "engine/WorldLabel.h"

#include <string>

namespace {

const engine::Vec3 UNLOAD_ROTATION{0.0f, 0.0f, -90.0f};

} // namespace

Minecar::Minecar(engine::GameObject* cartGO, TracmcarInfo* fleet) : itemGO(cartGO), tracmcarInfo(fleet)
{
    engine::GameObject* bodyGO = Util::GetChild(itemGO, "Tramcar");
    body = bodyGO != nullptr ? &bodyGO->GetTransform() : nullptr;
    engine::GameObject* gemGO = Util::GetChild(itemGO, "Tramcar/Gem");
    gem = gemGO != nullptr ? &gemGO->GetTransform() : nullptr;
    mineAnim = bodyGO != nullptr ? bodyGO->GetComponent<engine::Animator>() : nullptr;
    spFollow = bodyGO != nullptr ? bodyGO->GetComponent<engine::SplineFollower>() : nullptr;
    if (spFollow != nullptr && spFollow->Path() == nullptr) {
        // The cart's own track, so that the follower can be placed before it first starts.
        spFollow->SetPath(Util::GetChildControl<engine::SplinePath>(itemGO, "Track"));
    }
    ui = Util::GetChild(itemGO, "capacity");
    if (ui != nullptr) {
        ui->SetActive(false);
    }
    imgProgress = Util::GetChildControl<engine::Image>(itemGO, "capacity/imgBG/imgProgressBG/imgProgress");
    txtProgress = Util::GetChildControl<engine::TextMesh>(itemGO, "capacity/imgBG/txtProgress");
    if (imgProgress != nullptr) {
        imgProgress->SetFillAmount(0.0f);
    }
    if (txtProgress != nullptr) {
        txtProgress->SetText("0%");
    }
    if (ui != nullptr && body != nullptr) {
        // The label's placement in the scene defines the distance that FollowBody keeps from then
        // on.
        offset = ui->GetTransform().Position() - body->Position();
    }
    engine::WorldLabel::Attach(ui, body);
    if (bodyGO != nullptr) {
        triggerProxy = Util::AddMissingComponent<TriggerProxy>(bodyGO);
        // The listener captures this, so the cart must stay at the same address for as long as the
        // proxy can call it.
        triggerProxy->AddListener([this](engine::GameObject* other) { OnTriggerEnter(other); });
    }
}

void Minecar::SetData(int capacity)
{
    // Set before FitReservations, which compares the reservations with the new capacity.
    maxNum = capacity;
    if (m_minecarState != MinecarState::Hide) {
        FitReservations();
        return;
    }
    if (!itemGO->ActiveSelf()) {
        Show();
    }
    switch (tracmcarInfo->GetMinecarState()) {
    case MinecarState::Hide:
    case MinecarState::Wait:
    case MinecarState::Full:
        // A cart joining a train that still loads is filled after the carts before it.
        ChangeMinecarState(MinecarState::Wait);
        break;
    // While the train stands at the unloading point, a new cart stands too.
    case MinecarState::Fall:
    case MinecarState::Stop:
        ChangeMinecarState(MinecarState::Stop);
        break;
    case MinecarState::Move:
        ChangeMinecarState(MinecarState::Move);
        break;
    }
}

void Minecar::FitReservations()
{
    // Pieces already reserved or landed no longer fill a grown cart: it waits for more ore.
    if (m_minecarState == MinecarState::Full && getNum < maxNum) {
        isFullFinish = false;
        ChangeMinecarState(MinecarState::Wait);
        Fresh();
    }
}

void Minecar::Show()
{
    itemGO->SetActive(true);
    if (mineAnim != nullptr) {
        mineAnim->Play("MinecarShow");
    }
    if (spFollow == nullptr) {
        return;
    }
    // The follower is off while it is placed, and its start percent is set to the same spot, so
    // that enabling it begins at the spawn position.
    spFollow->SetEnabled(false);
    spFollow->SetDistance(tracmcarInfo->GetMinecarSpawnPos());
    spFollow->SetStartPercent(spFollow->Percent());
    spFollow->SetEnabled(true);
}

void Minecar::ChangeMinecarState(MinecarState state)
{
    m_minecarState = state;
    if (spFollow == nullptr) {
        return;
    }
    switch (state) {
    case MinecarState::Move:
        spFollow->SetFollowSpeed(speed);
        break;
    case MinecarState::Wait:
    case MinecarState::Stop:
    case MinecarState::Fall:
        spFollow->SetFollowSpeed(0.0f);
        break;
    case MinecarState::Hide:
    // Full leaves the speed alone: the cart was already halted by Wait.
    case MinecarState::Full:
        break;
    }
}

void Minecar::Update()
{
    FollowBody();
    if (m_minecarState == MinecarState::Full) {
        tracmcarInfo->AllFullCheck();
    } else if (m_minecarState == MinecarState::Fall) {
        const float now = static_cast<float>(engine::Engine::Instance().GetTime().GameTime());
        // The pause shrinks with the fleet level: at level 20 it is 0.1 - 20 * 0.0025 = 0.05 s. At
        // most one piece leaves per frame, however long the frame was.
        const double interval = static_cast<double>(waitTime) - tracmcarInfo->level() * LEVEL_WAIT_STEP;
        if (static_cast<double>(now - lastTime) > interval) {
            lastTime = now;
            Send();
        }
    }
    // A cart at exactly percent 0 is put at the far end of the track and waits for ore there,
    // whatever its state was.
    if (itemGO->ActiveSelf() && spFollow != nullptr && spFollow->Percent() == 0.0) {
        spFollow->SetDistance(spFollow->GetPathLength());
        ChangeMinecarState(MinecarState::Wait);
    }
}

void Minecar::FollowBody()
{
    if (ui == nullptr || body == nullptr) {
        return;
    }
    engine::Transform& label = ui->GetTransform();
    // The versions are good once the matrices are fresh.
    body->LocalToWorldMatrix();
    label.LocalToWorldMatrix();
    // The label's version is compared as well, so a label moved by something other than this
    // method is put back.
    if (m_labelPlaced && m_labelPlaced->bodyVersion == body->WorldVersion() &&
        m_labelPlaced->labelVersion == label.WorldVersion() && m_labelPlaced->offset == offset) {
        return;
    }
    label.SetPosition(body->Position() + offset);
    // Refreshed before its version is stored; otherwise this very move could look like a new
    // change on the next frame.
    label.LocalToWorldMatrix();
    m_labelPlaced = LabelPlacement{body->WorldVersion(), label.WorldVersion(), offset};
}

void Minecar::Send()
{
    // A load of 10 takes ten calls, and the eleventh finds the cart empty and sends it off. getNum
    // is cleared only then, so GetNeedNum offers miners no room while a full cart unloads.
    if (curNum == 0) {
        ChangeMinecarState(MinecarState::Move);
        getNum = 0;
        isFullFinish = false;
        tracmcarInfo->StartMove();
        return;
    }
    ThrowToFurnace();
    --curNum;
    Fresh();
}

void Minecar::ThrowToFurnace()
{
    // The kind runs from 1 to 8, hence the - 1 for the array index.
    const int kind = engine::Engine::Instance().GetRandom().RangeInclusive(1, static_cast<int>(ROW_ORE_NAMES.size()));
    engine::GameObject* ore =
        InstantiateMgr::Instance().GetFromObjectPool(ROW_ORE_PATH, ROW_ORE_NAMES[static_cast<size_t>(kind - 1)],
                                                     ROW_ORE_POOL_RESERVE);
    FactoryView* view = tracmcarInfo->factoryView();
    // Send still takes the piece off the load when the throw is dropped here, so the cart keeps
    // emptying.
    if (ore == nullptr || view == nullptr) {
        return;
    }
    engine::Transform& oreTrans = ore->GetTransform();
    if (body != nullptr) {
        oreTrans.SetPosition(body->Position());
    }
    oreTrans.SetLocalEulerAngles(UNLOAD_ROTATION);
    ore->SetActive(true);
    // The callback captures the view and the ore rather than the cart, which may have driven on
    // before the ore lands.
    BezierMgr::Instance().AddFollow(&oreTrans, view->GetInPos(), THROW_HEIGHT, THROW_TIME,
                                    [view, ore] { OnOreInFurnace(view, ore); });
}

void Minecar::OnOreInFurnace(FactoryView* view, engine::GameObject* ore)
{
    MoveProxy* mover = Util::AddMissingComponent<MoveProxy>(ore);
    // The pooled ore keeps its mover between uses. While floorType is empty, the mover returns the
    // ore to the pool right after this action. No rotation is requested, as the throw has already
    // set it.
    mover->MoveInit(MoveDir::Down, view->GetEndPos(), [view] {
        view->MeltStart();
        view->AddMeltNum();
    }, false, SINK_SPEED);
}

void Minecar::Fresh()
{
    if (tracmcarInfo != nullptr) {
        tracmcarInfo->FreshTrainLoad();
    }
    if (gem != nullptr && gem->ChildCount() > 0 && maxNum > 0) {
        // With 5 gems and a capacity of 20 each gem stands for 4 pieces, so a load of 10 shows 2
        // gems.
        const float perGem = static_cast<float>(maxNum) / static_cast<float>(gem->ChildCount());
        const int shown = static_cast<int>(static_cast<float>(curNum) / perGem);
        for (int i = 0; i < gem->ChildCount(); ++i) {
            engine::GameObject& piece = gem->GetChild(i)->gameObject();
            if (i < shown) {
                piece.SetActive(true);
            } else if (i > shown || curNum == 0) {
                piece.SetActive(false);
            }
        }
    }
    if (curNum == maxNum) {
        isFullFinish = true;
        tracmcarInfo->AllFullCheck();
    }
}

void Minecar::ShowLoad(int cur, int max)
{
    if (imgProgress != nullptr) {
        imgProgress->SetFillAmount(max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0.0f);
    }
    if (txtProgress != nullptr && max > 0) {
        // Multiplying first keeps the integer division useful: 2 of 3 gives 200 / 3 = 66%. With
        // max 0 the bar empties but the text stays.
        txtProgress->SetText(std::to_string(cur * 100 / max) + "%");
    }
}

void Minecar::HideLoad()
{
    if (ui != nullptr && ui->ActiveSelf()) {
        ui->SetActive(false);
    }
}

void Minecar::SetGetNum(int num)
{
    getNum += num;
    // The test is for equality, so callers must not reserve more than GetNeedNum; a jump past the
    // capacity would never make the cart Full.
    if (getNum == maxNum) {
        m_minecarState = MinecarState::Full;
    }
}

void Minecar::AddNum()
{
    ++curNum;
    Fresh();
}

float Minecar::GetPos() const { return spFollow != nullptr ? spFollow->GetPathLength(0.0, spFollow->Percent()) : 0.0f; }

void Minecar::OnTriggerEnter(engine::GameObject* other)
{
    // Send clears isFullFinish before the cart leaves, so an emptied cart passes the trigger
    // without stopping.
    if (other != nullptr && other->CompareTag("Send") && isFullFinish) {
        ChangeMinecarState(MinecarState::Fall);
        tracmcarInfo->StopMinecar();
    }
}
