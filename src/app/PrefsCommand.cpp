/*
 * Carries out one command on a save: Run() opens the store in the mode the action needs, then
 * hands it to List(), Get() or Set(), or deletes everything. The caller must have checked the
 * action's name, because whatever is not list, get or set ends in the deletion. Results go to
 * `out` and complaints to `err`. The exit code is 0 on success, 1 for a missing key, a bad row or
 * a failed write, and 2 when the save cannot be opened or read or the value is refused.
 */
#include "app/PrefsCommand.h"

#include "app/PreferenceText.h"
#include "core/NumberText.h"
#include "core/SaveKeys.h"
#include "engine/SqlitePreferenceStore.h"

#include <ostream>

namespace {

using Access = engine::SqlitePreferenceStore::Access;

} // namespace

int PrefsCommand::Run(const Arguments& arguments, std::ostream& out, std::ostream& err)
{
    const bool reads = arguments.action == "list" || arguments.action == "get";
    // Passing an error code keeps exists() from throwing; a path it cannot examine counts as
    // absent.
    std::error_code status;
    std::unique_ptr<engine::SqlitePreferenceStore> store;
    // Reading an absent save, or resetting one, has nothing to do and creates nothing.
    if (arguments.action == "set" || arguments.save.empty() || std::filesystem::exists(arguments.save, status)) {
        // Readers take no lock, so they work while a game plays on the save; writers wait
        // for it to end.
        engine::SqlitePreferenceStore::OpenResult opened =
            engine::SqlitePreferenceStore::Open(arguments.save, reads ? Access::ReadOnly : Access::ReadWrite);
        if (!opened.store) {
            err << opened.error << '\n';
            return 2;
        }
        store = std::move(opened.store);
    }
    if (arguments.action == "list") {
        return List(store.get(), out, err);
    }
    if (arguments.action == "get") {
        return Get(store.get(), arguments, out, err);
    }
    if (arguments.action == "set") {
        // The store is never null here, as a set opens it whether or not the file exists.
        return Set(*store, arguments, err);
    }
    if (store) {
        store->DeleteAll();
        return Saved(*store, err);
    }
    return 0;
}

int PrefsCommand::List(const engine::SqlitePreferenceStore* store, std::ostream& out, std::ostream& err)
{
    // An absent save lists as an empty one and succeeds, whereas Get() answers 1 for it.
    if (store == nullptr) {
        return 0;
    }
    engine::SqlitePreferenceStore::Rows rows = store->ReadAll();
    // Rows that were read are printed even when reading also reported an error, which then decides
    // the exit code.
    for (const engine::PreferenceEntry& entry : rows.entries) {
        out << PreferenceText::Line(entry) << '\n';
    }
    if (!rows.error.empty()) {
        err << rows.error << '\n';
        return 2;
    }
    return 0;
}

int PrefsCommand::Get(const engine::SqlitePreferenceStore* store, const Arguments& arguments, std::ostream& out,
                      std::ostream& err)
{
    engine::SqlitePreferenceStore::Rows rows = store != nullptr ? store->Lookup(arguments.key)
                                                                 : engine::SqlitePreferenceStore::Rows();
    if (!rows.error.empty()) {
        err << rows.error << '\n';
        return 2;
    }
    if (rows.entries.empty()) {
        err << "No key \"" << arguments.key << "\" in \"" << arguments.save.string() << "\"\n";
        return 1;
    }
    const engine::PreferenceEntry& entry = rows.entries.front();
    // The bad row goes to `err`, so a script that reads `out` receives only usable values.
    if (entry.Bad()) {
        err << "The key \"" << arguments.key << "\" in \"" << arguments.save.string() << "\" is a bad row: "
            << PreferenceText::Line(entry) << '\n';
        return 1;
    }
    out << PreferenceText::Format(entry.value) << '\n';
    return 0;
}

int PrefsCommand::Set(engine::SqlitePreferenceStore& store, const Arguments& arguments, std::ostream& err)
{
    std::optional<engine::PreferenceKind> gameKind = SaveKeys::KindOf(arguments.key);
    std::optional<engine::PreferenceKind> givenKind = engine::ParseKind(arguments.kind);
    if (!gameKind && !givenKind) {
        err << "The game does not use the key \"" << arguments.key
            << "\": give its kind with --kind int|float|string\n";
        return 2;
    }
    // For a key the game knows, the kind may be left out, but one that is given has to agree.
    if (gameKind && givenKind && *gameKind != *givenKind) {
        err << "The game reads \"" << arguments.key << "\" as " << engine::KindName(*gameKind) << ", not "
            << arguments.kind << '\n';
        return 2;
    }
    // At least one kind is known by now, so the String fallback only satisfies the expression.
    engine::PreferenceKind kind = gameKind.value_or(givenKind.value_or(engine::PreferenceKind::String));
    std::optional<engine::PreferenceValue> value = PreferenceText::Parse(arguments.value, kind);
    std::optional<double> number = NumberText::ParseDouble(arguments.value);
    // Such a value is rewritten in FormatDouble's form; a text that is not a number empties
    // `value` and is refused below.
    if (value && SaveKeys::HoldsNumberText(arguments.key)) {
        // The game formats and parses this text itself: keep only texts it reads back.
        value = number ? std::optional<engine::PreferenceValue>(NumberText::FormatDouble(*number)) : std::nullopt;
    }
    if (!value) {
        // The pieces join to "not an int" or "not a number". A string kind gets here only through
        // the number-text check, so "number" fits it too.
        err << "\"" << arguments.value << "\" is not a" << (kind == engine::PreferenceKind::Int ? "n int" : " number")
            << " value for \"" << arguments.key << "\"\n";
        return 2;
    }
    store.Set(arguments.key, *value);
    return Saved(store, err);
}

// Both changing actions end here, so their exit code tells whether the change was really written,
// not just handed to the store.
int PrefsCommand::Saved(engine::SqlitePreferenceStore& store, std::ostream& err)
{
    if (store.WriteUnsaved()) {
        return 0;
    }
    err << "The change could not be written to \"" << store.Path().string() << "\"\n";
    return 1;
}
