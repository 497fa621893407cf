/*
 * Turns what the screen shows into a queue of pointer steps and feeds one of them to the input per
 * game step. BeforeStep() calls Decide() only when the queue is empty and the look time has run
 * out; Decide() tries the windows in order of urgency, and the handler that applies queues a tap
 * or a drag through Click() or Drag(). AfterStep() advances the clock and counts how long each
 * tray weapon has kept still, which TryMerge() relies on. The static Choose functions work on
 * plain values, apart from the scene.
 */
#include "app/Autoplayer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "factory/CurrencyMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

/// Game seconds between one action and the next look at the screen: windows finish their
/// opening animation, and a tap's effects show.
constexpr double LOOK_TIME = 0.3;
/// Steps a tray weapon must keep its place to count as resting.
constexpr int REST_STEPS = 4;
// A centre that moves less than this between two steps counts as still.
constexpr float REST_PIXELS = 0.5f;
// ChooseMerge() pairs only weapons below this level.
constexpr int MAX_TRAY_LEVEL = 4;
/// Game seconds a pair whose merge did not take is left alone.
constexpr double REFUSAL_TIME = 10.0;
/// One scroll drag moves the content by at most this share of the screen height.
constexpr float SCROLL_SHARE = 0.25f;
constexpr int DRAG_MOVES = 4;
// The place in this string gives the power of 1000: K at index 0 means 1000^1, T at index 3 means
// 1000^4.
constexpr std::string_view UNITS = "KMBT";
const std::string_view ORDER_PICTURE = "order/";
const std::string_view CARD_TITLE = "Purchase:";

bool Shown(const engine::GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }

// Null stands for both a missing and a hidden window, so callers need only one test.
engine::GameObject* Window(std::string_view canvasAndName)
{
    engine::GameObject* root = engine::Engine::Instance().GetScene().FindRoot("UIRoot2D(Clone)");
    engine::GameObject* window = root != nullptr ? root->Find(canvasAndName) : nullptr;
    return Shown(window) ? window : nullptr;
}

// A null parent gives a null child, so lookups can be chained and checked once at the end.
engine::GameObject* Child(const engine::GameObject* object, std::string_view path)
{
    return object != nullptr ? object->Find(path) : nullptr;
}

std::string TextOf(const engine::GameObject* object)
{
    const engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->GetText() : std::string();
}

std::optional<engine::Vec2> CentreOf(const engine::GameObject* object)
{
    const engine::UIRect* rect = object != nullptr ? object->GetComponent<engine::UIRect>() : nullptr;
    return rect != nullptr ? std::optional<engine::Vec2>(rect->ScreenCenter()) : std::nullopt;
}

bool OnScreen(const engine::Vec2& point)
{
    const engine::Screen& screen = engine::Engine::Instance().GetScreen();
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= static_cast<float>(screen.Width()) &&
           point.y <= static_cast<float>(screen.Height());
}

/// "imgSword(Clone)" -> "Sword".
std::string WeaponType(std::string_view name)
{
    if (name.starts_with("img")) {
        name.remove_prefix(3);
    }
    if (const size_t bracket = name.find('('); bracket != std::string_view::npos) {
        name = name.substr(0, bracket);
    }
    return std::string(name);
}

/// The shown level of a tray weapon: the index of its first shown picture.
std::optional<int> WeaponLevel(const engine::GameObject& weapon)
{
    const auto& children = weapon.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->gameObject().ActiveSelf()) {
            return static_cast<int>(i);
        }
    }
    // With no child active the level is unknown, and TryMerge() passes over the weapon.
    return std::nullopt;
}

/// The order a slot's picture "…order/Sword-2" shows: the type and the tray level filling it.
std::optional<Autoplayer::OpenOrder> PictureOrder(const engine::GameObject* picture)
{
    const engine::Image* image = picture != nullptr ? picture->GetComponent<engine::Image>() : nullptr;
    if (image == nullptr) {
        return std::nullopt;
    }
    std::string_view path = image->SpritePath();
    // Both marks are searched from the end, so a dash in an earlier folder does no harm: in
    // "a-b/order/Sword-2" start is 4 and dash is 15, which leaves "Sword" between 10 and 15.
    const size_t start = path.rfind(ORDER_PICTURE);
    const size_t dash = path.rfind('-');
    if (start == std::string_view::npos || dash == std::string_view::npos || dash < start) {
        return std::nullopt;
    }
    int level = 0;
    const std::string_view digits = path.substr(dash + 1);
    // Parsing stops at the first character that is not a digit, so text after the number is
    // ignored; no digits or an overflow gives no order.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), level).ec != std::errc()) {
        return std::nullopt;
    }
    const size_t typeStart = start + ORDER_PICTURE.size();
    // Pictures count levels from 1 and the tray from 0, so "order/Sword-2" asks for a Sword of
    // level 1.
    return Autoplayer::OpenOrder{std::string(path.substr(typeStart, dash - typeStart)), level - 1};
}

} // namespace

