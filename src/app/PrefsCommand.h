#pragma once
// `forgeyard prefs list | get KEY | set KEY VALUE [--kind K] | reset`: reads and edits the
// preference database. `set` stores the value with the kind the game reads that key with
// (SaveKeys); other keys need --kind. Reading a save that does not exist yet creates
// nothing. `list` and `get` read without the save's lock, so they work while a game plays on
// it; `set` and `reset` need the lock and are refused meanwhile. `list` shows bad rows,
// marked. Exit codes: 0 done, 1 `get` of an absent key or a bad row, or a write that
// failed, 2 bad input, an unusable save or a read error.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine { class SqlitePreferenceStore; }

class PrefsCommand {
public:
    struct Arguments {
        /// "list", "get", "set" or "reset".
        std::string action;
        std::string key;
        std::string value;
        /// Empty, or "int", "float", "string".
        std::string kind;
        std::filesystem::path save;
    };

    static int Run(const Arguments& arguments, std::ostream& out, std::ostream& err);

private:
    static int List(const engine::SqlitePreferenceStore* store, std::ostream& out, std::ostream& err);
    static int Get(const engine::SqlitePreferenceStore* store, const Arguments& arguments, std::ostream& out,
                   std::ostream& err);
    static int Set(engine::SqlitePreferenceStore& store, const Arguments& arguments, std::ostream& err);
    /// 0 when every change reached the file, else 1 (said on `err`).
    static int Saved(engine::SqlitePreferenceStore& store, std::ostream& err);
};
