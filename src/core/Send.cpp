/*
 * Forwards the static bus calls to the one object Instance() returns, so callers need no bus
 * object of their own.
 */
#include "core/Send.h"

const Payload Send::EMPTY;

void Send::RegisterMsg(SendType type, const BroadcastCallBack& callback) { Instance().BaseRegisterMsg(type, callback); }

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback)
{
    Instance().BaseUnregisterMsg(type, callback);
}

void Send::SendMsg(SendType type, const Payload& objs) { Instance().BaseSendMsg(type, objs); }
