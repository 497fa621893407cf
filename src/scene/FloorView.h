#pragma once
// The scene side of one built forging floor: counts the ingots its trigger receives,
// forges one weapon per ingot every needTime seconds, sends it down the belt and, at the
// belt's end, sells it unless an order wants it; shows the shop sign of the weapon level
// it forges and the earnings pop-ups above it.
//
// Life cycle: made by the factory view from a pooled "Floor" object, bound to its model
// by SetData right after, ticked by the factory view every frame through Update, never
// returned to its pool. Trigger events arrive through the floor object's TriggerProxy.

#include "core/GameTypes.h"
#include "engine/VectorMath.h"
#include "scene/SceneTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
class TextMesh;
class Transform;
} // namespace engine

class FloorInfo;
class FxEarnProxy;
class TriggerProxy;

class FloorView {
public:
    /// `itemGO` is the floor's pooled object (not null); it lives for the run.
    FloorView(engine::GameObject* itemGO, FloorType floorType);

    /// Binds the model (not null, outlives the view), places the floor `offset` apart per
    /// index under its parent and shows it.
    void SetData(FloorInfo* floorInfo, float offset);
    /// Per-frame forging tick; does nothing while the floor is inactive or unbound.
    void Update();
    /// Re-reads the model's level and shows that level's shop sign.
    void FreshView();
    void Upgrade();
    void OpenBelt();
    /// One step of the forging timer: runs `action` on this view when `targetTime` is reached.
    void CutDown(float mul, float targetTime, void (FloorView::*action)());
    void CreateProduct();
    /// End of the belt: sells the weapon unless an order wants it.
    void FinishCheck();
    /// Trigger handler: an object tagged "Ore" adds one waiting ingot and goes back to the pool.
    void OnTriggerEnter(engine::GameObject* other);
    /// Shows a "+gain" pop-up above the floor for 2 s.
    void ShowEarn(int gain);
    void HideEarn(FxEarnProxy* proxy);

    engine::GameObject* ItemGO() const { return itemGO; }
    engine::Transform* Trans() const { return trans; }
    FloorInfo* floorInfo() const { return m_floorInfo; }
    FloorType floorType() const { return m_floorType; }
    ItemState State() const { return m_state; }
    int Level() const { return level; }
    int getnum() const { return m_getNum; }
    void SetGetnum(int value);
    float CurTime() const { return curTime; }
    /// The shop sign shown, or null.
    engine::GameObject* Weapon() const { return weapon; }
    const std::vector<FxEarnProxy*>& EarnProxyList() const { return earnProxyList; }
    /// Save key of the waiting ingot count: object name + "_" + type name + "_GetNum".
    const std::string& GetNumKey() const { return m_numKey; }

    /// Weapon asset number forged at a floor level: level / the floor levels per weapon level
    /// + 1, at most 4.
    static int WeaponAssetLevel(int floorLevel);

    const int cost = 1;
    const engine::Vec3 rotate{0.0f, -25.0f, -90.0f};

private:
    void FreshNum();
    void StopSmoke();

    engine::GameObject* itemGO = nullptr;
    engine::Transform* trans = nullptr;
    FloorInfo* m_floorInfo = nullptr;
    FloorType m_floorType = FloorType::empty;
    ItemState m_state = ItemState::None;
    engine::Transform* earnPos = nullptr;
    std::vector<FxEarnProxy*> earnProxyList;
    int level = 0;
    engine::GameObject* weapon = nullptr;
    engine::Animator* beltAnim = nullptr;
    engine::Transform* spawnPos = nullptr;
    engine::Transform* endPos = nullptr;
    float curTime = 0.0f;
    TriggerProxy* triggerProxy = nullptr;
    engine::Animator* boxAnim = nullptr;
    engine::ParticleSystem* disFX = nullptr;
    engine::ParticleSystem* smokeFX = nullptr;
    int m_getNum = 0;
    engine::TextMesh* txtNum = nullptr;
    engine::Image* imgProgress = nullptr;
    std::string m_numKey;
    /// Name of the weapon asset forged at the level shown, kept so forging builds no text.
    std::string m_productName;
    /// The pop-up text of the gain shown last, and that gain.
    std::optional<int> m_earnGain;
    std::string m_earnText;
};
