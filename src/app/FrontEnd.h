#pragma once
// The window the program runs in, seen from the app: the app owns the loop and drives
// the engine; a front end turns window events into engine input, draws the engine's
// scene and keeps the frame rate. The headless run has no front end.
//
// Life cycle: Open() once; then per frame PumpEvents() (before Engine::Tick), Draw()
// (after it), WaitForNextFrame(); Close() or the destructor ends it. Screenshot() saves
// the last drawn frame at any time after the first Draw().

#include <filesystem>
#include <memory>
#include <string>

struct FrontEndOptions {
    std::string title = "Forgeyard";
    int width = 540;
    int height = 960;
    /// Frame-rate cap; the loop sleeps to keep it (vertical sync stays off).
    int fps = 60;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    /// Opens the window; false (reason logged) when no window can be made.
    virtual bool Open(const FrontEndOptions& options) = 0;
    /// Feeds pending window events to the engine's input and screen; false once the
    /// window was closed.
    virtual bool PumpEvents() = 0;
    /// Draws the engine's scene: the world through the main camera, the interface over it.
    virtual void Draw() = 0;
    /// Sleeps until the next frame is due; returns real seconds since the previous call.
    virtual double WaitForNextFrame() = 0;
    /// Without sleeping: whether the frame cap lets the next frame run now. A loop that the
    /// browser calls back on each animation frame skips its tick while this is false.
    virtual bool FrameDue() const = 0;
    /// Writes the last drawn frame as a PNG; false (reason logged) on failure.
    virtual bool Screenshot(const std::filesystem::path& file) = 0;
    virtual void Close() = 0;
    /// While `spread` (the browser's start-up), a frame makes only a few new images (sprites
    /// read from their files, texts rendered) and leaves the others out of it, for later
    /// frames.
    virtual void SpreadImageReads(bool spread) { (void)spread; }
    /// Whether the last Draw() left no image out.
    virtual bool DrewWhole() const { return true; }
};

/// The SDL2/OpenGL window (only in builds with the renderer).
std::unique_ptr<FrontEnd> CreateWindowFrontEnd();
/// The version of the SDL library the window runs with, "2.26.5" (builds with the renderer).
std::string WindowLibraryVersion();
