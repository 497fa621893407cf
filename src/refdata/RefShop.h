#pragma once
// A shop item (kept for the shop template; no game code reads it).
// Filled once from the "shop" table at start-up (RefDataMgr); read-only afterwards.

#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

#include <array>
#include <string>
#include <string_view>

/// How a shop item is unlocked.
enum class UnLockType : int { None = 0, Gold = 1, Task = 2 };

inline constexpr std::array<std::string_view, 3> UNLOCK_TYPE_NAMES = {"None", "Gold", "Task"};

class RefShop : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefShop";

    RefShop() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int ItemId = 0;
    ::UnLockType UnLockType = ::UnLockType::None;
    int Param = 0;
    std::string Desc;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefShop> cacheMap;
};

inline OrderedMap<int, RefShop> RefShop::cacheMap;