std::optional<size_t> Autoplayer::ChoosePurchase(const std::vector<PurchaseLine>& lines, double coins)
{
    std::optional<size_t> cheapest;
    for (size_t i = 0; i < lines.size(); ++i) {
        const PurchaseLine& line = lines[i];
        if (line.locked || !line.price || *line.price > coins) {
            continue;
        }
        // The first affordable floor in list order wins at once, even over a cheaper line: with
        // 100 coins, an upgrade at 20 followed by a floor at 80 gives index 1.
        if (line.build) {
            return i;
        }
        if (!cheapest || *line.price < *lines[*cheapest].price) {
            cheapest = i;
        }
    }
    return cheapest;
}

// Unlike ChoosePurchase() this ignores the coins, so TryOpenUpgrade() learns which sum to wait
// for.
std::optional<double> Autoplayer::CheapestPrice(const std::vector<PurchaseLine>& lines)
{
    std::optional<double> cheapest;
    for (const PurchaseLine& line : lines) {
        if (!line.locked && line.price && (!cheapest || *line.price < *cheapest)) {
            cheapest = line.price;
        }
    }
    return cheapest;
}

std::optional<size_t> Autoplayer::ChooseCard(const std::vector<OrderCard>& cards, const std::set<std::string>& built)
{
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].acceptable && built.contains(cards[i].type)) {
            return i;
        }
    }
    return std::nullopt;
}

// Example: a tray of Sword 0, Axe 1, Sword 0, Axe 1 gives the pairs Sword 0 -> (2, 0) and Axe 1 ->
// (3, 1). An open order for an Axe of level 2 picks (3, 1); without orders the lowest level wins,
// which is (2, 0).
std::optional<std::pair<size_t, size_t>> Autoplayer::ChooseMerge(const std::vector<TrayWeapon>& tray,
                                                                 const std::vector<OpenOrder>& orders)
{
    // The first pair of each (type, level) in tray order.
    std::map<std::pair<std::string, int>, std::pair<size_t, size_t>> pairs;
    std::map<std::pair<std::string, int>, size_t> single;
    for (size_t i = 0; i < tray.size(); ++i) {
        const auto key = std::make_pair(tray[i].type, tray[i].level);
        // Once a key has its pair, a third equal weapon is passed over.
        if (tray[i].level >= MAX_TRAY_LEVEL || pairs.contains(key)) {
            continue;
        }
        if (auto found = single.find(key); found != single.end()) {
            // The later weapon comes first in the pair, so it is the one dragged onto the earlier
            // one.
            pairs.emplace(key, std::make_pair(i, found->second));
        } else {
            single.emplace(key, i);
        }
    }
    for (const OpenOrder& order : orders) {
        // Counting down from just below the order's level finds the highest pair first. An order
        // of level 0 has nothing below it, so the loop body does not run.
        for (int level = order.level - 1; level >= 0; --level) {
            if (auto found = pairs.find({order.type, level}); found != pairs.end()) {
                return found->second;
            }
        }
    }
    std::optional<std::pair<size_t, size_t>> lowest;
    // Every pair has a level below this start value, so the first one passes the first test below
    // and sets `lowest` before the tie test can dereference it.
    int lowestLevel = MAX_TRAY_LEVEL;
    for (const auto& [key, pair] : pairs) {
        // On equal levels the pair whose earlier weapon stands first in the tray wins.
        if (key.second < lowestLevel || (key.second == lowestLevel && pair.second < lowest->second)) {
            lowest = pair;
            lowestLevel = key.second;
        }
    }
    return lowest;
}

