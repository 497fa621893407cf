#pragma once
// Parses the game's tab-separated tables into rows of text cells and turns rows into
// records. Stateless: every operation is static and runs inside start-up.
//
// Format: the text is cut at line feeds (empty pieces dropped before numbering); line 1 is
// free, line `fieldLine` names the columns, every line from `contentLine` on is a row keyed
// by its first cell as written. Blank lines are skipped wherever they stand.

#include "core/GameReset.h"
#include "core/OrderedMap.h"
#include "engine/Log.h"
#include "refdata/RefBase.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>

namespace engine {
struct TextAsset;
}

class D2TableMgr {
public:
    using Table = OrderedMap<std::string, RefBase::Row>;

    /// The parsed table of an asset; an empty table when `asset` is null.
    static Table LoadTable(const engine::TextAsset* asset, int fieldLine, int contentLine);
    static Table LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                 int contentLine);

    /// Turns every row into a record of `cacheMap`; a row that fails is logged and dropped.
    /// The game's reset point empties `cacheMap` again, however the table was loaded.
    template <typename TKey, typename TRecord>
    static bool LoadByTable(OrderedMap<TKey, TRecord>& cacheMap, const Table& table)
    {
        GameReset::Register([&cacheMap] { cacheMap.Clear(); });
        int line = 3;
        for (const auto& entry : table) {
            try {
                LoadGenericLineBySelf(cacheMap, entry.second, line);
            } catch (const std::exception& failure) {
                engine::Log::Error(failure.what());
                engine::Log::Error(fmt::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行",
                                               RefBase::TableName(TRecord::TYPE_NAME), line));
                RefBase::ClearLineValue();
            }
            ++line;
        }
        engine::Log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", RefBase::TableName(TRecord::TYPE_NAME),
                                      cacheMap.Size()));
        return true;
    }

    /// One row into one record, stored under its key (a later row with the same key wins).
    template <typename TKey, typename TRecord>
    static void LoadGenericLineBySelf(OrderedMap<TKey, TRecord>& cacheMap, const RefBase::Row& row, int line)
    {
        TRecord record;
        TKey key = RefBase::ParseKey(row, record.GetFirstKeyName());
        record.LoadByLine(row, line);
        RefBase::ClearLineValue();
        cacheMap.Assign(key, std::move(record));
    }
};
