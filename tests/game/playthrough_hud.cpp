/*
 * Works the HUD with clicks and keys, then reads the game's state to see what they did. World
 * reads run inside driver.Do, which copies results into locals, while input and frames run between
 * those calls. The star checks share one path: find a place on the screen, click it, and look at
 * the flag of that same star. Return values tell the caller whether the walk can go on; the EXPECT
 * lines also record finer faults that do not stop it.
 */
#include "tests/game/playthrough_hud.h"

#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/object.h"
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/labels.h"
#include "game/levels/tooltip.h"
#include "game/menus/menus.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/stars.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "present/managed_part.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/mixing_hold.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <string>

namespace
{
// UseHintThenFindStar clicks the dial only once its timer frame has this value.
constexpr uint8_t HINT_DIAL_FULL = 14;
// The sample's time-over message and sound.
constexpr int32_t TIME_OVER_TEXT = 161;
constexpr uint16_t TIME_OVER_SOUND = 5;

CLevel* CurrentLevelOf(CHiddenObjectsWorld* world)
{
    // Null when there is no level or it is of another kind, so callers test it unless an earlier
    // step has proved it.
    return dynamic_cast<CLevel*>(world->CurrentLevel());
}

// The current star's place on the screen, a new one picked while the star lies outside the playfield
// (the scene may be larger than the view); false without a star.
bool StarPlace(CGameDriver& driver, ScreenPoint* place)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CLevel* level = CurrentLevelOf(world);
            const CStars* stars = world->m_pStars;
            if (level == nullptr || stars == nullptr)
                return;
            // The playfield is drawn in by the star's half diagonal so that the whole star fits.
            // With a width of 1024, a half diagonal of 30 and a menu bar of 50, x may run from 80
            // to 994.
            const float r = stars->m_fHalfDiagonal;
            const float right = static_cast<float>(world->m_pPrivate->m_nVirtualWidth) - r;
            const float bottom = static_cast<float>(world->m_pPrivate->m_nVirtualHeight) -
                                 (level->IsToolbarHidden() ? 0.0f : world->ToolbarHeight()) - r;
            const float left = (level->IsMenuBarHidden() ? 0.0f : world->MenuBarWidth()) + r;
            // The size test also ends the loop when the current star's index is past the list. The
            // 40 tries keep it finite if no star lies in view.
            for (int pick = 0; pick < 40 && level->m_nCurrentStar < level->m_aLevelStars.size(); ++pick)
            {
                const ScreenPoint at =
                    SceneToScreen(world, level->m_aLevelStars[level->m_nCurrentStar].m_vPosition);
                if (at.x >= left && at.x <= right && at.y >= r && at.y <= bottom)
                {
                    *place = at;
                    found = true;
                    return;
                }
                // This changes the level's own current star, so the place found belongs to the
                // star that the click will meet.
                level->PickNextStar();
            }
        });
    return found;
}

bool StarFound(CGameDriver& driver, uint16_t star)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CLevel* level = CurrentLevelOf(world);
            // The index is checked first because the level may be gone or hold fewer stars by the
            // time this is asked.
            found = level != nullptr && star < level->m_aLevelStars.size() &&
                    (level->m_aLevelStars[star].m_nFlags & PART_FOUND) != 0;
        });
    return found;
}

// One click on the current star: the level takes it.
bool ClickStar(CPlaythroughRun& run)
{
    CGameDriver& driver = run.Driver();
    ScreenPoint at;
    uint16_t star = LEVEL_NO_STAR;
    if (!StarPlace(driver, &at))
        return false;
    // Noted before the click, since the level may have another current star afterwards. The level
    // needs no null test here: StarPlace has just found it, and no frame ran in between.
    driver.Do([&star](CHiddenObjectsWorld* world) { star = CurrentLevelOf(world)->m_nCurrentStar; });
    run.Frames(20);
    run.Picture("star_shown");
    driver.Click(at.x, at.y);
    run.Frames(2);
    return StarFound(driver, star);
}

uint16_t HintCount(CGameDriver& driver)
{
    uint16_t count = 0;
    driver.Do([&count](CHiddenObjectsWorld* world) { count = world->Hint()->m_nCount; });
    return count;
}

