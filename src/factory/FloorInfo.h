#pragma once
// The model of one forging floor: its level (stored under "Floor_" + type name), sale
// price and forging time. Built by its FactoryInfo at start-up; raised one level at a time
// by UpgradeSuccess; sells forged weapons through AddCoin (called by the floor view).
// gain and needTime are recomputed at construction and on every level-up only.

#include "core/GameTypes.h"
#include "refdata/RefFloor.h"

#include <string>

class FactoryInfo;

/// Only Lock and Unlock are ever assigned.
enum class FloorState : int { Lock = 0, Unlock = 1, WaitCutDown = 2, CompleteCutDown = 3 };

class FloorInfo {
public:
    /// `factory` owns this floor and outlives it; it may be null (selling then only logs).
    FloorInfo(FactoryInfo* factory, const RefFloor& row);

    int level() const { return m_level; }
    void SetLevel(int value);
    FloorType floorType() const { return m_floorType; }
    FloorState State() const { return m_state; }
    const RefFloor& refFloor() const { return m_refFloor; }

    std::string GetSaveKey() const;
    /// One level up: stores it, unlocks, and sends OnFloorUnlock when the floor is just built.
    void UpgradeSuccess();
    /// Sells one forged weapon: adds gain to the coins and sends FloorEarnCoin.
    void AddCoin();
    double GetGain() const;
    void FreshGain();
    int GetFloorIndex() const;
    int GetFloorLevel() const { return m_level; }
    bool IsMax() const { return false; }

    double gain = 0.0;
    float needTime = 0.0f;
    FactoryInfo* factoryInfo = nullptr;

private:
    /// The highest level of the floor's building line.
    int MaxLevel() const;
    /// needTime from the level's row; false (after the lookup logged) when the row is missing.
    bool FreshNeedTime();

    int m_level = 0;
    FloorType m_floorType = FloorType::Sword;
    FloorState m_state = FloorState::Lock;
    RefFloor m_refFloor;
};
