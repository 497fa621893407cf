#include "app/WebAnnouncer.h"

#include "core/BroadcastCallBack.h"
#include "core/LocalSave.h"
#include "core/Payload.h"
#include "core/Send.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr FloorType FLOOR_TYPES[] = {FloorType::Sword, FloorType::Axe, FloorType::Shield, FloorType::Dagger,
                                     FloorType::Ring};
/// Order slots are saved as "OrderId_<slot>"; no board has more slots than this.
constexpr int MOST_ORDER_SLOTS = 16;
/// Order ids count in hundreds per weapon type: 100-199 swords, 200-299 axes, ...
constexpr int ORDER_IDS_PER_TYPE = 100;

/// The numbers of a comma-separated list; nothing when a part is not a whole number.
std::optional<std::vector<long long>> Numbers(std::string_view text)
{
    std::vector<long long> numbers;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        long long value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        numbers.push_back(value);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return numbers;
}

std::string FloorName(FloorType type)
{
    std::string name = ToString(type);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

WebAnnouncer::WebAnnouncer(Say say) : m_say(std::move(say))
{
    Send::RegisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &WebAnnouncer::OnAddExp));
    Send::RegisterMsg(SendType::FinishCheck, BroadcastCallBack::Bind(this, &WebAnnouncer::OnOrderFinished));
    Send::RegisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &WebAnnouncer::OnFloorUnlock));
}

WebAnnouncer::~WebAnnouncer()
{
    Send::UnregisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &WebAnnouncer::OnAddExp));
    Send::UnregisterMsg(SendType::FinishCheck, BroadcastCallBack::Bind(this, &WebAnnouncer::OnOrderFinished));
    Send::UnregisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &WebAnnouncer::OnFloorUnlock));
}

void WebAnnouncer::AfterFrame()
{
    const int level = SavedLevel();
    if (m_level && level > *m_level) {
        m_say("Level up: level " + std::to_string(level));
    }
    m_level = level;
    if (!m_floors) {
        m_floors = SavedBuiltFloors();
    }
}

void WebAnnouncer::OnAddExp(const Payload& objs)
{
    if (std::optional<float> amount = PayloadReader::Read<float>(objs, 0, "WebAnnouncer")) {
        m_orderExperience = static_cast<int>(std::lround(*amount));
    }
}

void WebAnnouncer::OnOrderFinished(const Payload& objs)
{
    const std::optional<FloorType> type = PayloadReader::Read<FloorType>(objs, 0, "WebAnnouncer");
    const std::optional<int> experience = std::exchange(m_orderExperience, std::nullopt);
    if (!type) {
        return;
    }
    const std::optional<long long> coins = experience ? SavedOrderCoins(*type, *experience) : std::nullopt;
    std::string line = "Order paid: ";
    if (coins) {
        line += std::to_string(*coins) + " coins";
    }
    if (experience) {
        line += (coins ? " and " : "") + std::to_string(*experience) + " experience";
    }
    if (!coins && !experience) {
        line += FloorName(*type) + " order";
    }
    m_say(line);
}

void WebAnnouncer::OnFloorUnlock(const Payload& objs)
{
    (void)objs;
    const std::set<FloorType> built = SavedBuiltFloors();
    for (FloorType type : built) {
        if (!m_floors || m_floors->count(type) == 0) {
            m_say("Floor built: " + FloorName(type) + " floor, " + std::to_string(built.size()) + " of " +
                  std::to_string(std::size(FLOOR_TYPES)) + " floors");
        }
    }
    m_floors = built;
}

int WebAnnouncer::SavedLevel() { return LocalSave::GetInt("Level", 1); }

std::optional<long long> WebAnnouncer::SavedOrderCoins(FloorType type, int experience)
{
    // A slot's order: "id,count needed,experience,coins"; the paid slot still holds it.
    for (int slot = 0; slot < MOST_ORDER_SLOTS; ++slot) {
        const std::string key = "OrderId_" + std::to_string(slot);
        if (!LocalSave::HasKey(key)) {
            continue;
        }
        const std::optional<std::vector<long long>> order = Numbers(LocalSave::GetString(key, ""));
        if (order && order->size() >= 4 && (*order)[0] / ORDER_IDS_PER_TYPE - 1 == static_cast<int>(type) &&
            (*order)[2] == experience) {
            return (*order)[3];
        }
    }
    return std::nullopt;
}

std::set<FloorType> WebAnnouncer::SavedBuiltFloors()
{
    std::set<FloorType> built;
    for (FloorType type : FLOOR_TYPES) {
        if (LocalSave::GetInt("Floor_" + ToString(type), 0) >= 1) {
            built.insert(type);
        }
    }
    return built;
}
