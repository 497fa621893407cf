#pragma once
// A fresh game with the tables, the factory model and the shipped factory template, the
// factory view ticked once per frame the way start-up ticks it (view, then flights).

#include "core/InstantiateMgr.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "factory/FactoryMgr.h"
#include "refdata/RefDataMgr.h"
#include "scene/BezierMgr.h"
#include "scene/FactoryView.h"

#include "support/GameTest.h"

#include <memory>

class ChainTicker : public engine::Component {
public:
    explicit ChainTicker(FactoryView* view) : m_view(view) {}
    void Update() override
    {
        m_view->Update(1.0f);
        BezierMgr::Instance().Update();
    }

private:
    FactoryView* m_view;
};

class ChainFixture : public GameTest {
protected:
    /// Builds the view; set stored levels before calling it.
    FactoryView& Build()
    {
        RefDataMgr::Instance().InitBasic();
        FactoryMgr::Instance().Init();
        InstantiateMgr::Instance().Init();
        m_factoryGO = InstantiateMgr::Instance().GetObject("Factory", "Factory_1");
        m_view = std::make_unique<FactoryView>(m_factoryGO);
        Eng().GetScene().CreateObject("Ticker")->AddComponent<ChainTicker>(m_view.get());
        return *m_view;
    }

    engine::GameObject* m_factoryGO = nullptr;
    std::unique_ptr<FactoryView> m_view;
};
