#pragma once
// Registers the game's own component types under their template names, so templates can
// carry them. Idempotent; start-up and the test fixture call it.

class GameComponents {
public:
    static void RegisterAll();
};
