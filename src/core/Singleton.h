#pragma once
// Process-wide singletons created on first use.
// Singleton<T>: a plain manager; T needs a parameterless constructor reachable from here.
// SingletonMonoBehavior<T>: a component singleton living on a scene object. T declares
// `static constexpr const char* TYPE_NAME` (the name of the object made for it).
// Both are torn down by GameReset::ResetAll().

#include "core/GameReset.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <string>

class ISingleton {
protected:
    ISingleton() = default;
    ~ISingleton() = default;
};

template <typename T>
class Singleton : public ISingleton {
public:
    static T& Instance()
    {
        if (_instance == nullptr) {
            _instance = new T();
            GameReset::Register([] {
                delete _instance;
                _instance = nullptr;
            });
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    static inline T* _instance = nullptr;
};

template <typename T>
class SingletonMonoBehavior : public engine::Component {
public:
    /// The live instance: an existing component of type T, or a new object carrying one.
    static T& Instance()
    {
        if (_Instance == nullptr) {
            engine::Scene& scene = engine::Engine::Instance().GetScene();
            T* found = scene.FindObjectOfType<T>();
            if (found == nullptr) {
                found = scene.CreateObject(T::TYPE_NAME)->template AddComponent<T>();
            }
            Adopt(found);
        }
        return *_Instance;
    }
    static bool HasInstance() { return _Instance != nullptr; }

    /// A second copy destroys itself and its object.
    void Awake() override
    {
        if (&Instance() != this) {
            engine::Engine::Instance().GetScene().Destroy(&gameObject());
            engine::Log::Warning(std::string("has instance destory ") + T::TYPE_NAME);
        }
    }

protected:
    static void Adopt(T* instance)
    {
        if (_Instance == nullptr) {
            _Instance = instance;
            GameReset::Register([] { _Instance = nullptr; });
        }
    }

private:
    static inline T* _Instance = nullptr;
};
