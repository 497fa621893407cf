#include "render/WindowFrontEnd.h"

#include "render/FontTextMetrics.h"
#include "render/MixerAudioBackend.h"

#include "engine/AppSettings.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

namespace render {

namespace {

// The backdrop behind the factory.
constexpr float CLEAR_RED = 0.36f;
constexpr float CLEAR_GREEN = 0.45f;
constexpr float CLEAR_BLUE = 0.52f;

void LogSdlError(const std::string& what) { engine::Log::Error("render: " + what + ": " + SDL_GetError()); }

#ifdef __EMSCRIPTEN__
// From this many device pixels a CSS pixel on, edges look smooth without multisampling,
// which multiplies the browser's work for every pixel drawn (most of a frame where the
// browser draws in software).
constexpr double MULTISAMPLED_BELOW_RATIO = 1.5;

bool CanvasWantsMultisampling() { return emscripten_get_device_pixel_ratio() < MULTISAMPLED_BELOW_RATIO; }
#endif

// New images (sprites read, texts rendered) a frame while they are spread: a few
// milliseconds of decoding and drawing.
constexpr int SPREAD_IMAGES_PER_FRAME = 6;

} // namespace

WindowFrontEnd::WindowFrontEnd()
    : m_world(m_shader, m_instancedShader, m_meshes, m_sprites, m_texts), m_ui(m_shader, m_sprites, m_texts)
{
}

WindowFrontEnd::~WindowFrontEnd() { Close(); }

bool WindowFrontEnd::Open(const FrontEndOptions& options)
{
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogSdlError("cannot start SDL video");
        return false;
    }
    if (!OpenWindow(options) || !CreateResources()) {
        Close();
        return false;
    }
    m_pacer.SetFrameRate(options.fps);
    PrepareWebSound(true);
#ifndef __EMSCRIPTEN__
    OpenAudio();
#endif
    m_frameRate = options.fps;
    m_saver.SetCap(options.fps);
    return true;
}

void WindowFrontEnd::OpenAudio()
{
    // Without a sound device the engine keeps its silent back end and the game plays on.
    if (std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open()) {
        engine::Engine::Instance().GetAudio().SetBackend(std::move(mixer));
        m_audio = true;
    }
}

#ifdef __EMSCRIPTEN__
namespace {

// Called as SDL receives the event, inside the page's own visibility handler: a hidden page
// runs no more frames, so the sound is silenced there and then; the queued event and the
// one of showing again reach the event translator, which fades it back in.
int SilenceHiddenPage(void* /*unused*/, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
        engine::Engine::Instance().GetAudio().FadeOutNow();
    }
    return 1;
}

} // namespace

void WindowFrontEnd::PrepareWebSound(bool open)
{
    if (open) {
        // The page fetches the sound files after its first frame.
        engine::Engine::Instance().GetAudio().SetSoundsArriving(true);
        SDL_AddEventWatch(&SilenceHiddenPage, nullptr);
    } else {
        SDL_DelEventWatch(&SilenceHiddenPage, nullptr);
    }
}
#else
void WindowFrontEnd::PrepareWebSound(bool /*open*/) {}
#endif

bool WindowFrontEnd::OpenWindow(const FrontEndOptions& options)
{
    if (!CreateWindowAndContext(options)) {
        return false;
    }
    int width = 0;
    int height = 0;
#ifdef __EMSCRIPTEN__
    SDL_GL_GetDrawableSize(m_window, &width, &height);
#else
    SDL_GetWindowSize(m_window, &width, &height);
#endif
    engine::Screen& screen = engine::Engine::Instance().GetScreen();
    screen.SetSize(width, height);
    screen.SetDrawn(true);
    UpdatePixelScale();
    ApplyVSync();
    ApplyScreenSleep();
    return true;
}

#ifdef __EMSCRIPTEN__
bool WindowFrontEnd::CreateWindowAndContext(const FrontEndOptions& options)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The canvas's own antialiasing stands for MultisampleTarget: WebGL cannot blit a
    // multisampled buffer onto a canvas without alpha. A browser without it draws plainly,
    // and so does a canvas with small enough pixels.
    const bool multisampled = CanvasWantsMultisampling();
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampled ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampled ? MultisampleTarget::SAMPLES : 0);
    // Resizable with a page-sized canvas: SDL keeps the canvas at its CSS size times the
    // device pixel ratio, through resizes and rotations.
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr) {
        LogSdlError("cannot open the canvas");
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        engine::Log::Info(std::string("render: no antialiased WebGL 2 context (") + SDL_GetError() +
                          "); drawing without multisampling");
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        m_context = SDL_GL_CreateContext(m_window);
    }
    if (m_context == nullptr) {
        LogSdlError("cannot create a WebGL 2 context");
        return false;
    }
    return true;
}
#else
bool WindowFrontEnd::CreateWindowAndContext(const FrontEndOptions& options)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (m_window == nullptr) {
        LogSdlError("cannot open the window");
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        LogSdlError("cannot create an OpenGL 3.3 core context");
        return false;
    }
    return true;
}
#endif

void WindowFrontEnd::UpdatePixelScale()
{
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    if (windowWidth > 0 && drawableWidth > 0) {
        m_events.SetPixelScale(static_cast<float>(drawableWidth) / static_cast<float>(windowWidth));
    }
}

