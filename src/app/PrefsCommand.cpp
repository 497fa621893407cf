#include "app/PrefsCommand.h"

#include "app/PreferenceText.h"
#include "app/SaveKeyKinds.h"
#include "core/NumberText.h"
#include "engine/SqlitePreferenceStore.h"

#include <ostream>

int PrefsCommand::Run(const Arguments& arguments, std::ostream& out, std::ostream& err)
{
    std::error_code status;
    std::unique_ptr<engine::SqlitePreferenceStore> store;
    if (arguments.action == "set" || std::filesystem::exists(arguments.save, status)) {
        engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(arguments.save);
        if (!opened.store) {
            err << opened.error << '\n';
            return 2;
        }
        store = std::move(opened.store);
    }
    if (arguments.action == "list") {
        return List(store.get(), out);
    }
    if (arguments.action == "get") {
        return Get(store.get(), arguments, out, err);
    }
    if (arguments.action == "set") {
        return Set(*store, arguments, err);
    }
    if (store) {
        store->DeleteAll();
    }
    return 0;
}

int PrefsCommand::List(const engine::SqlitePreferenceStore* store, std::ostream& out)
{
    if (store != nullptr) {
        for (const engine::PreferenceEntry& entry : store->List()) {
            out << PreferenceText::Line(entry) << '\n';
        }
    }
    return 0;
}

int PrefsCommand::Get(const engine::SqlitePreferenceStore* store, const Arguments& arguments, std::ostream& out,
                      std::ostream& err)
{
    std::optional<engine::PreferenceValue> value = store != nullptr ? store->Get(arguments.key) : std::nullopt;
    if (!value) {
        err << "No key \"" << arguments.key << "\" in \"" << arguments.save.string() << "\"\n";
        return 1;
    }
    out << PreferenceText::Format(*value) << '\n';
    return 0;
}

int PrefsCommand::Set(engine::SqlitePreferenceStore& store, const Arguments& arguments, std::ostream& err)
{
    std::optional<engine::PreferenceKind> gameKind = SaveKeyKinds::KindOf(arguments.key);
    std::optional<engine::PreferenceKind> givenKind = engine::ParseKind(arguments.kind);
    if (!gameKind && !givenKind) {
        err << "The game does not use the key \"" << arguments.key
            << "\": give its kind with --kind int|float|string\n";
        return 2;
    }
    if (gameKind && givenKind && *gameKind != *givenKind) {
        err << "The game reads \"" << arguments.key << "\" as " << engine::KindName(*gameKind) << ", not "
            << arguments.kind << '\n';
        return 2;
    }
    engine::PreferenceKind kind = gameKind.value_or(givenKind.value_or(engine::PreferenceKind::String));
    std::optional<engine::PreferenceValue> value = PreferenceText::Parse(arguments.value, kind);
    std::optional<double> number = NumberText::ParseDouble(arguments.value);
    if (value && SaveKeyKinds::HoldsNumberText(arguments.key)) {
        // The game formats and parses this text itself: keep only texts it reads back.
        value = number ? std::optional<engine::PreferenceValue>(NumberText::FormatDouble(*number)) : std::nullopt;
    }
    if (!value) {
        err << "\"" << arguments.value << "\" is not a" << (kind == engine::PreferenceKind::Int ? "n int" : " number")
            << " value for \"" << arguments.key << "\"\n";
        return 2;
    }
    store.Set(arguments.key, *value);
    return 0;
}
