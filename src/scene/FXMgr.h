#pragma once
// Plays the reward effects: coin and experience bursts requested on the bus (PlayFX) and
// the synthesis effect that flies from a tray weapon to an order slot (ShowSynFX).
// Effects are pooled objects of the "Particle" folder; each goes back to the pool 2 s
// after a burst starts, or when its flight ends.
//
// Life cycle: Init once at start-up (registers PlayFX), Clear unregisters. Routines run
// on the shared CoDelegator; only the latest handle of each kind is kept.

#include "core/Payload.h"
#include "core/Singleton.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/VectorMath.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

class FXMgr : public Singleton<FXMgr> {
public:
    void Init();
    void Clear();

    /// Bus handler: payload [string name, position]; "Coin" and "EXP" play a burst there.
    void PlayFX(const Payload& objs);
    /// Flies a "SynFX" effect from `from` to `to`, then runs `action` (may be empty); without
    /// the effect's template the action runs at once. With `space` (an interface root whose
    /// positions `from` and `to` are) the effect flies under it, so it draws with the interface.
    void ShowSynFX(const std::string& fxName, engine::Vec3 from, engine::Vec3 to, std::function<void()> action,
                   engine::Transform* space = nullptr);

    engine::ParticleSystem* GetCoinFX() const { return getCoinFX; }
    engine::ParticleSystem* GetEXPFX() const { return getEXPFX; }
    engine::ParticleSystem* SynFX() const { return synFX; }

    const float speed = 5.0f;

private:
    void InitMsg();
    void ClearMsg();
    /// Takes `name` from the "Particle" pool, places it at `pos` and activates it; null when missing.
    static engine::GameObject* TakeEffect(const char* name, engine::Vec3 pos);
    engine::Routine COFXRecoveryDelay(engine::GameObject* effect);
    engine::Routine CoSynMoveDelay(engine::GameObject* effect, engine::Vec3 to, std::function<void()> action);

    engine::ParticleSystem* getCoinFX = nullptr;
    engine::ParticleSystem* getEXPFX = nullptr;
    engine::RoutineHandle coRecoveryFX = engine::NO_ROUTINE;
    engine::ParticleSystem* synFX = nullptr;
    engine::RoutineHandle coSynMoveDelay = engine::NO_ROUTINE;
};
