#pragma once
// A bus listener: one member function of one object, called with the payload.
// Two listeners are equal when they bind the same method of the same object.

#include "core/Payload.h"

#include <array>
#include <cstring>
#include <functional>
#include <typeindex>

class BroadcastCallBack {
public:
    template <typename C>
    static BroadcastCallBack Bind(C* owner, void (C::*method)(const Payload&))
    {
        BroadcastCallBack callBack;
        callBack.m_owner = owner;
        callBack.m_ownerType = std::type_index(typeid(C));
        static_assert(sizeof(method) <= sizeof(callBack.m_methodBytes));
        std::memcpy(callBack.m_methodBytes.data(), &method, sizeof(method));
        callBack.m_call = [owner, method](const Payload& payload) { (owner->*method)(payload); };
        return callBack;
    }

    void operator()(const Payload& payload) const { m_call(payload); }
    bool operator==(const BroadcastCallBack& other) const
    {
        return m_owner == other.m_owner && m_ownerType == other.m_ownerType && m_methodBytes == other.m_methodBytes;
    }

private:
    BroadcastCallBack() = default;

    const void* m_owner = nullptr;
    std::type_index m_ownerType = std::type_index(typeid(void));
    std::array<unsigned char, 2 * sizeof(void*)> m_methodBytes{};
    std::function<void(const Payload&)> m_call;
};
