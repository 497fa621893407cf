// libFuzzer entry point for one target, chosen at build time by FORGEYARD_FUZZ_TARGET.

#include "FuzzTargets.h"

#include "FuzzGame.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::FuzzGame::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const fuzz::Target& target : fuzz::TARGETS) {
        if (target.name == FORGEYARD_FUZZ_TARGET) {
            target.run(fuzz::Bytes(data, size));
            return 0;
        }
    }
    std::abort();
}
