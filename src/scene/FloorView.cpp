/*
 * Update drives a forging timer while ingots wait. When the timer fills, CreateProduct spends an
 * ingot and sends a pooled weapon down the belt, and the mover's callback ends in FinishCheck,
 * which may add coins. Ingots come in through OnTriggerEnter, and the count's later changes go
 * through SetGetnum, which saves and redraws it in one go. Child nodes are looked up once, in the
 * constructor, and may be null, so a floor object lacking one still works without that part. Until
 * SetData binds the model, Update and FreshView return at once.
 */
#include "scene/FloorView.h"

#include "core/InstantiateMgr.h"
#include "core/LocalSave.h"
#include "core/OrderDemand.h"
#include "core/SaveKeys.h"
#include "core/ShortNumber.h"
#include "core/StoredInt.h"
#include "core/Util.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/TextMesh.h"
#include "engine/WorldLabel.h"
#include "factory/FloorInfo.h"
#include "refdata/RefFloorType.h"
#include "scene/FxEarnProxy.h"
#include "scene/MoveProxy.h"
#include "scene/TriggerProxy.h"

#include <algorithm>
#include <limits>

namespace {

/// The belt child the description names for the type; none for a type not described.
std::string BeltName(FloorType type)
{
    const RefFloorType* description = RefFloorType::Of(type);
    return description != nullptr ? description->belt : std::string();
}

engine::Transform* ChildNode(engine::GameObject* go, std::string_view path)
{
    engine::GameObject* child = Util::GetChild(go, path);
    return child != nullptr ? &child->GetTransform() : nullptr;
}

} // namespace

FloorView::FloorView(engine::GameObject* itemGO_, FloorType floorType_)
    : itemGO(itemGO_), trans(&itemGO_->GetTransform()), m_floorType(floorType_)
{
    earnPos = ChildNode(itemGO, "EarnPos");
    const std::string beltName = BeltName(m_floorType);
    // Only the belt named for this floor's type is looked up and switched on; with no name or no
    // such child, beltAnim stays null and OpenBelt does nothing.
    if (engine::GameObject* belt = beltName.empty() ? nullptr : Util::GetChild(itemGO, beltName)) {
        beltAnim = belt->GetComponent<engine::Animator>();
        belt->SetActive(true);
    }
    spawnPos = ChildNode(itemGO, "SpawnPos");
    endPos = ChildNode(itemGO, "EndPos");
    boxAnim = Util::GetChildControl<engine::Animator>(itemGO, "House/Weapons box");
    smokeFX = Util::GetChildControl<engine::ParticleSystem>(itemGO, "House/House/Smoke");
    txtNum = Util::GetChildControl<engine::TextMesh>(itemGO, "House/UI/imgBG/txtNum");
    imgProgress = Util::GetChildControl<engine::Image>(itemGO, "House/UI/imgBG/imgProgress");
    engine::WorldLabel::Attach(Util::GetChild(itemGO, "House/UI"), ChildNode(itemGO, "House"));

    triggerProxy = Util::AddMissingComponent<TriggerProxy>(itemGO);
    // The listener holds a raw pointer to this view, so the view must stay alive, at the same
    // address, for as long as the trigger can fire.
    triggerProxy->AddListener([this](engine::GameObject* other) { OnTriggerEnter(other); });

    // One effect object is taken per floor and handed to each weapon's mover in CreateProduct, so
    // all weapons of a floor share it.
    if (engine::GameObject* fx = InstantiateMgr::Instance().GetFromObjectPool("Particle", "DisappearFX")) {
        fx->GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        fx->SetActive(true);
        disFX = fx->GetComponent<engine::ParticleSystem>();
    }
    // The key must be set before SetGetnum below, which saves under it. It contains the object's
    // name, so the object needs its final name before the view is made, or the count is read from
    // another entry.
    m_numKey = SaveKeys::FloorGetNum(itemGO->Name(), m_floorType);
    // An in-range count goes through SetGetnum and is written back. For one out of range, the
    // value Read supplies is only used and shown here, and this constructor leaves the saved entry
    // alone until the count next changes.
    const StoredInt stored = StoredInt::Read(m_numKey, 0, 0, std::numeric_limits<int>::max());
    if (stored.inRange) {
        SetGetnum(stored.value);
    } else {
        m_getNum = stored.value;
        FreshNum();
    }
}

void FloorView::SetGetnum(int value)
{
    m_getNum = value;
    LocalSave::SetInt(GetNumKey(), m_getNum);
    FreshNum();
}

void FloorView::FreshNum()
{
    if (txtNum != nullptr) {
        txtNum->SetText(ShortNumber::Format(m_getNum));
    }
}

void FloorView::SetData(FloorInfo* floorInfo_, float offset)
{
    m_floorInfo = floorInfo_;
    const int index = m_floorInfo->GetFloorIndex();
    // Floors extend towards negative x from their parent: with an offset of 5, index 0 sits at x =
    // 0 and index 2 at x = -10.
    trans->SetLocalPosition({-static_cast<float>(index) * offset, 0.0f, 0.0f});
    m_state = ItemState::InUse;
    FreshView();
    itemGO->SetActive(true);
}

int FloorView::WeaponAssetLevel(int floorLevel)
{
    // Integer division makes the steps. If a weapon level took 25 floor levels, level 24 would
    // give 0 + 1 = 1, level 25 would give 2, and from level 75 on the result stays 4.
    return std::min(floorLevel / RefFloorType::LevelsPerWeaponLevel() + 1, 4);
}

