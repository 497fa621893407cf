/*
 * Treats the input bytes as prefab text and, if they parse, instantiates the prefab in a game that
 * runs on an in-memory preference store, with frames before and after.
 */
#include "FuzzTargets.h"

#include "FuzzGame.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"

#include <memory>
#include <string_view>

namespace fuzz {

namespace {
constexpr int START_FRAMES = 2;
constexpr int FRAMES_AFTER = 5;
} // namespace

void Template(Bytes input)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    // Text that does not parse ends the run before a game is built.
    std::shared_ptr<const engine::Prefab> prefab = engine::Prefab::Parse("Fuzz", "Fuzz/Fuzz", text);
    if (prefab == nullptr) {
        return;
    }
    FuzzGame game(std::make_unique<engine::MemoryPreferenceStore>());
    game.Run(START_FRAMES);
    engine::Engine::Instance().GetScene().Instantiate(prefab.get());
    game.Run(FRAMES_AFTER);
}

} // namespace fuzz
