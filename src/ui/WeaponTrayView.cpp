/*
 * Keeps the scene objects in step with the weapons of the tray model, linked by weapon id, and
 * turns pointer input into picks, drags and merges. A press that finds a resting weapon sets
 * getWeapon, getType and getLevel, which the drag and release steps then work on. A release either
 * merges at once or only sets isBack, and DropBack finishes the return later in the frame. During
 * a drag the level image is moved, not the weapon's root. Both signals are sent after getWeapon is
 * cleared, so their listeners find nothing held.
 */
#include "ui/WeaponTrayView.h"

#include "core/CoDelegator.h"
#include "core/InstantiateMgr.h"
#include "core/Util.h"
#include "engine/Body2D.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/UIRaycast.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "model/Tray.h"
#include "model/WeaponShape.h"

#include <limits>
#include <optional>

namespace {

/// Shows the level's image (the child named by the level) and hides the others.
void ShowLevel(engine::GameObject& item, int level)
{
    const engine::Transform& node = item.GetTransform();
    for (engine::Transform* child : node.Children()) {
        if (child->gameObject().ActiveSelf()) {
            child->gameObject().SetActive(false);
        }
    }
    // The image is found by name here but by child index when picking and merging, so the child
    // named "0" must come first, "1" second and so on. With no child of that name the weapon shows
    // nothing and cannot be picked.
    if (engine::Transform* shown = node.Find(std::to_string(level))) {
        shown->gameObject().SetActive(true);
    }
}

void PlaceLevelImages(const engine::Transform& node, const engine::Vec2& offset)
{
    for (engine::Transform* child : node.Children()) {
        if (engine::UIRect* rect = child->gameObject().GetComponent<engine::UIRect>()) {
            rect->SetAnchoredPosition(offset);
        }
    }
}

/// The index of the first active child, or nothing.
std::optional<int> ActiveChildIndex(const engine::Transform& node)
{
    // This index doubles as the weapon's level, which relies on at most one level image being
    // active at a time.
    for (int index = 0; index < node.ChildCount(); ++index) {
        if (node.GetChild(index)->gameObject().ActiveSelf()) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace

void WeaponTrayView::InitCtrl(engine::GameObject& window, engine::Transform* heldParent)
{
    m_window = &window;
    m_heldParent = heldParent;
    if (engine::GameObject* container = Util::GetChild(&window, "Root/OrderBG/Weapon")) {
        weapon = &container->GetTransform();
    }
    Tray::Instance().Reset();
}

// Climbs from the window to its parent and grandparent and looks for the camera below the latter.
// If a link is missing the camera is null, and WeaponUnderPointer then finds no weapon.
void WeaponTrayView::FindUICamera()
{
    const engine::Transform* canvas = m_window != nullptr ? m_window->GetTransform().Parent() : nullptr;
    const engine::Transform* root = canvas != nullptr ? canvas->Parent() : nullptr;
    engine::Transform* node = root != nullptr ? root->Find("UICamera") : nullptr;
    UICamera = node != nullptr ? node->gameObject().GetComponent<engine::Camera>() : nullptr;
}

int WeaponTrayView::Spawn(FloorType type, int level)
{
    TrayGrid& grid = Tray::Instance().Grid();
    grid.SpawnPosListCheck(type);
    if (grid.isFull) {
        return TrayGrid::NO_WEAPON;
    }
    const std::vector<int>& columns = grid.spawnPosList;
    const int column = columns[static_cast<size_t>(
        engine::Engine::Instance().GetRandom().Range(0, static_cast<int>(columns.size())))];
    // The object is fetched before any column is blocked or any id is given out, so an empty pool
    // leaves the tray model's weapons unchanged.
    engine::GameObject* item = InstantiateMgr::Instance().GetFromObjectPool(WEAPON_POOL_PATH, "img" + ToString(type));
    if (item == nullptr) {
        return TrayGrid::NO_WEAPON;
    }
    item->SetActive(true);
    ShowLevel(*item, level);
    engine::Transform& node = item->GetTransform();
    node.SetParent(weapon, false);
    node.SetLocalScale(scale);
    node.SetLocalPosition(engine::Vec3(WeaponPos[static_cast<size_t>(column)], offsetY, 0.0f));
    const WeaponShape& shape = WeaponShape::Of(type);
    // A pooled object may come back with an image moved by a drag, so all level images are put at
    // the shape's offset again.
    PlaceLevelImages(node, shape.offset);
    // Blocks the full width of the shape: a two-column weapon entering at column 3 blocks 3 and 4,
    // each with its own timed release. coRemoveCheckPos keeps just the handle of the last one
    // started.
    for (int k = column; k < column + shape.columns; ++k) {
        grid.BlockColumn(k);
        coRemoveCheckPos = CoDelegator::Instance().StartCoroutine(CoRemoveCheckPos(k));
    }
    const int id = Tray::Instance().Add(type, level, column);
    m_objects[id] = item;
    return id;
}

engine::Routine WeaponTrayView::CoRemoveCheckPos(int column)
{
    co_await engine::Wait(CHECK_POS_DELAY);
    Tray::Instance().Grid().UnblockColumn(column);
}

// An id without an object is ignored, so a second call for the same id does nothing. The level
// image is hidden before the object goes back to the pool.
void WeaponTrayView::Recycle(int id)
{
    auto found = m_objects.find(id);
    if (found == m_objects.end()) {
        return;
    }
    engine::GameObject* item = found->second;
    m_objects.erase(found);
    if (std::optional<int> level = ActiveChildIndex(item->GetTransform())) {
        item->GetTransform().GetChild(*level)->gameObject().SetActive(false);
    }
    Tray::Instance().Free(id);
    InstantiateMgr::Instance().RecoveryObject(item);
}

engine::GameObject* WeaponTrayView::Object(int id) const
{
    auto found = m_objects.find(id);
    return found != m_objects.end() ? found->second : nullptr;
}

engine::Vec3 WeaponTrayView::Position(int id) const
{
    const engine::GameObject* item = Object(id);
    return item != nullptr ? item->GetTransform().Position() : engine::Vec3(0.0f);
}

// The steps run in the order press, drag, release, so a press and release within one frame still
// pass through pick and drop. canPick gates the press alone: a weapon already held can still be
// dragged and released after input is taken away.
void WeaponTrayView::Input(bool canPick)
{
    const engine::Input& input = engine::Engine::Instance().GetInput();
    if (input.PointerDown() && canPick && !PointerOverOtherInterface()) {
        ClickCheck();
    }
    if (input.PointerHeld()) {
        OnDrag();
    }
    if (input.PointerUp() && getWeapon != nullptr) {
        OnRelease();
    }
}

bool WeaponTrayView::PointerOverOtherInterface() const
{
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    const engine::Graphic* top = engine::UIRaycast::TopmostGraphic(pointer);
    // With no graphic under the pointer, or one inside the tray's own window, the press belongs to
    // the tray.
    return top != nullptr && m_window != nullptr && !top->transform().IsChildOf(m_window->GetTransform());
}

engine::GameObject* WeaponTrayView::WeaponUnderPointer() const
{
    if (UICamera == nullptr || weapon == nullptr) {
        return nullptr;
    }
    const engine::UIRoot* root = engine::UIRoot::Of(*weapon);
    if (root == nullptr) {
        return nullptr;
    }
    // The ray runs along the interface camera's view through the pointer's canvas point, so
    // it meets what the player sees under the pointer whatever the window's letterbox.
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    const engine::Vec3 local = root->CanvasToRootLocal(engine::UIRoot::ScreenToCanvas(pointer));
    const engine::Vec3 onCanvas(root->transform().LocalToWorldMatrix() * engine::Vec4(local, 1.0f));
    const engine::Transform& eye = UICamera->transform();
    const engine::Vec3 forward = eye.Rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
    // Slides the canvas point back along the view direction to the plane of the camera, so the ray
    // starts in front of nothing it should meet. With the camera at z -100 looking along +z, the
    // canvas point (30, 40, 0) gives the origin (30, 40, -100).
    const engine::Vec3 origin = onCanvas - forward * glm::dot(onCanvas - eye.Position(), forward);
    std::optional<engine::RaycastHit> hit = engine::Engine::Instance().GetPhysics().Raycast(
        engine::Ray{origin, forward}, std::numeric_limits<float>::infinity(), 1u << UI_LAYER);
    return hit ? &hit->collider->gameObject() : nullptr;
}

// A linear search through the listed weapons; an object whose weapon was unlisted gives NO_WEAPON
// even while m_objects still holds it.
int WeaponTrayView::ListedID(const engine::GameObject* object) const
{
    for (const WeaponInfo& info : Tray::Instance().Weapons()) {
        if (Object(info.id) == object) {
            return info.id;
        }
    }
    return TrayGrid::NO_WEAPON;
}

engine::GameObject* WeaponTrayView::HeldObject() const
{
    return getWeapon != nullptr ? &getWeapon->gameObject() : nullptr;
}

engine::Transform* WeaponTrayView::HeldImage() const
{
    return getWeapon != nullptr ? getWeapon->GetChild(getLevel) : nullptr;
}

void WeaponTrayView::ClickCheck()
{
    getWeapon = nullptr;
    engine::GameObject* hit = WeaponUnderPointer();
    if (hit == nullptr) {
        return;
    }
    const engine::Body2D* body = hit->GetComponent<engine::Body2D>();
    // A weapon already sent to an order (no longer listed) stays visible a moment but is not
    // the player's any more.
    if (body == nullptr || body->Speed() >= PICK_SPEED || ListedID(hit) == TrayGrid::NO_WEAPON) {
        return;
    }
    std::optional<int> level = ActiveChildIndex(hit->GetTransform());
    if (!level) {
        return;
    }
    // Nothing is stored until every check has passed, so a refused press leaves getWeapon null and
    // the drag and release steps idle.
    getWeapon = &hit->GetTransform();
    getType = hit->Name();
    getLevel = *level;
    engine::Transform* image = HeldImage();
    // World position, taken before the lift and the change of parent, so DropBack and Merge can
    // restore it under either parent.
    startPos = image->Position();
    image->SetPosition(startPos - engine::Vec3(0.0f, 0.0f, HOLD_LIFT));
    if (m_heldParent != nullptr) {
        getWeapon->SetParent(m_heldParent, true);
    }
    const engine::UIRect* rect = image->gameObject().GetComponent<engine::UIRect>();
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    // Measured after the lift and the change of parent, in the same local space OnDrag reads. A
    // pointer that cannot be converted counts as grabbing the image at its local origin.
    offPos = rect != nullptr ? rect->ScreenPointToLocal(pointer).value_or(engine::Vec2(0.0f)) : engine::Vec2(0.0f);
}

void WeaponTrayView::OnDrag()
{
    engine::Transform* image = HeldImage();
    engine::UIRect* rect = image != nullptr ? image->gameObject().GetComponent<engine::UIRect>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    if (std::optional<engine::Vec2> local = rect->ScreenPointToLocal(pointer)) {
        mousePos = *local;
        // Moves the image by how far the pointer has left the grab point: grabbed at (10, 5) with
        // the pointer now at (25, 5), the image shifts by (15, 0).
        rect->SetAnchoredPosition(rect->AnchoredPosition() + mousePos - offPos);
    }
}

void WeaponTrayView::OnRelease()
{
    // The weapon goes back under the tray container before the merge check, so it has its normal
    // parent whether it merges or returns.
    getWeapon->SetParent(weapon, true);
    Util::SetPosZ(HeldImage(), 0.0f);
    if (!WeaponUpgradeCheck()) {
        isBack = true;
    }
}

void WeaponTrayView::DropBack()
{
    if (!isBack) {
        return;
    }
    if (engine::Transform* image = HeldImage()) {
        image->SetPosition(startPos);
    }
    // The id must be read while getWeapon is still set. A weapon that is no longer listed gets its
    // image back in place but sends no signal.
    const int id = ListedID(HeldObject());
    isBack = false;
    getWeapon = nullptr;
    if (id != TrayGrid::NO_WEAPON) {
        droppedBack.Emit(id);
    }
}

bool WeaponTrayView::WeaponUpgradeCheck()
{
    engine::GameObject* hit = WeaponUnderPointer();
    // The object name stands for the weapon type, so equal names mean equal types. The ray may
    // also meet the held weapon itself, which must not merge with itself.
    if (hit == nullptr || &hit->GetTransform() == getWeapon || hit->Name() != getType) {
        return false;
    }
    const int target = ListedID(hit);
    if (target == TrayGrid::NO_WEAPON) {
        return false;
    }
    const engine::Transform& node = hit->GetTransform();
    for (int index = 0; index < node.ChildCount(); ++index) {
        // Merges when the target shows the same level as the held weapon and a higher one exists:
        // 2 on 2 merges, 2 on 3 does not, and 4 on 4 stays as it is.
        if (node.GetChild(index)->gameObject().ActiveSelf() && index == getLevel && getLevel < MAX_WEAPON_LEVEL) {
            Merge(target, index);
            return true;
        }
    }
    return false;
}

void WeaponTrayView::Merge(int target, int level)
{
    Tray& tray = Tray::Instance();
    // The id is looked up first, because ListedID no longer finds the weapon once it is unlisted.
    const int held = ListedID(HeldObject());
    tray.Unlist(held);
    tray.Free(held);
    if (engine::Transform* image = HeldImage()) {
        image->gameObject().SetActive(false);
        image->SetPosition(startPos);
    }
    // Erasing drops the map entry alone; getWeapon still points at the object, which is how the
    // next line can hand it to the pool. It must therefore be cleared later.
    m_objects.erase(held);
    InstantiateMgr::Instance().RecoveryObject(HeldObject());
    if (engine::GameObject* shown = Object(target)) {
        const engine::Transform& node = shown->GetTransform();
        if (engine::Transform* current = node.GetChild(level)) {
            // Swaps the target's image by index, for example child 2 off and child 3 on, to match
            // the level raised in the model below.
            current->gameObject().SetActive(false);
        }
        if (engine::Transform* next = node.GetChild(level + 1)) {
            next->gameObject().SetActive(true);
        }
    }
    tray.LevelUp(target);
    getWeapon = nullptr;
    merged.Emit(target);
}
