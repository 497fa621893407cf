/*
 * Checks a running game about once a game second against a set of rules and sums up the result in
 * one line. AfterFrame decides when to look, calls the Look function for a Sample and passes it to
 * Check, which runs the tray, coin, store, sales and count checks. They report through Breached,
 * which counts the looks in which a rule was broken and keeps and logs its first breach.
 * LookAtGame builds the Look for the real game, while the checks themselves read only the Sample.
 * Game time must not run backwards, since the next look, the sales clock and the stranded weapons
 * are all measured by it.
 */
#include "app/SoakChecker.h"

#include "app/SimulationTimeline.h"
#include "core/InstantiateMgr.h"
#include "core/NumberText.h"
#include "core/ObjectPool.h"
#include "core/SaveKeys.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RoutineRunner.h"
#include "engine/Scene.h"
#include "engine/TweenRunner.h"
#include "factory/CurrencyMgr.h"
#include "model/Tray.h"
#include "model/WeaponShape.h"
#include "scene/FactoryViewMgr.h"
#include "ui/BattleWindow.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr double SECONDS_TOLERANCE = 1e-6;
/// The looks come once a game second, at the first frame past it: a time between two looks
/// is a whole number of seconds give or take a frame, so limits are compared with half a
/// second to spare and a look exactly at a limit never decides.
constexpr double LOOK_JITTER = 0.5;
constexpr double HOUR = 3600.0;
// RuleName indexes this table by the value of the Rule, so the names must stand in the order of
// the enum.
constexpr std::array<const char*, SoakChecker::RULE_COUNT> RULE_NAMES = {
    "tray grid", "coins", "stored kinds", "sales", "routines", "tweens", "scene objects", "idle pooled objects"};

/// "H:MM:SS (S s)" of a game time.
std::string GameTimeText(double gameTime)
{
    // The tolerance keeps a time just under a whole second from showing the second before. 3725.9
    // is cut to 3725 and shown as 1:02:05.
    const long long whole = static_cast<long long>(gameTime + SECONDS_TOLERANCE);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    std::ostringstream text;
    text << clock << " (" << gameTime << " s)";
    return text.str();
}

std::string WeaponText(const WeaponInfo& weapon)
{
    return "the " + ToString(weapon.floorType) + " of level " + std::to_string(weapon.level);
}

/// How many cells the weapon covers and whether they are its footprint, as one block.
struct Cover {
    int cells = 0;
    bool block = false;
};

Cover CoverOf(const TrayGrid& grid, const WeaponInfo& weapon)
{
    Cover cover;
    for (int column = 0; column < TrayGrid::COLUMN_COUNT; ++column) {
        for (int row = 0; row < TrayGrid::ROW_COUNT; ++row) {
            // Counts over the whole grid, so stray cells far from the block are found too.
            cover.cells += grid.At(column, row) == weapon.id ? 1 : 0;
        }
    }
    const WeaponShape& shape = WeaponShape::Of(weapon.floorType);
    const std::optional<TrayGrid::Place> place = grid.PlaceOf(weapon.id);
    // An id with no place or a wrong cell count cannot be a full block; the count is still
    // returned for the message.
    if (!place || cover.cells != shape.columns * shape.rows) {
        return cover;
    }
    // With the count already right, it is enough that each cell of the rectangle at `place` holds
    // the id: a 2 x 3 weapon with six cells, one of them outside its rectangle, fails here.
    cover.block = true;
    for (int column = place->column; column < place->column + shape.columns; ++column) {
        for (int row = place->row; row < place->row + shape.rows; ++row) {
            cover.block = cover.block && grid.At(column, row) == weapon.id;
        }
    }
    return cover;
}

/// The weapon on its way out of the tray with that id, or its id when it is not there.
std::string StrandedText(const SoakChecker::Sample& sample, int id)
{
    // `leaving` may be null in a sample; then the bare id is all that can be told.
    if (sample.leaving != nullptr) {
        for (const WeaponInfo& weapon : *sample.leaving) {
            if (weapon.id == id) {
                return WeaponText(weapon);
            }
        }
    }
    return "weapon " + std::to_string(id);
}

} // namespace

SoakChecker::SoakChecker(Counts limits, Look look) : m_limits(limits), m_look(std::move(look)) {}

