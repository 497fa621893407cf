#include "core/LocalSave.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

namespace {

engine::PreferenceStore& Store() { return engine::Engine::Instance().Preferences(); }

template <typename V>
V Read(std::string_view key, V defaultValue)
{
    auto stored = Store().Get(key);
    if (!stored) {
        return defaultValue;
    }
    if (const V* value = std::get_if<V>(&*stored)) {
        return *value;
    }
    return defaultValue;
}

} // namespace

int LocalSave::GetInt(std::string_view key, int defaultValue) { return Read<int>(key, defaultValue); }
int LocalSave::GetInt(BuildType key, int defaultValue) { return GetInt(ToString(key), defaultValue); }
void LocalSave::SetInt(std::string_view key, int value) { Store().Set(key, value); }
void LocalSave::SetInt(BuildType key, int value) { SetInt(ToString(key), value); }
float LocalSave::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }
void LocalSave::SetFloat(std::string_view key, float value) { Store().Set(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue)
{
    return Read<std::string>(key, std::string(defaultValue));
}

void LocalSave::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }
bool LocalSave::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }
void LocalSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
bool LocalSave::HasKey(std::string_view key) { return Store().Has(key); }
void LocalSave::DeleteAll() { Store().DeleteAll(); }
