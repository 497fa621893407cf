#pragma once
// The browser's sounds come after the game starts: the page fetches them once the first
// frame is drawn, so that the first download stays small, and nothing waits for them. Until
// then the engine takes the missing files for sounds on their way (the web front end says
// so when it opens the sound); the page writes the files under the assets' audio folder and
// calls the exported C function forgeyard_sounds_arrived, and the game loads them and
// starts its loops.

class WebSounds {
public:
    /// The sound files are there: missing ones are faults again, and the game loads them.
    static void Arrived();
};
