/*
 * Plays the commands of a script by turning them into engine input, log lines and printed reports.
 * BeforeFrame runs commands through RunStep until one leaves a debt of frames or seconds; the
 * caller then ticks the engine and AfterFrame pays the debt down. m_index is the current command
 * and m_step its progress, which lets a click or drag stretch over several frames. Click and drag
 * find their objects with FindByPath, through CentreOf, and a path that finds none sets m_failed,
 * which ends the run. BeforeFrame and AfterFrame must be called in turn, once for each frame.
 */
#include "app/ScriptRunner.h"

#include "app/FrontEnd.h"
#include "app/PreferenceText.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "engine/UIRect.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// Game seconds below which a wait counts as over (float frame times do not sum exactly).
constexpr double WAIT_TOLERANCE = 1e-5;

/// A path part "name" or "name[N]": the N-th (from 0) of the siblings with that name.
struct PathPart {
    std::string_view name;
    size_t index = 0;
    bool indexed = false;
};

std::optional<PathPart> ParsePart(std::string_view part)
{
    // Without a closing bracket the whole part is a plain name, brackets and all.
    if (part.empty() || part.back() != ']') {
        return PathPart{part, 0};
    }
    const size_t open = part.rfind('[');
    if (open == std::string_view::npos) {
        return PathPart{part, 0};
    }
    const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
    size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The digits must fill the brackets completely: "Slot[2]" gives Slot and 2, while "Slot[]" and
    // "Slot[2x]" give nothing and so match no object.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return PathPart{part.substr(0, open), index, true};
}

/// The object at `path` below `node` (each part the first match, or the indexed one), or null.
engine::GameObject* Descend(engine::GameObject* node, std::string_view path)
{
    while (node != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        std::optional<PathPart> part = ParsePart(path.substr(0, slash));
        // Without a slash this was the last part; the emptied path ends the loop after this step.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        engine::GameObject* next = nullptr;
        size_t seen = 0;
        for (engine::Transform* child : node->GetTransform().Children()) {
            // The order of the tests matters: `seen` grows only for siblings with the right name,
            // so "Slot[1]" picks the second Slot whatever stands between them. A malformed part
            // matches no child, and `node` becomes null.
            if (part && child->gameObject().Name() == part->name && seen++ == part->index) {
                next = &child->gameObject();
                break;
            }
        }
        node = next;
    }
    return node;
}

/// The first root of that name under which the rest of the path resolves (or the indexed
/// root of that name), then down the path.
engine::GameObject* FindByPath(std::string_view path)
{
    const size_t slash = path.find('/');
    std::optional<PathPart> rootPart = ParsePart(path.substr(0, slash));
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (!rootPart) {
        return nullptr;
    }
    size_t seen = 0;
    for (engine::Transform* root : engine::Engine::Instance().GetScene().Roots()) {
        // Only an indexed root is counted. Without an index, each root of that name is tried in
        // turn until the rest of the path resolves; with one, that single root is tried.
        if (root->gameObject().Name() != rootPart->name || (rootPart->indexed && seen++ != rootPart->index)) {
            continue;
        }
        if (engine::GameObject* found = Descend(&root->gameObject(), rest)) {
            return found;
        }
    }
    return nullptr;
}

/// Appends the path of every object under `node` that is active in the scene and whose
/// name holds `part`.
void CollectShown(const engine::Transform& node, const std::string& path, std::string_view part,
                  std::vector<std::string>& paths)
{
    for (const engine::Transform* child : node.Children()) {
        const engine::GameObject& object = child->gameObject();
        // Skips the whole subtree too, as nothing below an inactive object is active in the scene.
        if (!object.ActiveInHierarchy()) {
            continue;
        }
        const std::string childPath = path + "/" + object.Name();
        if (object.Name().find(part) != std::string::npos) {
            paths.push_back(childPath);
        }
        CollectShown(*child, childPath, part, paths);
    }
}

} // namespace

ScriptRunner::ScriptRunner(Script script, FrontEnd* frontEnd, std::ostream& out)
    : m_script(std::move(script)), m_frontEnd(frontEnd), m_out(out)
{
}

engine::GameObject* ScriptRunner::FindObject(std::string_view path) { return FindByPath(path); }

bool ScriptRunner::BeforeFrame()
{
    const std::vector<ScriptCommand>& commands = m_script.Commands();
    while (!m_failed) {
        // Tested before the end of the script, so the frames owed by the last command still run
        // before false is returned. Commands that owe nothing, such as log or prefs, run one after
        // another in the same call.
        if (FrameOwed()) {
            return true;
        }
        if (m_index >= commands.size()) {
            return false;
        }
        // True moves on to the next command and false repeats this one with the next step. A
        // failed pointer command also returns true, but the loop then ends on m_failed.
        if (RunStep(commands[m_index])) {
            ++m_index;
            m_step = 0;
        } else {
            ++m_step;
        }
    }
    return false;
}

void ScriptRunner::AfterFrame(float gameDelta)
{
    // A command sets one of the two debts, and the next command waits until both are settled. A
    // wait ends on a whole frame: 1 s with frames of 0.3 s takes four, and the extra 0.2 s is not
    // taken off a later wait.
    if (m_framesLeft > 0) {
        --m_framesLeft;
    } else if (m_secondsLeft > 0.0) {
        m_secondsLeft -= gameDelta;
    }
}

