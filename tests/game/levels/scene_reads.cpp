/*
 * Lets a test's thread look into the running game and click in it. The functions hand a lambda to
 * the driver's Do, which runs it with the world; the lambda copies what is wanted into locals
 * captured by reference, and these are used once Do has returned. Clicks and frames are driven
 * from outside the lambdas. SpendHint builds on the rest: it waits with RunToFullHint, clicks with
 * ClickHintDial, then looks up the part under the marker.
 */
#include "tests/game/levels/scene_reads.h"

#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

SceneView ViewScene(CGameDriver& driver)
{
    SceneView view;
    driver.Do(
        [&view](CHiddenObjectsWorld* world)
        {
            view.level = world->m_nCurrentLevel;
            // On a level of another kind the scene is null, so level is set while state and param
            // keep their defaults.
            if (CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
            {
                view.state = scene->m_nState;
                view.param = static_cast<int32_t>(scene->m_nCurrentParam);
            }
        });
    return view;
}

int32_t InGameMessageId(CGameDriver& driver)
{
    int32_t id = -1;
    driver.Do(
        [&id](CHiddenObjectsWorld* world)
        {
            // The cast gives null both for no pop-up and for one of another class; either way -1
            // is returned.
            if (const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame))
                id = popup->GetMessageId();
        });
    return id;
}

void ReadScene(CGameDriver& driver,
               const std::function<void(CHiddenObjectsWorld*, CHiddenObjectsScene*)>& read)
{
    driver.Do(
        [&read](CHiddenObjectsWorld* world)
        {
            if (CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
                read(world, scene);
        });
}

std::vector<ScreenPoint> FindableParts(CGameDriver& driver)
{
    std::vector<ScreenPoint> targets;
    // The argument is a world, so this picks the overload that takes one and does not call itself.
    driver.Do([&targets](CHiddenObjectsWorld* world) { targets = FindableParts(world); });
    return targets;
}

uint32_t FoundParts(CGameDriver& driver)
{
    uint32_t found = 0;
    driver.Do([&found](CHiddenObjectsWorld* world) { found = FoundParts(world); });
    return found;
}

bool PartFound(CGameDriver& driver, uint32_t part)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            // The null and range checks come before the index, so a part past the count reads as
            // not found.
            found = scene != nullptr && part < scene->m_nPartCount &&
                    (scene->m_pParts[part].m_nFlags & PART_FOUND) != 0;
        });
    return found;
}

void ClickHintDial(CGameDriver& driver)
{
    float dial[2] = {};
    driver.Do(
        [&dial](CHiddenObjectsWorld* world)
        {
            dial[0] = world->Hint()->m_vTimerPosition[0];
            dial[1] = world->Hint()->m_vTimerPosition[1];
        });
    driver.Click(dial[0], dial[1]);
}

bool RunToFullHint(CGameDriver& driver)
{
    bool full = false;
    // At most 600 frames; false means either that a frame failed or that the frames ran out.
    for (int i = 0; i < 600 && !full; ++i)
    {
        driver.ReadOn();
        if (!driver.RunFrames(1))
            return false;
        driver.Do(
            [&full](CHiddenObjectsWorld* world)
            {
                // A full dial counts only in play with no state change pending, so that a click
                // made next is not lost to a page.
                full = world->m_nGameState == GAME_STATE_PLAYING &&
                       world->m_nPendingGameState == GAME_STATE_NONE &&
                       world->Hint()->m_nTimerFrame == HINT_TIMER_FULL;
            });
    }
    return full;
}

uint32_t SpendHint(CGameDriver& driver, ScreenPoint* place)
{
    EXPECT_TRUE(RunToFullHint(driver));
    ClickHintDial(driver);
    // Gives the game frames to take the click and place the marker before it is read.
    EXPECT_TRUE(driver.RunFrames(15));
    uint32_t hinted = SCENE_NO_PART;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const CHint* hint = world->Hint();
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            // Stops at the first match, so of two parts with the same centre the lower index is
            // returned. Without a match *place is left untouched.
            for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount && hinted == SCENE_NO_PART; ++i)
            {
                const CManagedPart& part = scene->m_pParts[i];
                if (part.m_nObjectKind == scene->m_nState && (part.m_nFlags & PART_FOUND) == 0 &&
                    scene->IsEntryShown(i) && part.m_vCenter[0] == hint->m_vMarkerPosition[0] &&
                    part.m_vCenter[1] == hint->m_vMarkerPosition[1])
                {
                    hinted = i;
                    *place = SceneToScreen(world, part.m_vCenter);
                }
            }
        });
    return hinted;
}