int ClockSeconds(CGameDriver& driver)
{
    // -1 stands for no running clock, which keeps it apart from a clock that has reached 0.
    int seconds = -1;
    driver.Do(
        [&seconds](CHiddenObjectsWorld* world)
        {
            CGameTimer* timer = world->GameTimer();
            if (timer != nullptr && timer->m_nTimerState == TOOLTIP_OPEN)
                seconds = timer->ShownSeconds();
        });
    return seconds;
}
} // namespace

std::array<float, 2> ClockTextPoint(CHiddenObjectsWorld* world, float across)
{
    const CGameTimer* timer = world->GameTimer();
    // For a clock 80 units high, d is 10: the point lies 10 in from the left, 10 down and 10 deep.
    // The offset across is added before the clock's matrix is applied, so it is scaled and moved
    // with the clock.
    const float d = timer->m_vSize[1] * 0.125f;
    const float corner[3] = {timer->m_vPosition[0] + d + across, timer->m_vPosition[1] + d, d};
    float at[3];
    world->m_pPrivate->m_p3DMath->Vec3TransformPoint(at, corner, world->GameData()->m_mFitClock);
    return {at[0], at[1]};
}

bool UseHintThenFindStar(CPlaythroughRun& run)
{
    CGameDriver& driver = run.Driver();
    bool full = false;
    // The dial is read before each frame, so one that is full already costs no frames.
    for (int i = 0; i < 400 && !full; ++i)
    {
        driver.Do([&full](CHiddenObjectsWorld* world)
                  { full = world->Hint()->m_nTimerFrame == HINT_DIAL_FULL; });
        if (!full && !run.Frames(1))
            return false;
    }
    if (!full)
        return false;
    const uint16_t before = HintCount(driver);
    ClickHintDial(driver);
    run.Frames(2);
    // For example, 3 hints become 2 here and 3 again after the star. The subtraction is done in
    // int, so starting from 0 hints it expects -1, which no count equals.
    EXPECT_EQ(HintCount(driver), before - 1);
    if (!ClickStar(run))
        return false;
    run.Frames(10);
    run.Picture("star_found_hint");
    // The star gives the spent hint back.
    EXPECT_EQ(HintCount(driver), before);
    return HintCount(driver) == before;
}

bool FindStarForSeconds(CPlaythroughRun& run)
{
    CGameDriver& driver = run.Driver();
    // Read before the star is clicked, because ClickStar's own frames already run the clock down.
    const int before = ClockSeconds(run.Driver());
    if (before < 0 || !ClickStar(run))
        return false;
    run.Frames(2);
    run.Picture("star_found_seconds");
    uint32_t perStar = 0;
    driver.Do([&perStar](CHiddenObjectsWorld* world) { perStar = world->GameData()->m_nSecondsPerStar; });
    // The clicks' frames took a few seconds off meanwhile.
    const int after = ClockSeconds(driver);
    // With 100 seconds before and 30 per star, the clock must show more than 125. The return value
    // asks less, just a gain, so a short gain is recorded as a failure without ending the walk.
    EXPECT_GT(after, before + static_cast<int>(perStar) - 5) << before << " -> " << after;
    return after > before;
}

std::vector<uint32_t> ReadSpokenIntro(CPlaythroughRun& run, int limit)
{
    CGameDriver& driver = run.Driver();
    std::vector<uint32_t> kinds;
    // Start of the page recorded last. A page stays up for many frames, and comparing the pointers
    // makes it count once; the text behind them is not read.
    const WCHAR* lastPage = nullptr;
    // The limit counts turns of this loop, not frames: a turn that records a speaker runs 20
    // frames more.
    for (int i = 0; i < limit; ++i)
    {
        const GameState state = driver.State();
        if (state == GAME_STATE_PLAYING)
            break;
        bool spoken = false;
        uint32_t kind = 0;
        const WCHAR* page = nullptr;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                // A page counts as spoken only if its pop-up is anchored to a label, the labels
                // are visible and that label can be read. Otherwise page stays null and spoken
                // false for this turn.
                CPopupText* popup = CHiddenObjectsWorld::PopupText(world->m_pPopupWaiting);
                PopupLabel label = {};
                if (popup == nullptr || popup->m_nAnchor == -1 || world->m_pLabels == nullptr ||
                    !world->m_pLabels->m_bVisible || !world->m_pLabels->GetLabel(popup->m_nAnchor, &label))
                    return;
                page = popup->m_pPageStart;
                kind = label.m_nKind;
                spoken =
                    popup->m_nPopupState == POPUP_TEXT_REVEALING || popup->m_nPopupState == POPUP_TEXT_SHOWN;
            });
        if (state == GAME_STATE_LEVEL_INTRO && spoken && page != lastPage)
        {
            // The speaker's picture slides in and the bubble fades in first.
            run.Frames(20);
            run.Picture("speaker_" + std::to_string(kinds.size()));
            kinds.push_back(kind);
            lastPage = page;
            driver.Key(VK_RETURN);
        }
        else if (state == GAME_STATE_LEVEL_INTRO && i % 15 == 14)
            driver.Key(VK_RETURN);
        if (!run.Frames(1))
            break;
    }
    return kinds;
}

