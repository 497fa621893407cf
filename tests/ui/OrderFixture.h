#pragma once
// A whole game started by Launch from a prepared save, with helpers to reach the order
// slots and the order board.

#include "core/LocalSave.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/Launch.h"
#include "model/OrderBook.h"
#include "model/PlayerProgress.h"
#include "scene/FactoryViewMgr.h"
#include "support/GameTest.h"
#include "ui/AddOrderProxy.h"
#include "ui/BattleWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/OrderWindow.h"

#include <string>

class OrderFixture : public GameTest {
protected:
    /// Stored before the start: player level, sword floor level (0: not built), tutorial.
    struct Save {
        int level = 1;
        int swordFloor = 1;
        bool teach = false;
        bool getMost = false;
    };

    /// Every singleton, window and the store new, nothing started.
    void ResetGame()
    {
        FreshGame();
        m_log.Clear();
    }
    /// A fresh game started from `save`.
    void RestartGame(const Save& save)
    {
        ResetGame();
        StartGame(save);
    }

    void StartGame(const Save& save)
    {
        LocalSave::SetInt(PlayerProgress::LEVEL, save.level);
        LocalSave::SetInt("Floor_Sword", save.swordFloor);
        LocalSave::SetInt(FactoryViewMgr::ISONTEACH, save.teach ? 1 : 0);
        LocalSave::SetBool(OrderBook::GETMOST, save.getMost);
        Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
        Run(1);
    }

    static BattleWindow& Main() { return *BattleWindow::Instance(); }
    /// The order book's slot and the main screen's view of it.
    static const OrderSlot& Slot(int index) { return *OrderBook::Instance().Slot(index); }
    static AddOrderProxy& SlotView(int index) { return *Main().SlotView(index); }
    static engine::GameObject* SlotChild(int index, const std::string& path)
    {
        return SlotView(index).itemGO->Find(path);
    }
    static void Click(engine::GameObject* object)
    {
        ASSERT_NE(object, nullptr);
        object->GetComponent<engine::Button>()->Click();
    }
    static std::string TextOf(engine::GameObject* object)
    {
        const engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<none>";
    }
    static std::string TipText()
    {
        return TextOf(MsgTipWindow::Instance()->gameObject().Find("Root/imgBG/txtTitle"));
    }
    /// Taps the add button of slot `index` and lets the board's opening animation end.
    void OpenBoard(int index)
    {
        Click(SlotChild(index, "btnAdd"));
        RunSeconds(0.5f);
    }
    /// Card k of the board (made on its first opening).
    static OrderProxy& Card(int k) { return **OrderWindow::Instance()->OrderDic().Find(k); }
};
