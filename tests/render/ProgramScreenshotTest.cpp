// Checks the screenshot the whole program took under Xvfb (run_program_smoke.sh passes
// its path in FORGEYARD_SMOKE_SCREENSHOT): not blank, the world in the middle of the
// window, the interface over the top and the bottom.

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

class Screenshot {
public:
    explicit Screenshot(const char* file)
    {
        if (SDL_Surface* loaded = IMG_Load(file)) {
            m_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Screenshot() { SDL_FreeSurface(m_surface); }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool Loaded() const { return m_surface != nullptr; }
    int Height() const { return m_surface->h; }

    /// Distinct colours in the rows [top, bottom).
    size_t Colours(int top, int bottom) const
    {
        std::set<Uint32> colours;
        for (int y = top; y < bottom; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m_surface->pixels) +
                                                              y * m_surface->pitch);
            colours.insert(row, row + m_surface->w);
        }
        return colours.size();
    }

private:
    SDL_Surface* m_surface = nullptr;
};

TEST(ProgramScreenshot, ShowsTheWorldWithTheInterfaceOverIt)
{
    const char* file = std::getenv("FORGEYARD_SMOKE_SCREENSHOT");
    if (file == nullptr) {
        GTEST_SKIP() << "run through run_program_smoke.sh, which takes the screenshot";
    }
    Screenshot shot(file);
    ASSERT_TRUE(shot.Loaded()) << "no PNG at " << file;
    const int h = shot.Height();
    EXPECT_GT(shot.Colours(0, h), 500u) << "a blank or flat picture";
    EXPECT_GT(shot.Colours(h * 3 / 10, h * 7 / 10), 200u) << "the lit factory fills the middle of the window";
    EXPECT_GT(shot.Colours(0, h / 10), 30u) << "the top bar of the interface";
    EXPECT_GT(shot.Colours(h * 9 / 10, h), 30u) << "the tray of the interface";
}

} // namespace
