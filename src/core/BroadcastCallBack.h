#pragma once
// A bus listener: one member function of one object, called with the payload.
// Two listeners are equal when they bind the same method of the same object.

#include "core/Payload.h"

#include <array>
#include <cstring>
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
        callBack.m_call = &Invoke<C>;
        return callBack;
    }

    void operator()(const Payload& payload) const { m_call(*this, payload); }
    bool operator==(const BroadcastCallBack& other) const
    {
        return m_owner == other.m_owner && m_ownerType == other.m_ownerType && m_methodBytes == other.m_methodBytes;
    }

private:
    using Trampoline = void (*)(const BroadcastCallBack& self, const Payload& payload);

    BroadcastCallBack() = default;

    /// Calls the bound method; copying a listener (the bus snapshots lists) allocates nothing.
    template <typename C>
    static void Invoke(const BroadcastCallBack& self, const Payload& payload)
    {
        void (C::*method)(const Payload&) = nullptr;
        std::memcpy(&method, self.m_methodBytes.data(), sizeof(method));
        (static_cast<C*>(self.m_owner)->*method)(payload);
    }

    void* m_owner = nullptr;
    std::type_index m_ownerType = std::type_index(typeid(void));
    std::array<unsigned char, 2 * sizeof(void*)> m_methodBytes{};
    Trampoline m_call = nullptr;
};