std::optional<double> Autoplayer::ReadNumber(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // std::from_chars also accepts "inf" and "nan", which must not pass as prices. Text such as
    // "Max" fails to parse and gives nothing.
    if (error != std::errc() || rest == text.data() || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (rest == end) {
        return value;
    }
    // Exactly one character may follow the digits: "1.5M" finds M at index 1 and gives 1.5 *
    // 1000^2 = 1,500,000, while "3KB" is refused.
    const size_t unit = rest + 1 == end ? UNITS.find(*rest) : std::string_view::npos;
    if (unit == std::string_view::npos) {
        return std::nullopt;
    }
    return value * std::pow(1000.0, static_cast<double>(unit + 1));
}

// Sends at most one pointer step per call, so the press and the release of a tap fall on different
// game steps.
void Autoplayer::BeforeStep()
{
    if (m_steps.empty()) {
        if (m_lookLeft > 0.0) {
            return;
        }
        Decide();
        // Nothing to tap was found; the screen is read again only after another look time, and no
        // action is counted.
        if (m_steps.empty()) {
            m_lookLeft = LOOK_TIME;
            return;
        }
        ++m_actions;
    }
    engine::Input& input = engine::Engine::Instance().GetInput();
    // Must be a copy, because pop_front() destroys the element.
    const PointerStep step = m_steps.front();
    m_steps.pop_front();
    switch (step.kind) {
    case PointerStep::Kind::Down: input.PointerDownAt(step.point); break;
    case PointerStep::Kind::Move: input.PointerMoveTo(step.point); break;
    case PointerStep::Kind::Up: input.PointerUpAt(step.point); break;
    }
    // The action's last step has been sent. The wait starts here, and the AfterStep() of this same
    // step already takes its time off it.
    if (m_steps.empty()) {
        m_lookLeft = LOOK_TIME;
    }
}

void Autoplayer::AfterStep(float gameDelta)
{
    m_clock += gameDelta;
    if (m_steps.empty()) {
        m_lookLeft -= gameDelta;
    }
    engine::GameObject* tray = Child(Window("NormalCanvas/Win_BattleWindow"), "Root/OrderBG/Weapon");
    // Built afresh from the tray's present children, so a weapon that left the tray drops out, and
    // a hidden battle window clears all the counts.
    std::map<engine::GameObject*, Seen> seen;
    if (tray != nullptr) {
        for (engine::Transform* child : tray->GetTransform().Children()) {
            std::optional<engine::Vec2> centre = CentreOf(&child->gameObject());
            if (!Shown(&child->gameObject()) || !centre) {
                continue;
            }
            // A weapon seen for the first time starts at 0 and so needs four further still steps,
            // five sightings in all, before it counts as resting.
            Seen now{*centre, 0};
            if (auto before = m_seen.find(&child->gameObject()); before != m_seen.end()) {
                // Compared with the previous step rather than with a fixed starting place, so one
                // larger move sets the count back to 0.
                const bool still = glm::distance(before->second.centre, *centre) < REST_PIXELS;
                now.stillSteps = still ? before->second.stillSteps + 1 : 0;
            }
            seen.emplace(&child->gameObject(), now);
        }
    }
    m_seen = std::move(seen);
}

void Autoplayer::Decide()
{
    if (engine::GameObject* reward = Window("ModalCanvas/Win_GetWindow")) {
        // If the button cannot be tapped, nothing is queued, and the return still keeps the lower
        // priorities from acting while this window is shown.
        Click(Child(reward, "Root/btnClose"));
        return;
    }
    if (engine::GameObject* away = Window("ModalCanvas/Win_AwayWindow")) {
        Click(Child(away, "Root/btnCollect"));
        return;
    }
    if (OnOrderBoard()) {
        return;
    }
    const bool upgradeOpen = InUpgradeWindow();
    // The lines read on the two tabs hold for one visit only. Dropping them here makes the next
    // visit read both tabs again.
    if (!upgradeOpen) {
        m_buildingLines.reset();
        m_efficiencyLines.reset();
    }
    if (!upgradeOpen && Window("ModalCanvas/Win_OrderWindow") == nullptr) {
        if (!FollowFinger()) {
            OnMainScreen();
        }
    }
}

// Returns true once a finger's target has been handled, which keeps OnMainScreen() from choosing
// something else in the same decision.
bool Autoplayer::FollowFinger()
{
    engine::GameObject* battle = Window("NormalCanvas/Win_BattleWindow");
    if (battle == nullptr) {
        return false;
    }
    if (Shown(Child(battle, "Root/btnUpgrade/UpgradeFinger"))) {
        Click(Child(battle, "Root/btnUpgrade"));
        return true;
    }
    if (Shown(Child(battle, "Root/OrderBG/imgUpFinger"))) {
        Click(Child(battle, "Root/OrderBG/btnUP"));
        return true;
    }
    // A slot's finger points at its add button (it is moved under the slot row to be drawn
    // over the neighbouring slots).
    engine::GameObject* row = Child(battle, "Root/OrderBG/imgOrderBG");
    engine::GameObject* finger = Child(row, "Finger");
    if (!Shown(finger) || row == nullptr) {
        return false;
    }
    std::optional<engine::Vec2> tip = CentreOf(finger);
    engine::GameObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (engine::Transform* slot : row->GetTransform().Children()) {
        engine::GameObject* add = Child(&slot->gameObject(), "btnAdd");
        std::optional<engine::Vec2> centre = CentreOf(add);
        // Takes the shown add button whose centre is closest to the finger's. Both centres are
        // tested before they are dereferenced, so a finger without a rect matches no slot.
        if (Shown(add) && centre && tip && (nearest == nullptr || glm::distance(*centre, *tip) < nearestDistance)) {
            nearest = add;
            nearestDistance = glm::distance(*centre, *tip);
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    Click(nearest);
    return true;
}

bool Autoplayer::OnOrderBoard()
{
    engine::GameObject* board = Window("ModalCanvas/Win_OrderWindow");
    if (board == nullptr) {
        return false;
    }
    std::vector<OrderCard> cards;
    std::vector<engine::GameObject*> accepts;
    if (engine::GameObject* order = Child(board, "Root/background/Order")) {
        for (engine::Transform* card : order->GetTransform().Children()) {
            const std::string title = TextOf(Child(&card->gameObject(), "txtTitle"));
            engine::GameObject* accept = Child(&card->gameObject(), "btnAccept");
            // A title "Purchase:Sword" yields the type "Sword", which ChooseCard() looks up among
            // the line names in m_built.
            const bool shown = Shown(&card->gameObject()) && Shown(accept) && title.starts_with(CARD_TITLE);
            // Cards that cannot be taken still get an entry, so an index into `cards` fits
            // `accepts` too.
            cards.push_back({shown ? title.substr(CARD_TITLE.size()) : std::string(), shown});
            accepts.push_back(accept);
        }
    }
    std::optional<size_t> card = ChooseCard(cards, m_built);
    Click(card ? accepts[*card] : Child(board, "Root/background/btnClose"));
    return true;
}

// Appends one button, possibly null, for each line returned, so both lists share their indices.
// InUpgradeWindow() depends on this when it taps its choice.
std::vector<Autoplayer::PurchaseLine> Autoplayer::ReadLines(engine::GameObject* content,
                                                           std::vector<engine::GameObject*>& buttons)
{
    std::vector<PurchaseLine> lines;
    if (content == nullptr) {
        return lines;
    }
    for (engine::Transform* item : content->GetTransform().Children()) {
        engine::GameObject* line = &item->gameObject();
        engine::GameObject* build = Child(line, "btnBuild");
        engine::GameObject* upgrade = Child(line, "btnUpgrade");
        engine::GameObject* button = Shown(build) ? build : upgrade;
        PurchaseLine read{line->Name(), Shown(build), Shown(Child(line, "imgLock")),
                          ReadNumber(TextOf(Child(button, "txtCoin")))};
        // Without a price the line is skipped by both ChoosePurchase() and CheapestPrice().
        if (!Shown(button)) {
            read.price.reset();
        }
        // A shown upgrade button beside an "imgNextWeapon" child marks the line as a built floor.
        // Names are only ever added to m_built, so they outlast the visit.
        if (Shown(upgrade) && Child(line, "imgNextWeapon") != nullptr) {
            m_built.insert(line->Name());
        }
        lines.push_back(read);
        buttons.push_back(button);
    }
    return lines;
}

// Works over several decisions: the first reads the shown tab and taps the other, the next reads
// that one, and only with both lists known is a purchase chosen. Each later decision reads the
// shown tab anew, so prices follow a purchase, while the other tab keeps its last reading.
bool Autoplayer::InUpgradeWindow()
{
    engine::GameObject* window = Window("ModalCanvas/Win_UpgradeWindow");
    if (window == nullptr) {
        return false;
    }
    engine::GameObject* background = Child(window, "Root/background");
    engine::GameObject* buildingView = Child(background, "BuildScroll View");
    engine::GameObject* efficiencyView = Child(background, "EffScroll View");
    const bool onBuilding = Shown(buildingView);
    engine::GameObject* view = onBuilding ? buildingView : efficiencyView;
    engine::GameObject* viewport = Child(view, onBuilding ? "imgBuilding" : "imgEfficiency");
    std::vector<engine::GameObject*> buttons;
    std::vector<PurchaseLine> shown = ReadLines(Child(viewport, "Content"), buttons);
    (onBuilding ? m_buildingLines : m_efficiencyLines) = shown;
    std::optional<std::vector<PurchaseLine>>& other = onBuilding ? m_efficiencyLines : m_buildingLines;
    engine::GameObject* otherTab = Child(background, onBuilding ? "btnEfficiency" : "btnBuilding");
    if (!other) {
        Click(otherTab);
        return true;
    }
    // Building lines come first whichever tab is shown; the index arithmetic below depends on this
    // order.
    std::vector<PurchaseLine> all = *m_buildingLines;
    all.insert(all.end(), m_efficiencyLines->begin(), m_efficiencyLines->end());
    // Stored before the choice, so the price is known on the main screen even when nothing can be
    // bought now.
    m_cheapest = CheapestPrice(all);
    m_visited = true;
    std::optional<size_t> choice = ChoosePurchase(all, Coins());
    if (!choice) {
        Click(Child(background, "btnClose"));
        return true;
    }
    // Maps the joint index back to the shown tab. With 3 building and 2 efficiency lines, choice 4
    // on the efficiency tab has firstShown 3 and so uses buttons[1]; on the building tab it lies
    // outside 0 to 2, and the other tab is tapped first.
    const size_t firstShown = onBuilding ? 0 : m_buildingLines->size();
    if (*choice < firstShown || *choice >= firstShown + shown.size()) {
        Click(otherTab);
        return true;
    }
    BuyOrScroll(viewport, buttons[*choice - firstShown]);
    return true;
}

bool Autoplayer::BuyOrScroll(engine::GameObject* viewport, engine::GameObject* button)
{
    const engine::UIRect* rect = viewport != nullptr ? viewport->GetComponent<engine::UIRect>() : nullptr;
    std::optional<engine::Vec2> target = CentreOf(button);
    if (rect == nullptr || !target) {
        return false;
    }
    // Only the button's centre has to lie inside the viewport, since that is the point Click()
    // taps.
    if (rect->ContainsScreenPoint(*target)) {
        Click(button);
        return true;
    }
    const engine::Vec2 centre = rect->ScreenCenter();
    const float reach = SCROLL_SHARE * static_cast<float>(engine::Engine::Instance().GetScreen().Height());
    // The drag runs from the viewport's centre in the direction from the button to that centre.
    // With a height of 1920 the reach is 480, so a centre at y 1000 and a button at 1700 give
    // -700, cut to -480. Later decisions repeat the drag until the button's centre is inside.
    const float shift = std::clamp(centre.y - target->y, -reach, reach);
    Drag(centre, centre + engine::Vec2(0.0f, shift));
    return true;
}

bool Autoplayer::OnMainScreen()
{
    // The first visit fills m_built and m_cheapest, on which the choices below depend, so it comes
    // before merging and filling slots.
    if (!m_visited) {
        return TryOpenUpgrade();
    }
    return TryMerge() || TryFillSlot() || TryOpenUpgrade();
}

bool Autoplayer::TryMerge()
{
    engine::GameObject* battle = Window("NormalCanvas/Win_BattleWindow");
    engine::GameObject* tray = Child(battle, "Root/OrderBG/Weapon");
    if (tray == nullptr) {
        return false;
    }
    // Has to run before the loop, which leaves out the weapons it marks as refused.
    NoteRefusedMerge();
    // These three lists grow together, so the indices ChooseMerge() returns fit all of them.
    std::vector<TrayWeapon> resting;
    std::vector<engine::Vec2> places;
    std::vector<engine::GameObject*> objects;
    for (engine::Transform* child : tray->GetTransform().Children()) {
        auto seen = m_seen.find(&child->gameObject());
        std::optional<int> level = WeaponLevel(child->gameObject());
        if (seen == m_seen.end() || seen->second.stillSteps < REST_STEPS || !level ||
            m_refused.contains(&child->gameObject())) {
            continue;
        }
        resting.push_back({WeaponType(child->gameObject().Name()), *level});
        places.push_back(seen->second.centre);
        objects.push_back(&child->gameObject());
    }
    std::vector<OpenOrder> orders;
    if (engine::GameObject* row = Child(battle, "Root/OrderBG/imgOrderBG")) {
        for (engine::Transform* slot : row->GetTransform().Children()) {
            engine::GameObject* picture = Child(&slot->gameObject(), "imgOrder");
            if (std::optional<OpenOrder> order = Shown(picture) ? PictureOrder(picture) : std::nullopt) {
                orders.push_back(*order);
            }
        }
    }
    std::optional<std::pair<size_t, size_t>> pair = ChooseMerge(resting, orders);
    if (!pair) {
        return false;
    }
    const engine::Vec2 from = places[pair->first];
    const engine::Vec2 to = places[pair->second];
    if (!OnScreen(from) || !OnScreen(to)) {
        // The tray is below the screen's edge while the order panel is lowered.
        Click(Child(battle, "Root/OrderBG/btnUP"));
        return true;
    }
    Drag(from, to);
    // Remembered so that the next TryMerge() can judge from the weapons' rest whether the drag
    // took effect.
    m_merging = std::make_pair(objects[pair->first], objects[pair->second]);
    return true;
}

void Autoplayer::NoteRefusedMerge()
{
    auto resting = [this](engine::GameObject* object) {
        auto seen = m_seen.find(object);
        return seen != m_seen.end() && seen->second.stillSteps >= REST_STEPS;
    };
    // The pointers serve only as lookup keys here and are not dereferenced, so a weapon that has
    // since left the tray is simply not found and counts as not resting.
    if (m_merging && resting(m_merging->first) && resting(m_merging->second)) {
        m_refused[m_merging->first] = m_clock + REFUSAL_TIME;
        m_refused[m_merging->second] = m_clock + REFUSAL_TIME;
    }
    // Cleared whatever the outcome, so each drag is judged once.
    m_merging.reset();
    std::erase_if(m_refused, [this, &resting](const auto& refused) {
        return !resting(refused.first) || refused.second <= m_clock;
    });
}

bool Autoplayer::TryFillSlot()
{
    // With no built floor known, ChooseCard() could accept nothing and the board would only be
    // closed again.
    if (m_built.empty()) {
        return false;
    }
    engine::GameObject* row = Child(Window("NormalCanvas/Win_BattleWindow"), "Root/OrderBG/imgOrderBG");
    if (row == nullptr) {
        return false;
    }
    for (engine::Transform* slot : row->GetTransform().Children()) {
        engine::GameObject* add = Child(&slot->gameObject(), "btnAdd");
        std::optional<engine::Vec2> centre = CentreOf(add);
        if (Shown(add) && centre && OnScreen(*centre)) {
            Click(add);
            return true;
        }
    }
    return false;
}

bool Autoplayer::TryOpenUpgrade()
{
    // A visit that found no price on an unlocked line leaves m_cheapest empty, and the window is
    // then not opened again from here.
    if (m_visited && (!m_cheapest || Coins() < *m_cheapest)) {
        return false;
    }
    Click(Child(Window("NormalCanvas/Win_BattleWindow"), "Root/btnUpgrade"));
    // The queue is empty whenever Decide() runs, so steps in it now mean that the tap was really
    // queued.
    return !m_steps.empty();
}

// Queues nothing for a target that is null, hidden or without a rect; BeforeStep() then waits and
// decides again.
void Autoplayer::Click(engine::GameObject* target)
{
    std::optional<engine::Vec2> centre = Shown(target) ? CentreOf(target) : std::nullopt;
    if (!centre) {
        return;
    }
    m_steps.push_back({PointerStep::Kind::Down, *centre});
    m_steps.push_back({PointerStep::Kind::Up, *centre});
}

void Autoplayer::Drag(const engine::Vec2& from, const engine::Vec2& to)
{
    m_steps.push_back({PointerStep::Kind::Down, from});
    // Moves at 25, 50, 75 and 100 percent of the way, so the pointer is already at the target
    // before the release. A drag takes six game steps in all.
    for (int i = 1; i <= DRAG_MOVES; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(DRAG_MOVES);
        m_steps.push_back({PointerStep::Kind::Move, from + (to - from) * t});
    }
    m_steps.push_back({PointerStep::Kind::Up, to});
}

double Autoplayer::Coins() const { return CurrencyMgr::Instance().Coin(); }
