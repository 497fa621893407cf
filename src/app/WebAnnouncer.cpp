/*
 * Turns model signals and the floor unlock message into text lines for a callback. Orders and
 * levels arrive with their values, while floors are found by comparing the save with the set
 * remembered from the previous look. That set is filled at construction, so floors already
 * standing are not announced.
 */
#include "app/WebAnnouncer.h"

#include "core/BroadcastCallBack.h"
#include "core/LocalSave.h"
#include "core/Payload.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "model/OrderBook.h"
#include "model/PlayerProgress.h"
#include "refdata/RefFloorType.h"

#include <cctype>
#include <utility>

namespace {

std::string FloorName(FloorType type)
{
    std::string name = ToString(type);
    for (char& c : name) {
        // The unsigned cast matters: tolower is undefined for negative char values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

WebAnnouncer::WebAnnouncer(Say say) : m_say(std::move(say)), m_floors(SavedBuiltFloors())
{
    m_completed = OrderBook::Instance().orderCompleted.Connect(
        [this](const OrderReward& reward) { OnOrderCompleted(reward); });
    m_levelUp = PlayerProgress::Instance().levelUp.Connect([this](int level) { OnLevelUp(level); });
    Send::RegisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &WebAnnouncer::OnFloorUnlock));
}

WebAnnouncer::~WebAnnouncer()
{
    if (OrderBook::HasInstance()) {
        OrderBook::Instance().orderCompleted.Disconnect(m_completed);
    }
    if (PlayerProgress::HasInstance()) {
        PlayerProgress::Instance().levelUp.Disconnect(m_levelUp);
    }
    Send::UnregisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &WebAnnouncer::OnFloorUnlock));
}

void WebAnnouncer::OnOrderCompleted(const OrderReward& reward)
{
    m_say("Order paid: " + std::to_string(reward.coin) + " coins and " + std::to_string(reward.exp) + " experience");
}

void WebAnnouncer::OnLevelUp(int level) { m_say("Level up: level " + std::to_string(level)); }

void WebAnnouncer::OnFloorUnlock(const Payload& objs)
{
    (void)objs;
    // The payload is ignored, so the save must already hold the new floor; otherwise its line
    // waits for a later unlock message.
    const std::set<FloorType> built = SavedBuiltFloors();
    for (FloorType type : built) {
        if (m_floors.count(type) == 0) {
            // The total is the new one: going from 2 floors to 4 in one message gives two lines,
            // both saying 4.
            m_say("Floor built: " + FloorName(type) + " floor, " + std::to_string(built.size()) + " of " +
                  std::to_string(RefFloorType::Count()) + " floors");
        }
    }
    m_floors = built;
}

std::set<FloorType> WebAnnouncer::SavedBuiltFloors()
{
    std::set<FloorType> built;
    for (const RefFloorType& type : RefFloorType::All()) {
        // A missing key falls back to 0 and counts as not built.
        if (LocalSave::GetInt(SaveKeys::Floor(type.name), 0) >= 1) {
            built.insert(type.floorType);
        }
    }
    return built;
}
