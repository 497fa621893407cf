/*
 * Places pooled particle objects in the scene and returns them by coroutine. Both entry points
 * fetch through TakeEffect; PlayFX starts the particles and leaves the return to
 * COFXRecoveryDelay, while ShowSynFX hands the object to CoSynMoveDelay, which moves it and
 * reports arrival through the callback. The component fields remember only the latest effect, so
 * overlapping effects rely on the pointer their own routine carries.
 */
#include "scene/FXMgr.h"

#include "core/CoDelegator.h"
#include "core/InstantiateMgr.h"
#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

void FXMgr::Init() { InitMsg(); }

void FXMgr::Clear() { ClearMsg(); }

void FXMgr::InitMsg() { Send::RegisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &FXMgr::PlayFX)); }

void FXMgr::ClearMsg() { Send::UnregisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &FXMgr::PlayFX)); }

void FXMgr::PlayFX(const Payload& objs)
{
    const std::optional<std::string> name = PayloadReader::Read<std::string>(objs, 0, "FXMgr.PlayFX");
    if (!name) {
        return;
    }
    const std::optional<glm::vec3> pos = PayloadReader::Read<glm::vec3>(objs, 1, "FXMgr.PlayFX");
    if (!pos) {
        return;
    }
    engine::GameObject* effect = nullptr;
    if (*name == "Coin") {
        effect = TakeEffect("GetCoinFX", *pos);
        getCoinFX = effect != nullptr ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
    } else if (*name == "EXP") {
        effect = TakeEffect("GetEXPFX", *pos);
        getEXPFX = effect != nullptr ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
    }
    // An unknown name ends here too, as neither branch has set an effect.
    if (effect == nullptr) {
        return;
    }
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        particles->Play();
    }
    coRecoveryFX = CoDelegator::Instance().StartCoroutine(COFXRecoveryDelay(effect));
}

void FXMgr::ShowSynFX(const std::string& fxName, engine::Vec3 from, engine::Vec3 to, std::function<void()> action,
                      engine::Transform* space)
{
    (void)fxName;
    engine::GameObject* effect = TakeEffect("SynFX", from);
    if (effect == nullptr) {
        // Without its effect the flight still arrives, so nothing waiting on it is lost.
        if (action) {
            action();
        }
        return;
    }
    if (space != nullptr) {
        effect->GetTransform().SetParent(space);
    }
    synFX = effect->GetComponent<engine::ParticleSystem>();
    // The callback is moved into the routine's by-value parameter, so it outlives this call for
    // the length of the flight.
    coSynMoveDelay = CoDelegator::Instance().StartCoroutine(CoSynMoveDelay(effect, to, std::move(action)));
}

engine::GameObject* FXMgr::TakeEffect(const char* name, engine::Vec3 pos)
{
    engine::GameObject* effect = InstantiateMgr::Instance().GetFromObjectPool("Particle", name);
    if (effect != nullptr) {
        // Moved before it is activated, so that it doesn't first appear at its former place.
        effect->GetTransform().SetPosition(pos);
        effect->SetActive(true);
    }
    return effect;
}

engine::Routine FXMgr::COFXRecoveryDelay(engine::GameObject* effect)
{
    co_await engine::Wait(2.0f);
    InstantiateMgr::Instance().RecoveryObject(effect);
}

engine::Routine FXMgr::CoSynMoveDelay(engine::GameObject* effect, engine::Vec3 to, std::function<void()> action)
{
    engine::Transform& node = effect->GetTransform();
    // Each pass asks for the fraction speed * deltaTime of what is left, 0.1 at a 0.02 s frame, so
    // the steps shrink near the goal; the 0.3 cut-off ends the loop instead of waiting for an
    // exact hit.
    while (engine::VectorMath::Distance(node.Position(), to) > 0.3f) {
        const float deltaTime = engine::Engine::Instance().GetTime().DeltaTime();
        node.SetPosition(engine::VectorMath::Slerp(node.Position(), to, speed * deltaTime));
        co_await engine::Wait(deltaTime);
    }
    InstantiateMgr::Instance().RecoveryObject(effect);
    // The object has gone back to the pool, so neither effect nor node may be used from here on.
    co_await engine::Wait(0.2f);
    if (action) {
        action();
    }
}
