#include "FuzzTargets.h"

#include "FuzzGame.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Time.h"

#include <memory>
#include <sstream>
#include <string_view>

namespace fuzz {

namespace {
// A script may wait for ever; the run is cut here, as --frames would cut it.
constexpr int MAX_FRAMES = 240;
} // namespace

void Script(Bytes input)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    ::Script::ParseResult parsed = ::Script::Parse(text, "fuzz");
    if (!parsed.Ok()) {
        return;
    }
    FuzzGame game(std::make_unique<engine::MemoryPreferenceStore>());
    std::ostringstream out;
    ScriptRunner runner(std::move(parsed.script), nullptr, out);
    for (int frame = 0; frame < MAX_FRAMES && runner.BeforeFrame() && !runner.Failed(); ++frame) {
        game.Run(1);
        runner.AfterFrame(engine::Engine::Instance().GetTime().DeltaTime());
    }
}

} // namespace fuzz
