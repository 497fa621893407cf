#pragma once
// The weapon tray as the player sees and touches it: one pooled scene object per weapon of
// the tray model, dropped into a column and piled by the 2D physics; pick on press, drag
// while held, merge or drop back on release.
//
// Life cycle: the main screen calls InitCtrl once with its own object, FindUICamera on
// opening, Input first in its frame and DropBack last (after its panel moved). Spawn and
// Recycle are the only ways a weapon's object enters and leaves the tray; the model's
// weapon id names it everywhere else.

#include "core/GameTypes.h"
#include "core/Signal.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"
#include "model/TrayGrid.h"

#include <array>
#include <string>
#include <unordered_map>

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

class WeaponTrayView {
public:
    static constexpr int MAX_WEAPON_LEVEL = 4;
    /// Pool path of the tray weapons; the names are "img" + type name.
    static constexpr const char* WEAPON_POOL_PATH = "UI";
    /// Interface layer: the layer of the tray weapons the pick ray looks for.
    static constexpr int UI_LAYER = 5;
    /// A weapon slower than this (canvas units per second) is at rest and can be picked.
    static constexpr float PICK_SPEED = 1.0f;
    /// Seconds a column stays blocked after a weapon entered it.
    static constexpr float CHECK_POS_DELAY = 1.0f;
    /// How far the held image comes towards the camera along world z.
    static constexpr float HOLD_LIFT = 50.0f;
    /// Local x at which a weapon enters each column (its left column for two columns).
    static constexpr std::array<float, TrayGrid::COLUMN_COUNT> WeaponPos = {
        -359.3f, -268.5f, -177.7f, -86.9f, 3.1f, 94.7f, 184.6f, 277.1f};

    /// `window` is the main screen's object; `heldParent` takes a held weapon over the panel.
    void InitCtrl(engine::GameObject& window, engine::Transform* heldParent);
    void FindUICamera();

    /// A pooled weapon of `type` and `level` dropped into a random free column, added to
    /// the tray model. Its id, or NO_WEAPON when no column is free or the pool has none.
    int Spawn(FloorType type, int level);
    /// Hides the weapon's level image, frees its cells and returns its object to the pool.
    void Recycle(int id);
    /// The weapon's object, or null once it left the tray.
    engine::GameObject* Object(int id) const;
    /// The weapon's world position; the origin when it has no object.
    engine::Vec3 Position(int id) const;

    /// Pick and drag input, the first step of the main screen's frame. `canPick`: the main
    /// screen has the player's input.
    void Input(bool canPick);
    /// Puts a held image that did not merge back where it was picked (end of the frame).
    void DropBack();
    /// Tries to pick the resting weapon under the pointer.
    void ClickCheck();
    /// Moves the held image so the grab point stays under the pointer.
    void OnDrag();
    /// True when the held weapon was dropped onto an equal one and merged.
    bool WeaponUpgradeCheck();
    /// The root of the held weapon, or null.
    engine::Transform* HeldWeapon() const { return getWeapon; }
    bool IsHeld(int id) const { return getWeapon != nullptr && Object(id) == HeldObject(); }
    /// The id of the listed weapon shown by `object`, or NO_WEAPON.
    int ListedID(const engine::GameObject* object) const;

    /// After a merge raised a weapon's level, with its id.
    Signal<int> merged;
    /// After a held weapon that did not merge is back in its place, with its id.
    Signal<int> droppedBack;

    engine::Vec3 scale{0.8502502f};
    float offsetY = -730.0f;
    engine::RoutineHandle coRemoveCheckPos = engine::NO_ROUTINE;

private:
    engine::Routine CoRemoveCheckPos(int column);
    void OnRelease();
    /// True when a control of another window or overlay (an ad card, a tip) lies over the
    /// pointer: the press is its, not the tray's.
    bool PointerOverOtherInterface() const;
    /// The first weapon of the interface layer under the pointer, or null.
    engine::GameObject* WeaponUnderPointer() const;
    engine::GameObject* HeldObject() const;
    /// The held weapon's image of the picked level, or null.
    engine::Transform* HeldImage() const;
    void Merge(int target, int level);

    engine::GameObject* m_window = nullptr;
    engine::Transform* weapon = nullptr;
    engine::Transform* m_heldParent = nullptr;
    engine::Camera* UICamera = nullptr;
    std::unordered_map<int, engine::GameObject*> m_objects;
    engine::Transform* getWeapon = nullptr;
    int getLevel = 0;
    std::string getType;
    engine::Vec2 offPos{0.0f};
    engine::Vec2 mousePos{0.0f};
    engine::Vec3 startPos{0.0f};
    bool isBack = false;
};
