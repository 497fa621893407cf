#include "engine/Engine.h"
#include "engine/Log.h"

int main()
{
    engine::Log::EnableConsole(true);
    engine::Engine::Instance().Tick(1.0f / 60.0f);
    engine::Engine::Reset();
    return 0;
}
