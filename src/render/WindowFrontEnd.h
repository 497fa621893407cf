#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. Draws the world through the
// main camera and the interface over it; feeds window events to the engine; caps the
// frame rate with vertical sync off; saves screenshots as PNG. It applies the process
// settings start-up makes (AppSettings: vertical sync, whether the screen may sleep) when
// the window opens and again on each frame they change. Frames are drawn 4x multisampled
// where the GL allows it (MultisampleTarget), plainly otherwise. The engine's sound plays
// through SDL2_mixer while the window is open, where there is a sound device. Ten seconds
// without input lower the frame rate to 30 until the next input (BatterySaver).
// In the browser the same window is a WebGL 2 canvas: the screen counts its device pixels,
// the frame cap skips animation frames instead of sleeping (FrameDue()), and the canvas's own
// antialiasing stands for MultisampleTarget where the canvas has fewer than 1.5 device pixels
// a CSS pixel (at more, edges are smooth without it). The page resumes the sound on the
// player's first gesture and fetches the sound files after the first frame.
//
// Life cycle: Open() initialises SDL, SDL_ttf, GL and the sound (in the browser the sound at the
// player's first gesture); per frame PumpEvents(),
// Draw(), WaitForNextFrame(); Close() (also from the destructor) gives the engine its
// silent sound back and frees GL, the window and SDL.

#include "render/BatterySaver.h"
#include "render/EventTranslator.h"
#include "render/FrameBudget.h"
#include "render/FramePacer.h"
#include "render/MultisampleTarget.h"
#include "render/PrimitiveMeshes.h"
#include "render/ShaderProgram.h"
#include "render/SpriteCache.h"
#include "render/TextCache.h"
#include "render/UiRenderer.h"
#include "render/WorldRenderer.h"

#include "app/FrontEnd.h"

struct SDL_Window;

namespace render {

class WindowFrontEnd : public FrontEnd {
public:
    WindowFrontEnd();
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    bool Open(const FrontEndOptions& options) override;
    bool PumpEvents() override;
    void Draw() override;
    double WaitForNextFrame() override;
    bool FrameDue() const override;
    bool Screenshot(const std::filesystem::path& file) override;
    void Close() override;
    void SpreadImageReads(bool spread) override;
    bool DrewWhole() const override;

private:
    bool OpenWindow(const FrontEndOptions& options);
    /// The window with a GL context: OpenGL 3.3 core on the desktop; in the browser WebGL 2
    /// on a canvas that keeps the page's size at the device's pixel ratio.
    bool CreateWindowAndContext(const FrontEndOptions& options);
    /// Drawing-surface pixels per window point, for the event translator.
    void UpdatePixelScale();
    bool CreateResources();
    void Render();
    void ApplyVSync();
    /// Keeps the screen awake (SDL's screen saver off) unless the setting allows sleep.
    void ApplyScreenSleep();
    /// Hands the engine the mixer back end when a sound device opens.
    void OpenAudio();
    /// In the browser, on opening: the sound files are still on their way, and a hidden page
    /// is silenced at once (an SDL event watch, removed on closing); nothing on the desktop.
    void PrepareWebSound(bool open);
    /// Gives the frame pacer the rate the battery saver asks for now.
    void ApplyFrameRate();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_ttf = false;
    bool m_drawn = false;
    /// The engine plays through this window's mixer.
    bool m_audio = false;
    /// In the browser: the sound device was asked for (at the first gesture).
    bool m_soundTried = false;
    int m_vsync = -1;
    MultisampleTarget m_multisample;
    /// 1 sleep allowed, 0 kept awake, -1 not applied yet.
    int m_screenSleep = -1;
    ShaderProgram m_shader;
    ShaderProgram m_instancedShader;
    PrimitiveMeshes m_meshes;
    /// New images a frame while the browser's start-up spreads them (SpreadImageReads).
    FrameBudget m_imageBudget;
    SpriteCache m_sprites;
    TextCache m_texts;
    WorldRenderer m_world;
    UiRenderer m_ui;
    EventTranslator m_events;
    FramePacer m_pacer;
    BatterySaver m_saver;
    /// The rate the pacer keeps.
    int m_frameRate = 0;
};

} // namespace render