bool ScriptRunner::FrameOwed() const { return m_framesLeft > 0 || m_secondsLeft > WAIT_TOLERANCE; }

bool ScriptRunner::RunStep(const ScriptCommand& command)
{
    engine::Input& input = engine::Engine::Instance().GetInput();
    switch (command.type) {
    // Wait and frames only set the debt; "wait 0" and "frames 0" owe nothing, so the next command
    // runs at once.
    case ScriptCommandType::Wait: m_secondsLeft = command.seconds; return true;
    case ScriptCommandType::Frames: m_framesLeft = command.frames; return true;
    case ScriptCommandType::Key: input.PressKey(command.text); break;
    case ScriptCommandType::Down: input.PointerDownAt(command.point); break;
    case ScriptCommandType::Move: input.PointerMoveTo(command.point); break;
    case ScriptCommandType::Up: input.PointerUpAt(command.point); break;
    case ScriptCommandType::Click:
    case ScriptCommandType::Drag: return RunPointerStep(command);
    case ScriptCommandType::Screenshot: TakeScreenshot(command); return true;
    case ScriptCommandType::Prefs: PrintPrefs(); return true;
    case ScriptCommandType::Log: engine::Log::Info(command.text); return true;
    case ScriptCommandType::Shown: PrintShown(command.text); return true;
    }
    // Reached by the single input commands (key, down, move, up): the engine needs a frame to see
    // the input before the next command changes it.
    m_framesLeft = 1;
    return true;
}

bool ScriptRunner::RunPointerStep(const ScriptCommand& command)
{
    // click: press, release. drag: press, move to the target, release there. Both points are
    // taken at the press, where the player sees them: picking an object up may move or
    // re-parent what the paths name.
    const bool drag = command.type == ScriptCommandType::Drag;
    // A click has steps 0 and 1, a drag 0, 1 and 2. The last step is the release for both, so the
    // middle branch below runs for a drag only.
    const int lastStep = drag ? 2 : 1;
    if (m_step == 0) {
        // Both ends are looked up before anything is pressed, so a bad target path cannot leave
        // the pointer held down. If both are missing, both are logged.
        std::optional<engine::Vec2> from = CentreOf(command, command.text);
        std::optional<engine::Vec2> to = drag ? CentreOf(command, command.target) : from;
        if (!from || !to) {
            return true;
        }
        m_pressPoint = *from;
        m_releasePoint = *to;
    }
    engine::Input& input = engine::Engine::Instance().GetInput();
    if (m_step == 0) {
        input.PointerDownAt(m_pressPoint);
    } else if (m_step < lastStep) {
        input.PointerMoveTo(m_releasePoint);
    } else {
        input.PointerUpAt(m_releasePoint);
    }
    // Each step costs one frame, so a click takes two and a drag three.
    m_framesLeft = 1;
    return m_step == lastStep;
}

std::optional<engine::Vec2> ScriptRunner::CentreOf(const ScriptCommand& command, const std::string& path)
{
    engine::GameObject* object = FindByPath(path);
    // An object without a UIRect has no window rectangle to aim at, so it fails like a missing
    // one, with a note in the message to tell the two apart.
    engine::UIRect* rect = object != nullptr ? object->GetComponent<engine::UIRect>() : nullptr;
    if (rect == nullptr) {
        engine::Log::Error(m_script.FileName() + ":" + std::to_string(command.line) + ": no interface object at \"" +
                           path + "\"" + (object != nullptr ? " (it has no UIRect)" : ""));
        m_failed = true;
        return std::nullopt;
    }
    return rect->ScreenCenter();
}

void ScriptRunner::TakeScreenshot(const ScriptCommand& command)
{
    // Not a failure: a script with screenshots plays on without a window.
    if (m_frontEnd == nullptr) {
        engine::Log::Info("No window in a headless run: screenshot \"" + command.text + "\" not taken");
        return;
    }
    m_frontEnd->Screenshot(command.text);
}

void ScriptRunner::PrintPrefs()
{
    for (const engine::PreferenceEntry& entry : engine::Engine::Instance().Preferences().List()) {
        m_out << PreferenceText::Line(entry) << '\n';
    }
    // Flushed at once, so that a reader of the stream gets the report while the run goes on.
    m_out.flush();
}

void ScriptRunner::PrintShown(const std::string& part)
{
    std::vector<std::string> paths;
    for (const engine::Transform* root : engine::Engine::Instance().GetScene().Roots()) {
        const engine::GameObject& object = root->gameObject();
        // An inactive root is left out with all that stands below it.
        if (object.ActiveInHierarchy()) {
            CollectShown(*root, object.Name(), part, paths);
        }
    }
    m_out << "shown " << part << ":";
    for (size_t k = 0; k < paths.size(); ++k) {
        // Gives "shown Coin: A/Coin | B/Coin"; with no match the line ends after the colon.
        m_out << (k == 0 ? " " : " | ") << paths[k];
    }
    m_out << '\n';
    m_out.flush();
}
