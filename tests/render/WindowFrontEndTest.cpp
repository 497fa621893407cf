// Draws a small factory-like scene in a real window (under Xvfb) and checks the picture:
// many colours, the world's shapes where the camera sees them, the interface over it.

#include "support/EngineTest.h"

#include "app/FrontEnd.h"
#include "engine/AppSettings.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshShape.h"
#include "engine/ParticleSystem.h"
#include "engine/SplinePath.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;

// Owns the loaded surface and frees it at the end of its scope; a null surface is harmless there.
struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() { SDL_FreeSurface(surface); }

    // Channels come back as 0 to 1, the scale used for scene colours. Nothing checks the range: x
    // must be below the width and y below the height, with y counted from the top.
    engine::Vec3 At(int x, int y) const
    {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    /// Whether some pixel of the region is within `tolerance` of `colour`.
    bool Shows(int x0, int y0, int x1, int y1, const Vec3& colour, float tolerance = 0.08f) const
    {
        // The far edges are excluded, so 0 to 540 covers the full width of a 540 pixel picture
        // without reading past it.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Vec3 d = glm::abs(At(x, y) - colour);
                // Each channel must be close on its own; one channel that is far off cannot be
                // made up for by the other two.
                if (d.r < tolerance && d.g < tolerance && d.b < tolerance) {
                    return true;
                }
            }
        }
        return false;
    }
    // Packs red, green and blue into one integer per pixel and counts the different ones. Alpha is
    // left out, so it cannot add to the count.
    size_t DistinctColours() const
    {
        std::set<Uint32> colours;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Vec3 c = At(x, y);
                colours.insert((static_cast<Uint32>(c.r * 255) << 16) | (static_cast<Uint32>(c.g * 255) << 8) |
                               static_cast<Uint32>(c.b * 255));
            }
        }
        return colours.size();
    }
};

// A file that cannot be read gives a Picture with a null surface, which callers must check before
// reading pixels.
Picture Load(const std::filesystem::path& file)
{
    Picture picture;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded != nullptr) {
        // At reads bytes 0, 1 and 2 as red, green and blue, which holds only after this conversion
        // (on little-endian machines).
        picture.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
    }
    return picture;
}

class WindowFrontEndTest : public EngineTest {
protected:
    engine::GameObject* Shape(const char* name, engine::Primitive primitive, const Vec3& position, const Vec3& size,
                              const engine::Color& colour)
    {
        engine::GameObject* object = GetScene().CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto* shape = object->AddComponent<engine::MeshShape>();
        shape->SetPrimitive(primitive);
        shape->SetSize(size);
        shape->SetColor(colour);
        return object;
    }

    // With both anchors at the parent's (0, 0) corner, the position is measured from that corner
    // and the size delta is the whole size. Canvas y grows upwards while picture y grows
    // downwards, so a canvas point (x, y) lands on pixel (x / 2, (1920 - y) / 2) in the 540 x 960
    // window.
    engine::UIRect* Control(engine::Transform* parent, const Vec2& canvasCentre, const Vec2& size)
    {
        engine::GameObject* object = GetScene().CreateObject("Control", parent);
        auto* rect = object->AddComponent<engine::UIRect>();
        rect->SetAnchorMin(Vec2(0.0f));
        rect->SetAnchorMax(Vec2(0.0f));
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(canvasCentre);
        return rect;
    }

