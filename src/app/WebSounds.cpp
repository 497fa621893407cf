#include "app/WebSounds.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "game/SoundMgr.h"

#if defined(__EMSCRIPTEN__)
#include "app/WebGame.h"

#include <emscripten/emscripten.h>
#endif

void WebSounds::Arrived()
{
    engine::Engine::Instance().GetAudio().SetSoundsArriving(false);
    SoundMgr::Instance().LoadSounds();
}

#if defined(__EMSCRIPTEN__)
extern "C" {
// A page whose game has stopped (another tab took it over) has nothing to load them into.
EMSCRIPTEN_KEEPALIVE void forgeyard_sounds_arrived()
{
    if (WebGame::Running() != nullptr) {
        WebSounds::Arrived();
    }
}
}
#endif
