#pragma once
// The game's message bus (ids in SendType.h). Messages without data share EMPTY.

#include "core/BaseSend.h"
#include "core/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback);
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);
    static void SendMsg(SendType type, const Payload& objs);
    static void SendMsg(SendType type) { SendMsg(type, EMPTY); }

    static const Payload EMPTY;
};