SoakChecker::Look SoakChecker::LookAtGame(const SimulationTimeline& timeline)
{
    // The timeline is captured by reference, so it must outlive the returned function. The sample
    // points into live game objects and is meant for use at once, before the next frame changes
    // them.
    return [&timeline] {
        engine::Engine& engine = engine::Engine::Instance();
        Sample sample;
        sample.coins = CurrencyMgr::Instance().Coin();
        const std::vector<std::string>& open = WindowMgr::Instance().OpenList();
        // The tray is sampled only while this window is open. Otherwise grid and weapons stay
        // null, which CheckTray takes as nothing to check.
        if (std::find(open.begin(), open.end(), BattleWindow::TYPE_NAME) != open.end()) {
            const Tray& tray = Tray::Instance();
            sample.grid = &tray.Grid();
            sample.weapons = &tray.Weapons();
            sample.leaving = &tray.Leaving();
            // Without an instance `objectOf` stays empty, and the check for shared objects is left
            // out.
            if (const BattleWindow* main = BattleWindow::Instance()) {
                sample.objectOf = [main](int id) -> const void* { return main->TrayView().Object(id); };
            }
        }
        sample.store = &engine.Preferences();
        sample.floorBuilt = FactoryViewMgr::Instance().GetGetCurrentFloorCount() > 0;
        sample.soldOrDelivered = timeline.WeaponsSold() + timeline.WeaponsDelivered();
        sample.counts = {.routines = engine.Routines().Count(),
                         .tweens = engine.Tweens().Count(),
                         .sceneObjects = engine.GetScene().ObjectCount(),
                         .idlePooled = InstantiateMgr::Instance().IdleTotal() + ObjectPool::Instance().IdleTotal()};
        return sample;
    };
}

void SoakChecker::AfterFrame(double gameTime)
{
    // One look at most per frame, however many seconds the frame covered.
    if (gameTime >= static_cast<double>(m_nextSecond) - SECONDS_TOLERANCE) {
        Check(m_look(), gameTime);
        // Counts on from the present time, not from the last look: after a look at 15.7 the next
        // is due at 16, and seconds jumped over are not made up.
        m_nextSecond = static_cast<long long>(std::floor(gameTime + SECONDS_TOLERANCE)) + 1;
    }
    // Hours, unlike looks, are each marked even if one frame crosses several.
    while (gameTime >= m_nextHour * HOUR - SECONDS_TOLERANCE) {
        const MemoryMark mark{m_nextHour++, ResidentKilobytes()};
        m_memory.push_back(mark);
        engine::Log::Info("Soak: game hour " + std::to_string(mark.hour) + ", resident memory " +
                          (mark.kilobytes ? std::to_string(*mark.kilobytes) + " kB" : std::string("unknown")));
    }
}

void SoakChecker::Check(const Sample& sample, double gameTime)
{
    ++m_checks;
    // Cleared for each look, because Breached uses it to count a rule once per look.
    m_brokenThisLook.fill(false);
    CheckTray(sample, gameTime);
    CheckCoins(sample, gameTime);
    CheckStore(sample, gameTime);
    CheckSales(sample, gameTime);
    CheckCounts(sample.counts, gameTime);
}

void SoakChecker::CheckTray(const Sample& sample, double gameTime)
{
    if (sample.grid == nullptr || sample.weapons == nullptr) {
        // Forgets the stranded weapons, so time during which the tray could not be seen does not
        // count against them.
        m_offList.clear();
        return;
    }
    std::set<const void*> objects;
    std::set<int> listed;
    for (const WeaponInfo& weapon : *sample.weapons) {
        if (weapon.id == TrayGrid::NO_WEAPON) {
            Breached(Rule::TrayGrid, gameTime, "the weapon list holds an empty entry");
            continue;
        }
        const void* object = sample.objectOf ? sample.objectOf(weapon.id) : nullptr;
        // insert().second is false for a value already in the set, which finds both a repeated id
        // and two weapons with one object. A weapon with a null object is checked by id only.
        if (!listed.insert(weapon.id).second || (object != nullptr && !objects.insert(object).second)) {
            Breached(Rule::TrayGrid, gameTime, WeaponText(weapon) + " is listed twice or shares its object");
            continue;
        }
        const Cover cover = CoverOf(*sample.grid, weapon);
        const WeaponShape& shape = WeaponShape::Of(weapon.floorType);
        if (!cover.block) {
            Breached(Rule::TrayGrid, gameTime,
                     WeaponText(weapon) + " in the weapon list covers " + std::to_string(cover.cells) +
                         " cells of the grid, not its " + std::to_string(shape.columns) + " x " +
                         std::to_string(shape.rows) + " block");
        }
    }
    // Needs the grid and the weapon list, both known to be non-null at this point.
    CheckStranded(sample, gameTime);
}