    // Lays out one example of each drawable kind, with colours and places that the picture checks
    // can tell apart. The checks hard-code pixel regions worked out from these numbers, so a
    // change here needs a matching change there.
    void BuildScene()
    {
        engine::GameObject* camera = GetScene().CreateObject("Main Camera");
        camera->AddComponent<engine::Camera>();
        // From 12 up and 12 back, a 45 degree downward pitch puts the world origin at the centre
        // of the view.
        camera->GetTransform().SetPosition(Vec3(0.0f, 12.0f, -12.0f));
        camera->GetTransform().SetRotation(engine::VectorMath::Euler(Vec3(45.0f, 0.0f, 0.0f)));

        Shape("Ground", engine::Primitive::Plane, Vec3(0.0f), Vec3(30.0f, 1.0f, 30.0f), {0.35f, 0.55f, 0.30f, 1.0f});
        // The furnace stands left of centre and the silo right of it, so each can be looked for in
        // its own half of the picture. Both are 2 high and centred at y = 1, which rests them on
        // the ground.
        Shape("Furnace", engine::Primitive::Box, Vec3(-3.0f, 1.0f, 0.0f), Vec3(2.0f), {0.85f, 0.20f, 0.15f, 1.0f});
        Shape("Silo", engine::Primitive::Cylinder, Vec3(3.0f, 1.0f, 0.0f), Vec3(1.5f, 2.0f, 1.5f), {0.20f, 0.35f, 0.85f, 1.0f});
        Shape("Ore", engine::Primitive::Sphere, Vec3(0.0f, 0.5f, 2.0f), Vec3(1.0f), {0.95f, 0.80f, 0.10f, 1.0f});
        Shape("Miner", engine::Primitive::Capsule, Vec3(0.0f, 1.0f, -3.0f), Vec3(0.8f, 2.0f, 0.8f), {0.9f, 0.5f, 0.9f, 1.0f});

        engine::GameObject* track = GetScene().CreateObject("Track");
        // The track lies slightly above the ground plane at y = 0, so the two surfaces do not
        // coincide.
        track->AddComponent<engine::SplinePath>()->SetPoints({Vec3(-6, 0.05f, 4), Vec3(0, 0.05f, 5), Vec3(6, 0.05f, 4)});
        engine::GameObject* sparks = GetScene().CreateObject("Sparks");
        sparks->GetTransform().SetPosition(Vec3(-3.0f, 2.5f, 0.0f));
        auto* particles = sparks->AddComponent<engine::ParticleSystem>();
        // Looping keeps the emitter going however many frames are run before the screenshot.
        particles->SetLoop(true);
        particles->SetCount(40);
        particles->SetSize(0.3f);
        particles->Play();
        engine::GameObject* popup = GetScene().CreateObject("Popup");
        popup->GetTransform().SetPosition(Vec3(3.0f, 3.0f, 0.0f));
        popup->AddComponent<engine::TextMesh>()->SetText("+125");

        engine::GameObject* canvas = GetScene().CreateObject("Canvas");
        canvas->AddComponent<engine::UIRoot>();
        // The panel spans canvas y 0 to 320 across the full width. The label and the bar lie
        // within it and are created after it, and the checks expect to see them on top.
        engine::UIRect* panel = Control(&canvas->GetTransform(), Vec2(540.0f, 160.0f), Vec2(1080.0f, 320.0f));
        panel->gameObject().AddComponent<engine::Image>()->SetColor({0.15f, 0.10f, 0.35f, 1.0f});
        engine::UIRect* label = Control(&canvas->GetTransform(), Vec2(540.0f, 200.0f), Vec2(900.0f, 120.0f));
        auto* text = label->gameObject().AddComponent<engine::Text>();
        text->SetText("Forgeyard 12345");
        text->SetFontSize(90);
        engine::UIRect* bar = Control(&canvas->GetTransform(), Vec2(540.0f, 60.0f), Vec2(800.0f, 40.0f));
        auto* fill = bar->gameObject().AddComponent<engine::Image>();
        fill->SetColor({1.0f, 0.6f, 0.0f, 1.0f});
        fill->SetType(engine::ImageType::Filled);
        // The bar spans canvas x 140 to 940, or pixels 70 to 470. Half filled, its colour should
        // stop at pixel 270.
        fill->SetFillAmount(0.5f);
        // Centred at (900, 1800) and 200 x 120 in size, it covers pixels 400 to 500 across and 30
        // to 90 down.
        engine::UIRect* button = Control(&canvas->GetTransform(), Vec2(900.0f, 1800.0f), Vec2(200.0f, 120.0f));
        button->gameObject().AddComponent<engine::Image>()->SetColor({0.1f, 0.8f, 0.8f, 1.0f});
        button->gameObject().AddComponent<engine::Button>();
    }
};

