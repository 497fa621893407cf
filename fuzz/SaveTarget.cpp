/*
 * Turns the input into a save file, opens it through the game's store and plays on it, returning
 * early if either step fails.
 */
#include "FuzzTargets.h"

#include "FuzzGame.h"
#include "RawSave.h"
#include "engine/SqlitePreferenceStore.h"

#include <string_view>

namespace fuzz {

namespace {
constexpr int FRAMES = 300;
} // namespace

void Save(Bytes input)
{
    RawSave save("fuzz");
    if (!save.Write(RawSave::ParseRows(std::string_view(reinterpret_cast<const char*>(input.data()), input.size())))) {
        return;
    }
    engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(save.Path());
    if (opened.store == nullptr) {
        return;
    }
    // Declared after save, so the game ends before its file is removed.
    FuzzGame game(std::move(opened.store));
    game.Run(FRAMES);
}

} // namespace fuzz
