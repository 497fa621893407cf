#pragma once
// A synchronous message bus keyed by T. A send calls the listeners of its id in
// registration order on a snapshot of the list: a listener removed during the send is
// still called in it, one added is first called by the next send. Errors propagate.

#include "core/BroadcastCallBack.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"

#include <algorithm>
#include <vector>

template <typename T, typename K>
class BaseSend : public Singleton<K> {
public:
    void BaseRegisterMsg(T type, const BroadcastCallBack& callback)
    {
        std::vector<BroadcastCallBack>* list = broadcastTable.Find(type);
        if (list == nullptr) {
            list = &broadcastTable.Insert(type, {});
        }
        if (std::find(list->begin(), list->end(), callback) == list->end()) {
            list->push_back(callback);
        }
    }

    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback)
    {
        if (std::vector<BroadcastCallBack>* list = broadcastTable.Find(type)) {
            auto it = std::find(list->begin(), list->end(), callback);
            if (it != list->end()) {
                list->erase(it);
            }
        }
    }

    void BaseSendMsg(T type, const Payload& objs)
    {
        const std::vector<BroadcastCallBack>* list = broadcastTable.Find(type);
        if (list == nullptr) {
            return;
        }
        const std::vector<BroadcastCallBack> snapshot = *list;
        for (size_t i = 0; i < snapshot.size(); ++i) {
            snapshot[i](objs);
        }
    }

    /// Listener count of an id (0 when it never had a list).
    size_t ListenerCount(T type) const
    {
        const std::vector<BroadcastCallBack>* list = broadcastTable.Find(type);
        return list != nullptr ? list->size() : 0;
    }

protected:
    OrderedMap<T, std::vector<BroadcastCallBack>> broadcastTable;
};
