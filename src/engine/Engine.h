#pragma once
// The engine's services for one run: scene, clocks, input, screen, routines, tweens,
// physics, assets, random source, text metrics, sound and the preference store.
//
// Tick(dt), in this order: interface controls follow a canvas that changed shape
// (UIRect::FollowAll); clocks advance; physics reports new trigger overlaps; the 2D
// world steps; components Start/Update; routines whose waits ended resume; tweens
// advance on unscaled time; the sound's fades advance; the frame's input flags clear; the
// preference store writes the frame's changes (EndFrame).
// Reset() tears down in the order routines, tweens, scene, then the rest, so that
// nothing a routine or tween holds is freed before it.

#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"

#include <memory>

namespace engine {

class Audio;
class Physics;
class PreferenceStore;
class RoutineRunner;
class Scene;
class TextMetrics;
class TweenRunner;
class World2D;

class Engine {
public:
    static Engine& Instance() { return s_current != nullptr ? *s_current : Create(); }
    /// Drops every service and the process settings; the next Instance() is a fresh engine.
    static void Reset();

    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Tick(float deltaTime);

    Scene& GetScene() { return *m_scene; }
    Time& GetTime() { return m_time; }
    Input& GetInput() { return m_input; }
    Screen& GetScreen() { return m_screen; }
    RoutineRunner& Routines() { return *m_routines; }
    TweenRunner& Tweens() { return *m_tweens; }
    Physics& GetPhysics() { return *m_physics; }
    World2D& GetWorld2D() { return *m_world2D; }
    Assets& GetAssets() { return m_assets; }
    Random& GetRandom() { return m_random; }
    /// Sound, through a silent back end until the program sets another.
    Audio& GetAudio() { return *m_audio; }

    /// Text measuring for best-fit texts; the estimating base until a renderer sets
    /// exact metrics (nullptr restores the base).
    const TextMetrics& GetTextMetrics() const { return *m_textMetrics; }
    void SetTextMetrics(std::unique_ptr<TextMetrics> metrics);

    /// The preference store; an in-memory one until the program sets another.
    PreferenceStore& Preferences() { return *m_preferences; }
    void SetPreferences(std::unique_ptr<PreferenceStore> store);

private:
    Engine();
    void Shutdown();
    /// Makes the engine on first use (or after Reset).
    static Engine& Create();

    /// The engine Instance() gives, read on every call without a first-use guard.
    static inline Engine* s_current = nullptr;

    Time m_time;
    Input m_input;
    Screen m_screen;
    Assets m_assets;
    Random m_random;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<RoutineRunner> m_routines;
    std::unique_ptr<TweenRunner> m_tweens;
    std::unique_ptr<Physics> m_physics;
    std::unique_ptr<World2D> m_world2D;
    std::unique_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<TextMetrics> m_textMetrics;
    std::unique_ptr<Audio> m_audio;
    /// Canvas size the interface was last laid out for.
    Vec2 m_laidOutCanvas{0.0f};
};

} // namespace engine
