#pragma once
// Fixture for game tests: a fresh game per test (every singleton, static map and the
// engine torn down), an in-memory preference store, the shipped assets as root, and the
// log captured so tests can assert exact texts.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    engine::Engine& Eng() { return engine::Engine::Instance(); }
    engine::MemoryPreferenceStore& Store();
    /// Ticks `frames` frames of `dt` seconds each.
    void Run(int frames, float dt = 1.0f / 60.0f);
    /// Ticks frames of `dt` until `seconds` of game time have passed.
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);

    engine::LogCapture m_log;
};
