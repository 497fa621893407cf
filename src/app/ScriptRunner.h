#pragma once
// Plays a parsed script against the running game, frame by frame, through the same
// engine input a person's pointer and keys feed.
//
// Each frame the loop calls BeforeFrame() (runs the commands that take no time, and sets
// up the input of the coming frame), ticks the engine, then AfterFrame(). Input commands
// take one frame each: `key`, `down`, `move`, `up` apply in the next frame; `click` is a
// press frame and a release frame; `drag` is press, move and release frames, to the two
// points its paths name at the press. A `click` or `drag` whose path finds no interface
// rectangle is an error: the script stops and Failed() is true. A path part "name[N]" is
// the N-th (from 0) of the siblings of that name. `shown` prints the active objects whose
// names hold a word.

#include "app/Script.h"
#include "engine/VectorMath.h"

#include <iosfwd>
#include <optional>
#include <string_view>

class FrontEnd;
namespace engine {
class GameObject;
}

class ScriptRunner {
public:
    /// `frontEnd` may be null (headless); both it and `out` must outlive the runner.
    ScriptRunner(Script script, FrontEnd* frontEnd, std::ostream& out);

    /// False once the script has ended or failed: no frame is owed to it any more.
    bool BeforeFrame();
    /// `gameDelta`: the scaled duration of the frame that just ran.
    void AfterFrame(float gameDelta);
    bool Failed() const { return m_failed; }
    /// The object a `click PATH` presses (the first root of that name under which the
    /// rest resolves, each part the first match or the indexed one), or null.
    static engine::GameObject* FindObject(std::string_view path);

private:
    /// Runs step m_step of the command; true when the command is complete.
    bool RunStep(const ScriptCommand& command);
    bool RunPointerStep(const ScriptCommand& command);
    void TakeScreenshot(const ScriptCommand& command);
    void PrintPrefs();
    /// One line: "shown PART:" and the paths of the active objects whose names hold PART.
    void PrintShown(const std::string& part);
    /// The window pixel at the centre of the interface rectangle at `path`, or nothing
    /// (logged, script failed).
    std::optional<engine::Vec2> CentreOf(const ScriptCommand& command, const std::string& path);
    bool FrameOwed() const;

    Script m_script;
    FrontEnd* m_frontEnd;
    std::ostream& m_out;
    size_t m_index = 0;
    int m_step = 0;
    long long m_framesLeft = 0;
    double m_secondsLeft = 0.0;
    bool m_failed = false;
    /// Window pixels of the current click or drag, taken at its press.
    engine::Vec2 m_pressPoint{0.0f};
    engine::Vec2 m_releasePoint{0.0f};
};
