#pragma once
// Fixture for engine tests: a fresh engine per test, the shipped assets as root, and a
// helper that advances the frame loop by explicit frame times.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::Engine& Eng() { return engine::Engine::Instance(); }
    engine::Scene& GetScene() { return Eng().GetScene(); }
    /// Ticks `frames` frames of `dt` seconds each.
    void Run(int frames, float dt = 1.0f / 60.0f);
    /// Ticks frames of `dt` until `seconds` of game time have passed.
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);

    engine::LogCapture m_log;
};