TEST_F(WindowFrontEndTest, DrawsTheWorldWithTheInterfaceOverIt)
{
    BuildScene();
    std::unique_ptr<FrontEnd> window = CreateWindowFrontEnd();
    FrontEndOptions options;
    ASSERT_TRUE(window->Open(options)) << "no window: is a display (Xvfb) running?";
    // Twenty frames, a third of a second, give the particles time to appear.
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(window->PumpEvents());
        Eng().Tick(1.0f / 60.0f);
        window->Draw();
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "forgeyard_render_smoke.png";
    // The screenshot has to come before Close, while the window still exists.
    ASSERT_TRUE(window->Screenshot(file));
    window->Close();

    Picture picture = Load(file);
    ASSERT_NE(picture.surface, nullptr);
    // The default window is half the 1080 x 1920 canvas in each direction, which the pixel regions
    // below depend on.
    EXPECT_EQ(picture.surface->w, 540);
    EXPECT_EQ(picture.surface->h, 960);
    // The scene sets only a handful of flat colours, so a count above 200 has to come from
    // shading, texture and blended edges.
    EXPECT_GT(picture.DistinctColours(), 200u) << "a lit, textured picture has many shades";
    // World, upper part of the window: the ground and the lit furnace and silo.
    EXPECT_TRUE(picture.Shows(0, 0, 540, 760, {0.35f, 0.55f, 0.30f}, 0.06f)) << "ground missing";
    // Lighting shifts the colour on each face, hence the wide tolerance. The region ends at row
    // 760, clear of the panel that starts at row 800.
    EXPECT_TRUE(picture.Shows(0, 0, 270, 760, {0.85f, 0.20f, 0.15f}, 0.25f)) << "furnace missing";
    EXPECT_TRUE(picture.Shows(270, 0, 540, 760, {0.20f, 0.35f, 0.85f}, 0.25f)) << "silo missing";
    // Interface: the panel covers the bottom 160 pixels (320 canvas units at 0.5 px each).
    EXPECT_TRUE(picture.Shows(5, 955, 15, 959, {0.15f, 0.10f, 0.35f})) << "panel missing";
    // The panel behind the text is dark, so near-white pixels here can only belong to the letters.
    EXPECT_TRUE(picture.Shows(100, 850, 440, 910, {1.0f, 1.0f, 1.0f}, 0.1f)) << "text missing";
    EXPECT_TRUE(picture.Shows(75, 925, 265, 935, {1.0f, 0.6f, 0.0f})) << "filled half of the bar missing";
    // Starts 10 pixels past the expected end of the fill at 270, so a soft edge does not count as
    // overfilling.
    EXPECT_FALSE(picture.Shows(280, 925, 470, 935, {1.0f, 0.6f, 0.0f})) << "bar filled past its amount";
    EXPECT_TRUE(picture.Shows(410, 40, 490, 80, {0.1f, 0.8f, 0.8f})) << "button missing";
}

