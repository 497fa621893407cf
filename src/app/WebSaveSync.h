#pragma once
// Keeps the browser's lasting copy of the save in step with the save file.
//
// In a browser the save file lives in an in-memory file system; copying it to IndexedDB
// (web/save.js) is an asynchronous job of the page. After every frame that made a
// store commit a copy is asked for. Only one such copy runs at a time: one asked for while
// another runs starts when that one has finished, and any number of such requests make one
// copy, which takes everything written meanwhile. The last copy (the page is hidden or
// closed, the game ends or stops) starts at once, even beside a running one: a page that
// goes away runs nothing that waits. The browser writes copies in the order they started,
// so the last one lands last. A failed copy is logged; the next commit or page hide asks
// again. After the game stopped (another tab takes it over, or the page reloads into a new
// build) no copy starts any more; when another tab has taken the save by force, not even
// one asked for before (its newer save must not be overwritten).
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
    /// Copy now, or right after the copy under way (the game paused).
    void Flush();
    /// The last copy: the page is being hidden or closed, or the game ends. Starts at once,
    /// beside a copy under way, and takes the place of one asked for.
    void CopyNow();
    /// The running copy ended; `ok` false when it failed.
    void Finished(bool ok);
    /// The game stopped: the copies under way and one asked for before this still run; later
    /// requests start none.
    void Stop();
    /// The save belongs to another tab now: no copy starts any more, not even one asked for.
    void Abandon();

    bool Running() const { return m_running > 0; }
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
    /// Copies started and not finished: more than one only beside a last copy.
    int m_running = 0;
    bool m_pending = false;
    bool m_stopped = false;
    long long m_started = 0;
    long long m_failures = 0;
};
