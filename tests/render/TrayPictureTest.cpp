// The weapon tray drawn in a real window (under Xvfb): a mixed pile, a weapon held under
// the pointer, and the tray after a merge. Each picture is compared with the one before
// at the places the weapons should be drawn. FORGEYARD_SHOT_DIR keeps the pictures.

#include "support/GameTest.h"

#include "app/FrontEnd.h"
#include "core/Send.h"
#include "engine/UIRect.h"
#include "game/GameStateMgr.h"
#include "support/WeaponRef.h"
#include "ui/BattleWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::Vec2;
using engine::Vec3;

// Owns one surface. Copying is deleted because two owners would free the same pixels twice; the
// move constructor empties its source, and SDL_FreeSurface does nothing for null.
struct Shot {
    SDL_Surface* surface = nullptr;
    Shot() = default;
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    Shot(Shot&& other) noexcept : surface(other.surface) { other.surface = nullptr; }
    ~Shot() { SDL_FreeSurface(surface); }

    /// Mean colour of the 7 x 7 pixels around a window pixel.
    Vec3 Around(const Vec2& pixel) const
    {
        // Coordinates are truncated to whole pixels and not checked against the surface, so the
        // point has to lie at least 3 pixels inside the picture.
        Vec3 sum(0.0f);
        const int cx = static_cast<int>(pixel.x);
        const int cy = static_cast<int>(pixel.y);
        for (int y = cy - 3; y <= cy + 3; ++y) {
            for (int x = cx - 3; x <= cx + 3; ++x) {
                // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width x 4.
                const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
                const Uint8* p = row + x * 4;
                sum += Vec3(p[0], p[1], p[2]) / 255.0f;
            }
        }
        return sum / 49.0f;
    }
};

class TrayPictureTest : public GameTest {
protected:
    TrayPictureTest()
    {
        const char* dir = std::getenv("FORGEYARD_SHOT_DIR");
        m_dir = dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    }

    // Runs whole frames of input, engine step and drawing, 60 to a second of engine time. The
    // ASSERT leaves only this function, so a failure here does not by itself end the test.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(m_window->PumpEvents());
            Eng().Tick(1.0f / 60.0f);
            m_window->Draw();
        }
    }
    // Goes through a PNG on disk, so the picture is what a person would see in the folder. If
    // loading fails, the returned Shot has a null surface.
    Shot Take(const std::string& name)
    {
        const std::filesystem::path file = m_dir / name;
        EXPECT_TRUE(m_window->Screenshot(file));
        Shot shot;
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            // A fixed four-byte format lets Around read red, green and blue from bytes 0, 1 and 2
            // (on little-endian machines), whatever layout the PNG loaded with.
            shot.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(loaded);
        }
        return shot;
    }
    // The weapon's level picks which child holds the visible image, so the same weapon gives
    // another object's centre after a merge.
    static Vec2 ImageCentre(const WeaponRef& info)
    {
        return info->trans->GetChild(info->level)->gameObject().GetComponent<engine::UIRect>()->ScreenCenter();
    }
    // Sums the three channel differences, so the result runs from 0 to 3. A threshold of 0.02 is
    // about 5 steps of 255 in total, and 0.08 about 20.
    static float Change(const Shot& before, const Shot& after, const Vec2& at)
    {
        const Vec3 d = glm::abs(after.Around(at) - before.Around(at));
        return d.r + d.g + d.b;
    }

    /// A point near `from` inside the window where the pile draws nothing, or (-1, -1).
    static Vec2 EmptySpotNear(const Vec2& from, const Shot& empty, const Shot& pile)
    {
        const Vec2 offsets[] = {{180.0f, -45.0f}, {-180.0f, -45.0f}, {0.0f, -180.0f},  {-45.0f, -260.0f},
                                {45.0f, -260.0f}, {-135.0f, -180.0f}, {135.0f, -180.0f}};
        // The default options give the size of the window, since the test opens it with the same
        // defaults.
        const FrontEndOptions window;
        for (const Vec2& offset : offsets) {
            const Vec2 spot = from + offset;
            const bool inside = spot.x >= 10.0f && spot.y >= 10.0f && spot.x <= static_cast<float>(window.width) - 10.0f &&
                                spot.y <= static_cast<float>(window.height) - 10.0f;
            // The 10 pixel margin above keeps the 7 x 7 sample inside the picture.
            if (inside && Change(empty, pile, spot) < 0.02f) {
                return spot;
            }
        }
        return {-1.0f, -1.0f};
    }

    std::filesystem::path m_dir;
    std::unique_ptr<FrontEnd> m_window = CreateWindowFrontEnd();
};

} // namespace

