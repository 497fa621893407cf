#pragma once
// Keeps the browser's lasting copy of the save in step with the save file.
//
// In a browser the save file lives in an in-memory file system; copying it to IndexedDB
// (emscripten's IDBFS) is an asynchronous job of the page. After every frame that made a
// store commit, and when the page is hidden or closed, a copy is asked for. Only one copy
// runs at a time: one asked for while another runs starts when that one has finished, and
// any number of such requests make one copy, which takes everything written meanwhile.
// A failed copy is logged; the next commit or page hide asks again. When the game stops
// (another tab takes it over, or the page reloads into a new build) the copies asked for so
// far still run and nothing after them; when another tab has taken the save by force, no
// copy starts any more at all (its newer save must not be overwritten).
//
// The copy itself is `start`, which must lead to one Finished() call, now or later. The
// browser's job is ForBrowser(); the logic is the same everywhere, so it is tested natively.

#include <functional>

class WebSaveSync {
public:
    using Start = std::function<void()>;

    explicit WebSaveSync(Start start);

    /// After a frame: `commits` is the store's commit count so far.
    void AfterFrame(long long commits);
    /// The page is being hidden or closed: copy now, or right after the copy under way.
    void Flush();
    /// The running copy ended; `ok` false when it failed.
    void Finished(bool ok);
    /// The game stopped: the copy under way and one asked for before this still run; later
    /// requests start none.
    void Stop();
    /// The save belongs to another tab now: no copy starts any more, not even one asked for.
    void Abandon();

    bool Running() const { return m_running; }
    bool Pending() const { return m_pending; }
    bool Stopped() const { return m_stopped; }
    long long CopiesStarted() const { return m_started; }
    long long Failures() const { return m_failures; }

#if defined(__EMSCRIPTEN__)
    /// The sync of the page's IDBFS mount, reporting to this object's Finished(). One
    /// object may exist at a time (the page's callback finds it).
    static WebSaveSync& ForBrowser();
#endif

private:
    void Request();
    void Begin();

    Start m_start;
    long long m_seenCommits = 0;
    bool m_running = false;
    bool m_pending = false;
    bool m_stopped = false;
    long long m_started = 0;
    long long m_failures = 0;
};