bool WindowFrontEnd::CreateResources()
{
    if (!m_shader.Create(ShaderProgram::Vertices::PerDraw) ||
        !m_instancedShader.Create(ShaderProgram::Vertices::Instanced)) {
        return false;
    }
    m_meshes.Create();
    m_sprites.Create();
    m_sprites.SetBudget(&m_imageBudget);
    m_texts.SetBudget(&m_imageBudget);
    if (TTF_Init() != 0) {
        engine::Log::Error(std::string("render: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    m_ttf = true;
    const auto font = engine::Engine::Instance().GetAssets().Resolve("fonts/DejaVuSans", ".ttf");
    if (!font || !m_texts.Open(*font)) {
        engine::Log::Error("render: no font; texts are not drawn");
    } else {
        engine::Engine::Instance().SetTextMetrics(std::make_unique<FontTextMetrics>(m_texts));
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

#ifdef __EMSCRIPTEN__
// The browser's animation frames are the display's frames; a swap interval of 0 would move
// the loop onto timers that run as fast as they can.
void WindowFrontEnd::ApplyVSync() {}
#else
void WindowFrontEnd::ApplyVSync()
{
    const int wanted = engine::AppSettings::VSync() ? 1 : 0;
    if (wanted != m_vsync) {
        SDL_GL_SetSwapInterval(wanted);
        m_vsync = wanted;
    }
}
#endif

void WindowFrontEnd::ApplyScreenSleep()
{
    const int wanted = engine::AppSettings::ScreenSleepAllowed() ? 1 : 0;
    if (wanted == m_screenSleep) {
        return;
    }
    if (wanted == 1) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
    m_screenSleep = wanted;
}

bool WindowFrontEnd::PumpEvents()
{
    UpdatePixelScale();
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        if (EventTranslator::IsInput(event)) {
            m_saver.NoteInput(FramePacer::Clock::now());
        }
#ifdef __EMSCRIPTEN__
        // A browser's sound device opens at the player's first touch, click or key: opened
        // at start it is one long task before the first frame, and held silent until then.
        if (!m_soundTried && EventTranslator::IsGesture(event)) {
            m_soundTried = true;
            OpenAudio();
        }
#endif
        open = m_events.Apply(event) && open;
    }
    return open;
}

void WindowFrontEnd::Render()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
#ifdef __EMSCRIPTEN__
    const bool multisampled = false;
#else
    const bool multisampled = m_multisample.Begin(width, height);
#endif
    glViewport(0, 0, width, height);
    glClearColor(CLEAR_RED, CLEAR_GREEN, CLEAR_BLUE, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (height > 0) {
        m_world.Draw(static_cast<float>(width) / static_cast<float>(height));
    }
    m_ui.Draw(width, height);
    if (multisampled) {
        m_multisample.End();
    }
}

void WindowFrontEnd::Draw()
{
    if (m_window == nullptr) {
        return;
    }
    ApplyVSync();
    ApplyScreenSleep();
    m_imageBudget.BeginFrame();
    Render();
    SDL_GL_SwapWindow(m_window);
    m_texts.EndFrame();
    m_drawn = true;
}

void WindowFrontEnd::SpreadImageReads(bool spread) { m_imageBudget.SetLimit(spread ? SPREAD_IMAGES_PER_FRAME : 0); }

bool WindowFrontEnd::DrewWhole() const { return !m_imageBudget.Refused(); }

void WindowFrontEnd::ApplyFrameRate()
{
    const int rate = m_saver.FrameRate(FramePacer::Clock::now(), &engine::Engine::Instance().Preferences());
    if (rate != m_frameRate) {
        m_pacer.SetFrameRate(rate);
        m_frameRate = rate;
    }
}

#ifdef __EMSCRIPTEN__
double WindowFrontEnd::WaitForNextFrame()
{
    ApplyFrameRate();
    return m_pacer.Advance(FramePacer::Clock::now());
}
#else
double WindowFrontEnd::WaitForNextFrame()
{
    ApplyFrameRate();
    return m_pacer.Wait();
}
#endif

bool WindowFrontEnd::FrameDue() const { return m_pacer.Due(FramePacer::Clock::now()); }

bool WindowFrontEnd::Screenshot(const std::filesystem::path& file)
{
    if (m_window == nullptr || !m_drawn) {
        engine::Log::Error("render: no frame to save as " + file.string());
        return false;
    }
    // The back buffer is undefined after a swap; the scene has not changed since the last
    // Draw(), so drawing it again gives the same picture.
    Render();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    const auto rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        LogSdlError("cannot make the screenshot surface");
        return false;
    }
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = pixels.data() + static_cast<size_t>(height - 1 - row) * rowBytes;
        auto* target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(row) * static_cast<size_t>(surface->pitch);
        for (size_t i = 0; i < rowBytes; ++i) {
            // GL keeps the alpha that blending left; the picture itself is opaque.
            target[i] = (i % 4 == 3) ? std::uint8_t{255} : source[i];
        }
    }
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        engine::Log::Error("render: cannot write " + file.string() + ": " + IMG_GetError());
    }
    return saved;
}

void WindowFrontEnd::Close()
{
    if (m_window != nullptr) {
        PrepareWebSound(false);
    }
    if (m_audio) {
        engine::Engine::Instance().GetAudio().SetBackend(nullptr);
        m_audio = false;
    }
    if (m_context != nullptr) {
        m_ui.Destroy();
        m_world.Destroy();
        m_multisample.Destroy();
        engine::Engine::Instance().SetTextMetrics(nullptr);
        m_texts.Close();
        m_sprites.Destroy();
        m_meshes.Destroy();
        m_instancedShader.Destroy();
        m_shader.Destroy();
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_ttf) {
        TTF_Quit();
        m_ttf = false;
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        m_vsync = -1;
        m_screenSleep = -1;
        SDL_Quit();
    }
}

} // namespace render

std::unique_ptr<FrontEnd> CreateWindowFrontEnd() { return std::make_unique<render::WindowFrontEnd>(); }