void FloorView::FreshView()
{
    if (m_floorInfo == nullptr) {
        return;
    }
    level = m_floorInfo->level();
    // The old sign is hidden before the pointer is replaced, otherwise two signs could show at
    // once. The sign's number comes from MoveProxy::WeaponLevel and the forged asset's from
    // WeaponAssetLevel, so the two must not be swapped.
    if (weapon != nullptr) {
        weapon->SetActive(false);
    }
    weapon = Util::GetChild(itemGO, "House/ShopSign/" + ToString(m_floorType) + "-LV" + std::to_string(MoveProxy::WeaponLevel(level)));
    m_productName = ToString(m_floorType) + "-LV" + std::to_string(WeaponAssetLevel(level));
    if (weapon != nullptr) {
        weapon->SetActive(true);
    }
}

void FloorView::Upgrade() { FreshView(); }

void FloorView::OpenBelt()
{
    if (beltAnim != nullptr) {
        beltAnim->Play("BeltOpen");
    }
}

void FloorView::Update()
{
    if (!itemGO->ActiveInHierarchy() || m_floorInfo == nullptr) {
        return;
    }
    // While too few ingots wait, the timer is held at zero, so the next ingot gets the full
    // needTime.
    if (m_getNum < cost) {
        curTime = 0.0f;
        StopSmoke();
        if (imgProgress != nullptr) {
            imgProgress->SetFillAmount(0.0f);
        }
        return;
    }
    CutDown(1.0f, m_floorInfo->needTime, &FloorView::CreateProduct);
}

void FloorView::StopSmoke()
{
    if (smokeFX != nullptr && smokeFX->IsPlaying()) {
        smokeFX->Stop();
    }
}

void FloorView::CutDown(float mul, float targetTime, void (FloorView::*action)())
{
    if (smokeFX != nullptr && !smokeFX->IsPlaying()) {
        smokeFX->Play();
    }
    // A mul of 2 would halve the forging time.
    curTime += engine::Engine::Instance().GetTime().DeltaTime() * mul;
    if (imgProgress != nullptr) {
        imgProgress->SetFillAmount(curTime / targetTime);
    }
    // The timer restarts from zero and drops the overshoot, so even a very long frame runs the
    // action once: 2.3 s against a target of 2 forges one weapon and carries nothing over.
    if (curTime >= targetTime) {
        curTime = 0.0f;
        (this->*action)();
    }
}

void FloorView::CreateProduct()
{
    // The ingot is spent first; if the pool then yields no object, the method ends without a
    // weapon.
    SetGetnum(m_getNum - cost);
    engine::GameObject* product = InstantiateMgr::Instance().GetFromObjectPool("Weapon", m_productName);
    if (product == nullptr) {
        return;
    }
    engine::Transform& node = product->GetTransform();
    // A pooled weapon may still carry the pose and scale of its last use, so all three are set
    // again before it is shown.
    node.SetPosition(spawnPos != nullptr ? spawnPos->Position() : trans->Position());
    node.SetLocalEulerAngles(rotate);
    node.SetLocalScale({1.0f, 1.0f, 1.0f});
    product->SetActive(true);

    auto* mover = Util::AddMissingComponent<MoveProxy>(product);
    mover->SetEnabled(true);
    const engine::Vec3 end = endPos != nullptr ? endPos->Position() : node.Position();
    // Without an EndPos node the target is the weapon's own start point. The callback refers to
    // this view, which must therefore outlive the weapon's move.
    mover->MoveInit(MoveDir::Down, end, [this] { FinishCheck(); }, false, 2.0f);
    mover->floorType = m_floorType;
    mover->isMoveUp = false;
    mover->level = level;
    mover->disFX = disFX;
}

void FloorView::FinishCheck()
{
    // A weapon that an order wants earns no coins and does not play the box animation.
    if (OrderDemand::Wanted(m_floorType)) {
        return;
    }
    if (m_floorInfo != nullptr) {
        m_floorInfo->AddCoin();
    }
    if (boxAnim != nullptr) {
        boxAnim->Play("BoxGet");
    }
}

void FloorView::OnTriggerEnter(engine::GameObject* other)
{
    if (other == nullptr || !other->CompareTag("Ore")) {
        return;
    }
    // The ingots MeltInfo sends down the ore lines end here: each is counted, then handed back for
    // reuse.
    SetGetnum(StoredInt::Increment(m_getNum));
    InstantiateMgr::Instance().RecoveryObject(other);
}

void FloorView::ShowEarn(int gain)
{
    engine::GameObject* pop = InstantiateMgr::Instance().GetFromObjectPool("Particle", "coinCount");
    if (pop == nullptr) {
        return;
    }
    engine::Vec3 pos = earnPos != nullptr ? earnPos->Position() : trans->Position();
    // The random shift of up to 0.25 to either side keeps successive pop-ups from sitting exactly
    // on top of each other.
    pos.x += engine::Engine::Instance().GetRandom().Range(-0.25f, 0.25f);
    pop->GetTransform().SetPosition(pos);
    auto* proxy = Util::AddMissingComponent<FxEarnProxy>(pop);
    pop->SetActive(true);
    // m_earnGain starts empty, so the first call builds the text even for a gain of 0.
    if (m_earnGain != gain) {
        // A floor earns the same at one level: its text is made once per level.
        m_earnGain = gain;
        m_earnText = FxEarnProxy::EarnText(gain);
    }
    proxy->SetData(m_earnText, this);
    // A pooled proxy can come back, so it is listed at most once; HideEarn erases a single entry
    // and relies on that.
    if (std::find(earnProxyList.begin(), earnProxyList.end(), proxy) == earnProxyList.end()) {
        earnProxyList.push_back(proxy);
    }
}

void FloorView::HideEarn(FxEarnProxy* proxy)
{
    auto it = std::find(earnProxyList.begin(), earnProxyList.end(), proxy);
    if (it != earnProxyList.end()) {
        earnProxyList.erase(it);
    }
}