void SoakChecker::CheckStranded(const Sample& sample, double gameTime)
{
    const auto listed = [&sample](int id) {
        return std::any_of(sample.weapons->begin(), sample.weapons->end(),
                           [id](const WeaponInfo& weapon) { return weapon.id == id; });
    };
    // Rebuilt at each look: an id still off the list keeps the time it was first seen so, and one
    // that returned to the list or left the grid drops out, so its clock starts afresh next time.
    std::map<int, double> offList;
    for (int id : sample.grid->WeaponIDs()) {
        if (!listed(id)) {
            auto seen = m_offList.find(id);
            offList.emplace(id, seen != m_offList.end() ? seen->second : gameTime);
        }
    }
    m_offList = std::move(offList);
    for (const auto& [id, since] : m_offList) {
        // A weapon may cover cells for a while after it leaves the list, so only a stay beyond
        // STRANDED_SECONDS, plus the jitter, is a breach.
        if (gameTime - since > STRANDED_SECONDS + LOOK_JITTER) {
            std::ostringstream seconds;
            seconds << gameTime - since;
            Breached(Rule::TrayGrid, gameTime,
                     StrandedText(sample, id) + " has covered cells of the grid for " + seconds.str() +
                         " s while not in the weapon list");
        }
    }
}

void SoakChecker::CheckCoins(const Sample& sample, double gameTime)
{
    // NaN needs the isfinite test, since it would pass `< 0.0` as false.
    if (!std::isfinite(sample.coins) || sample.coins < 0.0) {
        std::ostringstream text;
        text << "the coins are " << sample.coins;
        Breached(Rule::Coins, gameTime, text.str());
    }
}

void SoakChecker::CheckStore(const Sample& sample, double gameTime)
{
    if (sample.store == nullptr) {
        return;
    }
    for (const engine::PreferenceEntry& entry : sample.store->List()) {
        // Handled first, with `continue`, because the value of a bad row must not be judged by the
        // checks below.
        if (entry.Bad()) {
            Breached(Rule::StoredKinds, gameTime, "\"" + entry.key + "\" holds a bad row of kind " + *entry.badKind);
            continue;
        }
        const engine::PreferenceKind stored = engine::KindOf(entry.value);
        const std::optional<engine::PreferenceKind> wanted = SaveKeys::KindOf(entry.key);
        // A key that SaveKeys does not know has no wanted kind, so its kind is not judged.
        if (wanted && stored != *wanted) {
            Breached(Rule::StoredKinds, gameTime,
                   "\"" + entry.key + "\" is stored as " + std::string(engine::KindName(stored)) + ", read as " +
                       std::string(engine::KindName(*wanted)));
        } else if (SaveKeys::HoldsNumberText(entry.key)) {
            // std::get throws if the value is not a string. This relies on KindOf naming the
            // string kind for these keys, so that any other kind has already taken the branch
            // above.
            const std::string& text = std::get<std::string>(entry.value);
            const std::optional<double> number = NumberText::ParseDouble(text);
            if (!number || !std::isfinite(*number)) {
                Breached(Rule::StoredKinds, gameTime, "\"" + entry.key + "\" holds \"" + text + "\", not a number");
            }
        }
    }
}

void SoakChecker::CheckSales(const Sample& sample, double gameTime)
{
    // Nothing can be expected to sell before a floor stands, so the quiet time does not run yet.
    if (!sample.floorBuilt) {
        return;
    }
    // The first look with a floor starts the clock, even if nothing has been sold. After that only
    // a count above the highest one so far restarts it.
    if (!m_lastSale || sample.soldOrDelivered > m_mostSoldOrDelivered) {
        m_lastSale = gameTime;
        m_mostSoldOrDelivered = std::max(m_mostSoldOrDelivered, sample.soldOrDelivered);
        return;
    }
    if (gameTime - *m_lastSale > QUIET_SECONDS + LOOK_JITTER) {
        Breached(Rule::Sales, gameTime,
               "no weapon sold or delivered since " + GameTimeText(*m_lastSale) + ", though a floor stands");
        // Each further quiet minute counts once more.
        m_lastSale = gameTime;
    }
}