bool ToolbarShowsPictures(CPlaythroughRun& run)
{
    bool pictures = false;
    run.Driver().Do(
        [&pictures](CHiddenObjectsWorld* world)
        {
            const CToolbar* toolbar = world->Toolbar();
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            if (toolbar == nullptr || scene == nullptr ||
                toolbar->m_nDisplayMode != TOOLBAR_MODE_IMAGES_AND_TEXTS)
                return;
            const C3DObject* picture = scene->GetToolbarPicture();
            // Counted so that a band with no shown entry does not pass as showing pictures.
            uint32_t shown = 0;
            for (const ToolbarItem& item : toolbar->m_aItems)
            {
                if (!item.m_bShown)
                    continue;
                ++shown;
                // An entry of another scene is recorded as a failure but does not change the
                // answer; a subset index out of range does, by leaving pictures false.
                EXPECT_EQ(static_cast<int32_t>(item.m_nSceneIndex), world->m_nCurrentLevel);
                if (picture == nullptr ||
                    item.m_nObjectIndex >= const_cast<C3DObject*>(picture)->GetSubsetCount())
                    return;
            }
            pictures = shown > 0;
        });
    if (pictures)
        run.Picture("toolbar_pictures");
    return pictures;
}

C3DContainer* ShownStopButton(CHiddenObjectsWorld* world)
{
    CMenus* menus = world->Menus();
    C3DContainer* button = menus != nullptr && menus->m_pGameButtons != nullptr
                               ? menus->m_pGameButtons->FindById(GAME_BUTTON_STOP)
                               : nullptr;
    // A button that exists but is hidden gives null as well, so callers need a single test.
    return button != nullptr && button->IsVisible() ? button : nullptr;
}

