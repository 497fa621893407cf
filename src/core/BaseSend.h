#pragma once
// A synchronous message bus keyed by T. A send calls the listeners of its id in
// registration order on a snapshot of the list: a listener removed during the send is
// still called in it, one added is first called by the next send. Errors propagate.
// The snapshot is the list itself, shared with the sends in progress: a change while a
// send holds it writes a fresh copy (copy on write), so a plain send copies nothing.

#include "core/BroadcastCallBack.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"

#include <algorithm>
#include <memory>
#include <vector>

template <typename T, typename K>
class BaseSend : public Singleton<K> {
public:
    using ListenerList = std::vector<BroadcastCallBack>;

    void BaseRegisterMsg(T type, const BroadcastCallBack& callback)
    {
        std::shared_ptr<ListenerList>* list = broadcastTable.Find(type);
        if (list == nullptr) {
            list = &broadcastTable.Insert(type, std::make_shared<ListenerList>());
        }
        if (std::find((*list)->begin(), (*list)->end(), callback) == (*list)->end()) {
            Writable(*list).push_back(callback);
        }
    }

    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback)
    {
        if (std::shared_ptr<ListenerList>* list = broadcastTable.Find(type)) {
            auto it = std::find((*list)->begin(), (*list)->end(), callback);
            if (it != (*list)->end()) {
                auto index = it - (*list)->begin();
                ListenerList& writable = Writable(*list);
                writable.erase(writable.begin() + index);
            }
        }
    }

    void BaseSendMsg(T type, const Payload& objs)
    {
        const std::shared_ptr<ListenerList>* list = broadcastTable.Find(type);
        if (list == nullptr) {
            return;
        }
        const std::shared_ptr<const ListenerList> snapshot = *list;
        for (size_t i = 0; i < snapshot->size(); ++i) {
            (*snapshot)[i](objs);
        }
    }

    /// Listener count of an id (0 when it never had a list).
    size_t ListenerCount(T type) const
    {
        const std::shared_ptr<ListenerList>* list = broadcastTable.Find(type);
        return list != nullptr ? (*list)->size() : 0;
    }

protected:
    OrderedMap<T, std::shared_ptr<ListenerList>> broadcastTable;

private:
    /// The list to change in place: a copy first when a send in progress shares it.
    static ListenerList& Writable(std::shared_ptr<ListenerList>& list)
    {
        if (list.use_count() > 1) {
            list = std::make_shared<ListenerList>(*list);
        }
        return *list;
    }
};