void SoakChecker::CheckCounts(const Counts& counts, double gameTime)
{
    // Each call pairs a count with its own limit and its own highest mark; the mark is passed by
    // reference and updated.
    CheckCount(Rule::Routines, counts.routines, m_limits.routines, m_highest.routines, gameTime);
    CheckCount(Rule::Tweens, counts.tweens, m_limits.tweens, m_highest.tweens, gameTime);
    CheckCount(Rule::SceneObjects, counts.sceneObjects, m_limits.sceneObjects, m_highest.sceneObjects, gameTime);
    CheckCount(Rule::IdlePooled, counts.idlePooled, m_limits.idlePooled, m_highest.idlePooled, gameTime);
}

void SoakChecker::CheckCount(Rule rule, size_t count, size_t limit, size_t& highest, double gameTime)
{
    // Kept for counts within the limit too, as Report prints the highest ones of the whole run. A
    // count equal to the limit is allowed.
    highest = std::max(highest, count);
    if (count > limit) {
        Breached(rule, gameTime, std::to_string(count) + " live, above the limit of " + std::to_string(limit));
    }
}

void SoakChecker::Breached(Rule rule, double gameTime, const std::string& text)
{
    const size_t index = static_cast<size_t>(rule);
    // Several faults of one rule in the same look count once, so the totals are numbers of looks:
    // three bad rows in one look add 1.
    if (m_brokenThisLook[index]) {
        return;
    }
    m_brokenThisLook[index] = true;
    // The count goes up each time, but only the first breach of a rule is stored and logged, so a
    // lasting fault does not flood the log.
    if (m_breachCounts[index]++ > 0) {
        return;
    }
    m_firstBreaches.push_back({rule, gameTime, text});
    engine::Log::Error("Soak fault at game time " + GameTimeText(gameTime) + ", " + RuleName(rule) + ": " + text);
}

std::string SoakChecker::Report() const
{
    std::ostringstream text;
    text << "Soak: " << m_checks << " checks, ";
    if (Clean()) {
        text << "no fault found";
    } else {
        text << "rules broken: ";
        // Rules appear in the order in which they were first broken, each with its number of looks
        // and the time of its first breach.
        for (size_t k = 0; k < m_firstBreaches.size(); ++k) {
            const Rule rule = m_firstBreaches[k].rule;
            text << (k > 0 ? ", " : "") << RuleName(rule) << " in " << BreachCount(rule)
                 << (BreachCount(rule) == 1 ? " look" : " looks") << " from "
                 << GameTimeText(m_firstBreaches[k].gameTime);
        }
    }
    text << "; highest counts: " << m_highest.routines << " routines, " << m_highest.tweens << " tweens, "
         << m_highest.sceneObjects << " scene objects, " << m_highest.idlePooled << " idle pooled objects";
    text << "; resident memory:";
    for (const MemoryMark& mark : m_memory) {
        text << " hour " << mark.hour << " "
             << (mark.kilobytes ? std::to_string(*mark.kilobytes) + " kB" : std::string("unknown")) << ",";
    }
    std::string line = text.str();
    // Each memory mark ends in a comma, so a comma at the end means that at least one was written
    // and the last must go. Without marks the text ends in "resident memory:" and gets the note
    // instead.
    if (line.back() == ',') {
        line.pop_back();
    } else {
        line += " not marked (under an hour)";
    }
    return line;
}

const char* SoakChecker::RuleName(Rule rule) { return RULE_NAMES[static_cast<size_t>(rule)]; }

std::optional<long long> SoakChecker::ResidentKilobytes()
{
    // This file exists on Linux. Where it cannot be opened, the loop does not run and the result
    // is empty, shown as "unknown".
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            long long kilobytes = 0;
            // The six characters of "VmRSS:" are cut off and >> skips the blanks, so "VmRSS:
            // 20480 kB" gives 20480.
            std::istringstream fields(line.substr(6));
            if (fields >> kilobytes) {
                return kilobytes;
            }
        }
    }
    return std::nullopt;
}
