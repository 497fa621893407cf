#pragma once
// Child lookup and component helpers for scene objects. Lookups by "/"-separated path
// relative to the object yield nullptr, silently, when a part or the component is missing.

#include "engine/GameObject.h"
#include "engine/Text.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <string>
#include <string_view>

class Util {
public:
    /// The descendant at `path`, or nullptr (also when `object` is null).
    static engine::GameObject* GetChild(const engine::GameObject* object, std::string_view path)
    {
        return object != nullptr ? object->Find(path) : nullptr;
    }

    template <typename T>
    static T* GetChildControl(const engine::GameObject* object, std::string_view path)
    {
        engine::GameObject* child = GetChild(object, path);
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }

    template <typename T>
    static T* AddMissingComponent(engine::GameObject* object)
    {
        if (object == nullptr) {
            return nullptr;
        }
        T* existing = object->GetComponent<T>();
        return existing != nullptr ? existing : object->AddComponent<T>();
    }

    template <typename T>
    static T* AddMissingComponent(const engine::Component* component)
    {
        return component != nullptr ? AddMissingComponent<T>(&component->gameObject()) : nullptr;
    }

    static void SetPosZ(engine::Transform* node, float z);

    /// Fills "{0}", "{1}", ... with `values` (floats in their shortest form); a null control does nothing.
    /// A format that does not fit the values is logged as an error and the text is left as it was.
    template <typename... Args>
    static void SetText(engine::Text* text, std::string_view format, const Args&... values)
    {
        if (text == nullptr) {
            return;
        }
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        (store.push_back(values), ...);
        try {
            text->SetText(fmt::vformat(format, store));
        } catch (const fmt::format_error& error) {
            LogFormatError(format, error.what());
        }
    }

private:
    static void LogFormatError(std::string_view format, const char* reason);
};
