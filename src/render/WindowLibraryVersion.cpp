/*
 * Reports the SDL version loaded at run time, not the headers' one.
 */
#include "app/FrontEnd.h"

#include <SDL.h>

std::string WindowLibraryVersion()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    return std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." + std::to_string(linked.patch);
}