// The order matters: the button is measured and its pixels are read while it still shows, the
// mixing is held, and only then does the click come. The param noted at the start is compared once
// play is back.
bool ClickStopButton(CPlaythroughRun& run)
{
    CGameDriver& driver = run.Driver();
    float at[3] = {};
    bool shown = false;
    int32_t param = -1;
    // The picture's half width and the virtual width.
    float picture = 0.0f, width = 1.0f;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            C3DContainer* button = ShownStopButton(world);
            if (button == nullptr)
                return;
            CMenus* menus = world->Menus();
            button->GetWorldPosition(at);
            shown = true;
            if (CLevel* level = CurrentLevelOf(world))
                param = static_cast<int32_t>(level->m_nCurrentParam);
            // The button stands three small borders in from the top right corner, its picture on the
            // screen, right of the clock at its height.
            const float W = static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
            const float B = menus->m_fBorderSize;
            // With a width of 1024, a border of 10 and a ratio of 1, the centre stands at x = 994,
            // and y = 30 by the next line.
            EXPECT_FLOAT_EQ(at[0], W - 3.0f * B * menus->m_fSmallBorderRatioX);
            EXPECT_FLOAT_EQ(at[1], 3.0f * B * menus->m_fSmallBorderRatioY);
            picture = menus->m_fSmallButtonHalf;
            width = W;
            EXPECT_LE(at[0] + picture, W);
            EXPECT_GE(at[1] - picture, 0.0f);
            const float half = menus->m_fNormalButtonHalf;
            // Half the clock's width across from the text's centre gives a point near the clock's
            // right end. For a button half of 20, the button must stand less than 60 to the right
            // of it and less than 20 above or below.
            const std::array<float, 2> right = ClockTextPoint(world, world->GameTimer()->m_vSize[0] / 2);
            EXPECT_GT(at[0], right[0]);
            EXPECT_LT(at[0] - right[0], 3 * half);
            EXPECT_LT(std::fabs(at[1] - right[1]), half);
        });
    if (!shown)
        return false;
    run.Picture("stop_button");
    // Each quarter of the button's picture shows its red disc: none is cut off by the screen's edge.
    const CGameDriver::Frame frame = driver.ReadFrame();
    // Frame pixels per virtual unit: a frame 2048 wide over a virtual width of 1024 gives 2, so x
    // = 994 is read at column 1988. The same factor serves for y.
    const float pixels = static_cast<float>(frame.width) / width;
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        // The position is the picture's centre. Quarters 0 and 1 are the upper left and right, 2
        // and 3 the lower ones.
        const float x0 = at[0] + (quarter % 2 == 0 ? -picture : 0.0f),
                    y0 = at[1] + (quarter < 2 ? -picture : 0.0f);
        int red = 0;
        for (float y = y0; y < y0 + picture; y += 1.0f)
            for (float x = x0; x < x0 + picture; x += 1.0f)
            {
                // A point outside the frame yields no pixel and adds nothing, so a part beyond the
                // edge lowers the count.
                const auto pixel = frame.At(static_cast<int>(x * pixels), static_cast<int>(y * pixels));
                red += pixel && (*pixel)[0] > 150 && (*pixel)[1] < 100 && (*pixel)[2] < 100;
            }
        // For a half width of 20, a quarter has 400 samples and more than 100 must be red. A
        // quarter disc fills about 78 percent of its square, which leaves room for a symbol and
        // soft edges.
        EXPECT_GT(red, picture * picture / 4) << "quarter " << quarter << " of the stop button";
    }
    // The mixing is held from before the click until the check has looked.
    const auto timeOverSound = [](CHiddenObjectsWorld* world) {
        return world->m_pSoundsManager != nullptr ? world->m_pSoundsManager->GetSound(TIME_OVER_SOUND)
                                                  : nullptr;
    };
    bool held = false;
    // A sound that was playing already would prove nothing about the click, so silence beforehand
    // is part of the result.
    bool silentBefore = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CSoundBuffer* sound = timeOverSound(world);
            silentBefore = sound != nullptr && !sound->IsPlaying();
            held = HoldMixing(world, true);
        });
    // These checks do not return, as leaving here would keep the mixing held for the rest of the
    // run.
    EXPECT_TRUE(held);
    EXPECT_TRUE(silentBefore);
    driver.Click(at[0], at[1]);
    run.Frames(1);
    // The clock stops, the time-over sound plays and its message shows before the param is loaded again.
    bool stopped = false;
    bool sounding = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            // The state and the sound are read in the same call, one frame after the click and
            // before the mixing is let go.
            stopped = world->GameTimer()->m_nTimerState != TOOLTIP_OPEN;
            CSoundBuffer* sound = timeOverSound(world);
            sounding = silentBefore && sound != nullptr && sound->IsPlaying();
            if (held)
                HoldMixing(world, false);
        });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(sounding);
    if (!run.Until(GAME_STATE_LEVEL_MESSAGE, 30))
        return false;
    // Stays -1 if the pop-up in play is missing or of another kind, which cannot equal the
    // expected text.
    int32_t message = -1;
    driver.Do(
        [&message](CHiddenObjectsWorld* world)
        {
            if (const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame))
                message = popup->GetMessageId();
        });
    EXPECT_EQ(message, TIME_OVER_TEXT);
    run.Frames(20);
    run.Picture("time_over");
    // Read as a player reads it; then the param is loaded again.
    for (int i = 0; i < 300 && driver.State() == GAME_STATE_LEVEL_MESSAGE; ++i)
    {
        if (i % 10 == 5)
            driver.ReadOn();
        run.Frames(1);
    }
    if (!run.ToPlay(300))
        return false;
    // Starts at another value than param's -1, so two values that were not read do not count as
    // equal.
    int32_t after = -2;
    driver.Do([&after](CHiddenObjectsWorld* world)
              { after = static_cast<int32_t>(CurrentLevelOf(world)->m_nCurrentParam); });
    EXPECT_EQ(after, param);
    run.Picture("stopped_param_again");
    // Repeats the main checks so that the caller learns of them; faults in the button's place, its
    // pixels or the hold show only through the EXPECT lines.
    return stopped && sounding && message == TIME_OVER_TEXT && after == param;
}