TEST_F(WindowFrontEndTest, SpreadImageReadsLeaveSpritesForLaterFramesThenDrawTheSamePicture)
{
    // Fourteen sprites and two texts, more new images than a spread frame makes.
    const char* sprites[] = {"arrow",  "badge", "bar_bg", "bar_fill", "btn_add",  "btn_blue", "btn_close",
                             "btn_green", "card", "coin",  "exp",      "finger", "glow",     "star"};
    engine::GameObject* canvas = GetScene().CreateObject("Canvas");
    canvas->AddComponent<engine::UIRoot>();
    for (size_t i = 0; i < std::size(sprites); ++i) {
        // Four columns, 280 units apart. Sprite 5, for example, is in column 1 of row 1, at (400,
        // 480). At 240 units wide, neighbours keep a gap of 40.
        const Vec2 centre(120.0f + 280.0f * static_cast<float>(i % 4), 200.0f + 280.0f * static_cast<float>(i / 4));
        auto* image = Control(&canvas->GetTransform(), centre, Vec2(240.0f))->gameObject().AddComponent<engine::Image>();
        image->SetSpritePath(std::string("Atlas/UI/") + sprites[i]);
    }
    for (const char* line : {"Forgeyard", "12345"}) {
        // The first letter picks the height, which keeps the two lines apart and above the top
        // sprite row, whose upper edge is at 1160.
        auto* text = Control(&canvas->GetTransform(), Vec2(540.0f, line[0] == 'F' ? 1500.0f : 1700.0f), Vec2(900.0f, 150.0f))
                         ->gameObject()
                         .AddComponent<engine::Text>();
        text->SetText(line);
        text->SetFontSize(90);
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // Opens a new window, draws until a frame is complete, saves the picture and returns the
    // number of draws that took. It uses EXPECT because an ASSERT cannot return from a function
    // with a result.
    const auto drawUntilWhole = [&](bool spread, const std::filesystem::path& file) {
        std::unique_ptr<FrontEnd> window = CreateWindowFrontEnd();
        EXPECT_TRUE(window->Open(FrontEndOptions{})) << "no window: is a display (Xvfb) running?";
        window->SpreadImageReads(spread);
        int draws = 0;
        do {
            EXPECT_TRUE(window->PumpEvents());
            Eng().Tick(1.0f / 60.0f);
            window->Draw();
            // The limit of ten ends the loop if no frame ever comes out whole; the count checks
            // then fail instead of the test hanging.
            ++draws;
        } while (!window->DrewWhole() && draws < 10);
        // Both pictures are taken with spreading off, so the only difference between the runs is
        // how the images were read.
        window->SpreadImageReads(false);
        EXPECT_TRUE(window->Screenshot(file));
        window->Close();
        return draws;
    };
    EXPECT_EQ(drawUntilWhole(false, folder / "forgeyard_sprites_whole.png"), 1);
    // Fourteen sprites at six a frame take 6, 6 and 2. Counting the two texts as well gives 6, 6
    // and 4, so it is three frames either way.
    EXPECT_EQ(drawUntilWhole(true, folder / "forgeyard_sprites_spread.png"), 3) << "six reads a frame";

    Picture whole = Load(folder / "forgeyard_sprites_whole.png");
    Picture spread = Load(folder / "forgeyard_sprites_spread.png");
    ASSERT_NE(whole.surface, nullptr);
    ASSERT_NE(spread.surface, nullptr);
    // The buffers must be the same length, or memcmp would read past the end of the shorter one.
    ASSERT_EQ(whole.surface->h * whole.surface->pitch, spread.surface->h * spread.surface->pitch);
    // An exact match is fair because nothing in this scene moves, so the extra ticks of the spread
    // run change nothing.
    EXPECT_EQ(std::memcmp(whole.surface->pixels, spread.surface->pixels,
                          static_cast<size_t>(whole.surface->h * whole.surface->pitch)), 0);
}

TEST_F(WindowFrontEndTest, KeepsTheScreenAwakeWhileTheSettingAsks)
{
    std::unique_ptr<FrontEnd> window = CreateWindowFrontEnd();
    // Set before Open, so the window has to take up a value that already existed and not just
    // react to a change.
    engine::AppSettings::SetScreenSleepAllowed(false);
    ASSERT_TRUE(window->Open(FrontEndOptions{})) << "no window: is a display (Xvfb) running?";
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE) << "start-up's setting holds from the first frame";

    // SDL's screen saver being enabled corresponds to sleep being allowed, so the expected flag
    // follows the setting directly.
    engine::AppSettings::SetScreenSleepAllowed(true);
    ASSERT_TRUE(window->PumpEvents());
    window->Draw();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);

    engine::AppSettings::SetScreenSleepAllowed(false);
    // No events are pumped this time, so drawing a frame must be enough to apply the new value.
    window->Draw();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    window->Close();
}

} // namespace
