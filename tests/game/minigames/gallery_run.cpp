/*
 * Scores are read from the level through the driver, and the wait for escaping pests polls that
 * score before each frame it runs.
 */
#include "tests/game/minigames/gallery_run.h"

#include "game/minigames/shoot_level.h"
#include "tests/game/levels/level_solvers.h"

int32_t GalleryScore(CGameDriver& driver)
{
    int32_t score = 0;
    driver.Do([&score](CHiddenObjectsWorld* world)
              { score = LevelOf<CShoot>(world, GALLERY_LEVEL)->m_Gallery.m_nScore; });
    return score;
}

int32_t GalleryFailScore(CGameDriver& driver)
{
    int32_t fail = 0;
    driver.Do(
        [&fail](CHiddenObjectsWorld* world)
        { fail = LevelOf<CShoot>(world, GALLERY_LEVEL)->CurrentKindParam()->m_Tail.m_Rules.m_nFailScore; });
    return fail;
}

bool LetPestsEscapeTo(CGameDriver& driver, int32_t low)
{
    // A score already at the low runs no frame; the cap of 6000 ends a wait in which it never
    // falls.
    for (int frame = 0; frame < 6000 && GalleryScore(driver) > low; ++frame)
    {
        driver.ReadOn();
        if (!driver.RunFrames(1))
            return false;
    }
    // The loop also ends at the cap, whose last frame may still have reached the low.
    return GalleryScore(driver) <= low;
}
