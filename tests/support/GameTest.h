#pragma once
// Fixture for game tests: a fresh game per test (every singleton, static map and the
// engine torn down), an in-memory preference store, the shipped assets as root, and the
// log captured so tests can assert exact texts.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/VectorMath.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
class Camera;
}

class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    engine::Engine& Eng() { return engine::Engine::Instance(); }
    engine::MemoryPreferenceStore& Store();
    /// Tears the game down again (every singleton, static map and the engine) and sets it up
    /// as the constructor does, on `store`: for a second run within one test.
    void FreshGame(std::unique_ptr<engine::MemoryPreferenceStore> store = std::make_unique<engine::MemoryPreferenceStore>());
    /// Ticks `frames` frames of `dt` seconds each.
    void Run(int frames, float dt = 1.0f / 60.0f);
    /// Ticks frames of `dt` until `seconds` of game time have passed.
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
    /// Whether the safe area's middle lies in the window-pixel box of `outline` as `camera`
    /// sees it, give or take a pixel: the factory is kept in view.
    bool SafeMiddleSees(const engine::Camera& camera, const std::vector<engine::Vec3>& outline);

    engine::LogCapture m_log;
};
