/*
 * Fills the component registry it is handed: one Add call per class passes that class's own
 * TYPE_NAME to Register as the name.
 */
#include "ui/UIComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/AwayWindow.h"
#include "ui/BattleWindow.h"
#include "ui/GetWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/OrderWindow.h"
#include "ui/SettingWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowInfo.h"

namespace {

template <typename T>
void Add(engine::ComponentRegistry& registry)
{
    // The name is read from T itself, so a class without a TYPE_NAME member fails to compile here
    // instead of being missed at run time.
    registry.Register<T>(T::TYPE_NAME);
}

} // namespace

void UIComponents::RegisterAll(engine::ComponentRegistry& registry)
{
    Add<WindowInfo>(registry);
    Add<UIRootTwoD>(registry);
    Add<AwayWindow>(registry);
    Add<BattleWindow>(registry);
    Add<GetWindow>(registry);
    Add<LoadingWindow>(registry);
    Add<MainWindow>(registry);
    Add<MsgTipWindow>(registry);
    Add<OrderWindow>(registry);
    Add<SettingWindow>(registry);
    Add<UpgradeWindow>(registry);
}