TEST_F(TrayPictureTest, APileADraggedWeaponUnderThePointerAndAMerge)
{
    ASSERT_TRUE(m_window->Open(FrontEndOptions{})) << "no window: is a display (Xvfb) running?";
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    BattleWindow& window = *BattleWindow::Instance();
    window.OnUPClick();
    // One second of frames lets the tray settle before the baseline picture is taken.
    Frames(60);
    const Shot empty = Take("tray_empty.png");
    ASSERT_NE(empty.surface, nullptr);

    // A fixed seed makes the pile the same on each run.
    Eng().GetRandom().Seed(3u);
    const FloorType types[] = {FloorType::Sword, FloorType::Axe, FloorType::Ring, FloorType::Shield,
                               FloorType::Dagger, FloorType::Sword, FloorType::Ring, FloorType::Dagger,
                               FloorType::Axe, FloorType::Ring, FloorType::Sword, FloorType::Shield};
    int arrival = 0;
    for (FloorType type : types) {
        // The second value cycles 0, 1, 2, so the twelve weapons are shared out four to each.
        Send::SendMsg(SendType::GetWeapon, {type, arrival++ % 3});
        Frames(40);
    }
    Send::SendMsg(SendType::GetWeapon, {FloorType::Ring, 0});
    Frames(70);
    Send::SendMsg(SendType::GetWeapon, {FloorType::Ring, 0});
    Frames(120);
    const Shot pile = Take("tray_pile.png");
    const std::vector<WeaponRef> listed = WeaponRef::Listed();
    ASSERT_GE(listed.size(), 10u);
    for (const WeaponRef& info : listed) {
        EXPECT_GT(Change(empty, pile, ImageCentre(info)), 0.08f) << ToString(info->floorType) << " not drawn";
    }

    // The last two rings (level 0) merge; first hold one over an empty cell.
    const WeaponRef held = listed[listed.size() - 2];
    const WeaponRef target = listed.back();
    const Vec2 grab = held->itemGO->GetComponent<engine::UIRect>()->ScreenCenter();
    // Chosen where the pile picture matches the empty one, so a later change at this point can
    // only come from the drag.
    const Vec2 away = EmptySpotNear(grab, empty, pile);
    ASSERT_GE(away.x, 0.0f) << "no empty spot in the tray near the held ring";
    const Vec2 imageAtRest = ImageCentre(held);
    Eng().GetInput().PointerDownAt(grab);
    // The press needs a frame to be handled before HeldWeapon can report it.
    Frames(1);
    ASSERT_EQ(window.HeldWeapon(), held->trans);
    Eng().GetInput().PointerMoveTo(away);
    Frames(2);
    const Shot dragging = Take("tray_dragging.png");
    // The image has to move by the same vector as the pointer, to within half a pixel.
    EXPECT_LT(glm::distance(ImageCentre(held) - imageAtRest, away - grab), 0.5f) << "the grab point stays under the pointer";
    EXPECT_GT(Change(pile, dragging, away), 0.15f) << "the held ring is drawn at the pointer";

    const Vec2 onto = target->itemGO->GetComponent<engine::UIRect>()->ScreenCenter();
    Eng().GetInput().PointerMoveTo(onto);
    // The drag gets a frame over the target before the release.
    Frames(1);
    Eng().GetInput().PointerUpAt(onto);
    Frames(90);
    const Shot merged = Take("tray_merged.png");
    EXPECT_EQ(target->level, 1);
    EXPECT_LT(Change(pile, merged, away), 0.02f) << "nothing left at the pointer";
    // ImageCentre now follows the level 1 child, so this looks where the new image should be.
    EXPECT_GT(Change(pile, merged, ImageCentre(target)), 0.02f) << "the target shows its new level";
    m_window->Close();
}
