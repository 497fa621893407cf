#pragma once
// Loads one reference table into its record type's map. The asset name is the record
// type's name without "Ref", in lower case ("refdata/floorinfo" for RefFloorInfo).
// Logs a start line, parses synchronously, and the loader logs the end line with the count.

#include "core/LocalAssetMgr.h"
#include "core/OrderedMap.h"
#include "core/Singleton.h"
#include "engine/Log.h"
#include "refdata/D2TableMgr.h"

#include <fmt/format.h>

#include <string>

template <typename T>
class BaseRefDataMgr : public Singleton<T> {
public:
    /// Fills `cacheMap` before returning; a missing asset leaves it as it was.
    template <typename TKey, typename TRecord>
    void LoadGeneric(OrderedMap<TKey, TRecord>& cacheMap)
    {
        const std::string tableName = RefBase::TableName(TRecord::TYPE_NAME);
        engine::Log::Info(fmt::format("LoadTable:<{0}> start ...", tableName));
        LocalAssetMgr::Instance().Load_RefData(tableName, [&cacheMap](const engine::TextAsset* asset) {
            D2TableMgr::LoadByTable(cacheMap, D2TableMgr::LoadTable(asset, 2, 3));
        });
    }
};
