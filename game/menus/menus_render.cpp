// The menus' frame: the page drawn, the pointer turned into a page change, a slider move, a world
// operation or an action for the world, the text entry and the online step.
#include "core/managed_world.h"
#include "core/managed_world_window.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "game/menus/click_target.h"
#include "game/menus/menus.h"
#include "game/online/web_scoring.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "present/brightness_manager.h"
#include "present/screenshot.h"
#include "present/strings_manager.h"
#include "sound/sound_engine.h"

#include <cmath>

namespace
{
// How far a slider moves between two click sounds.
constexpr float kSliderSoundStep = 0.075f;

// An id is a base number with part bits combined into it. Masking with MENU_PART_SHOWN_MASK keeps
// only those bits, so a bare id gives 0, which OnItemClick treats as the item itself.
uint32_t PartOf(uint32_t id)
{
    return id & MENU_PART_SHOWN_MASK;
}

// The frame or the main part of an item: both act as the item itself.
bool IsItem(uint32_t id, uint32_t base)
{
    return id == base || id == (base | MENU_PART_MAIN);
}
} // namespace

void CMenus::Update()
{
    // Compares the window mode remembered for the page with the current one, and sets the page
    // again when they differ. This comes before the base update, so that update already works on
    // the refreshed page.
    if ((m_nPage == MENU_PAGE_OPTIONS || m_nPage == MENU_PAGE_OPTIONS_INGAME) &&
        m_bPageFullscreen != (m_pPrivate->m_bFullscreen != 0))
        RefreshPage();
    CMenuDialog::Update();
}

void CMenus::PlayClickSound()
{
    CMenuDialog::PlayClickSound();
}

void CMenus::RefreshPage()
{
    CMenuDialog::SetPage(m_nPage);
}

void CMenus::SetPage(uint32_t page)
{
    CMenuDialog::SetPage(static_cast<MenuPage>(page));
}

void CMenus::SetOnlineStep(uint32_t step)
{
    m_nOnlineStep = step;
}

// Draws first and handles the pointer afterwards, so a page change made here is first drawn by the
// next call. With the button held only sliders react; a click is looked for only when it is up.
// The click sound waits until the text entry has run, which can cancel it.
void CMenus::Render()
{
    bool click = false;
    CMenuDialog::Render();
    const CWorldPrivate* p = m_pPrivate;
    if (p->m_abMouseDown[0])
    {
        if (C3DContainer* held = ContainerUnderDrag(m_pItemContainer, p))
            DragSlider(held->GetId(), held);
    }
    else if (C3DContainer* clicked = ContainerUnderClick(m_pItemContainer, p))
    {
        // Ids without an effect play nothing.
        OnItemClick(clicked->GetId());
        click = m_bClickTaken;
    }
    // A confirmed entry plays the click sound itself.
    if (RunTextEntry())
        click = false;
    // Runs after the click handling, so a step set by SubmitScores in this frame is already seen
    // here.
    RunOnlineStep();
    if (click)
        PlayClickSound();
}

// Applies a slider's position at once, on each frame the button is held over it, and clicks when
// it has moved far enough. Containers that are no slider leave through the default case without
// effect.
void CMenus::DragSlider(uint32_t id, C3DContainer* slider)
{
    CHiddenObjectsWorld* game = dynamic_cast<CHiddenObjectsWorld*>(World());
    const bool audio = GetSoundEngine(m_pPrivate) != nullptr;
    // Points to the position at which this slider last made a sound.
    float* last = nullptr;
    float v = 0.0f;
    switch (id)
    {
    case MENU_ID_MUSIC:
        if (!audio || game == nullptr)
            return;
        v = GetSliderPosition(slider);
        game->SetMusicVolume(v, true);
        game->m_fMusicVolume = v;
        last = &m_afSliderSound[0];
        break;
    case MENU_ID_SOUND:
        if (!audio || game == nullptr)
            return;
        v = GetSliderPosition(slider);
        game->SetSoundVolume(v);
        game->m_fSoundVolume = v;
        last = &m_afSliderSound[1];
        break;
    case MENU_ID_BRIGHTNESS:
    {
        CManagedWorld* world = World();
        if (world == nullptr || world->m_pBrightnessManager == nullptr)
            return;
        v = GetSliderPosition(slider);
        // Scales the position to a byte and drops the fraction: 0.5 becomes 127 and 1.0 becomes
        // 255. The position must lie between 0 and 1, as the cast has no defined result for values
        // outside the byte's range.
        world->m_pBrightnessManager->SetBrightness(static_cast<uint8_t>(v * 255.0f));
        // Copied back from the manager rather than from v, so the game's value matches what the
        // manager holds. The slider also works without the game's world.
        if (game != nullptr)
            game->m_nBrightness = world->m_pBrightnessManager->m_nBrightness;
        last = &m_afSliderSound[2];
        break;
    }
    default:
        return;
    }
    // The reference moves only when a sound plays, so slow drags add up. From 0.50, a move to 0.55
    // is silent; reaching 0.58 is a step of 0.08, which clicks and makes 0.58 the new reference.
    if (std::fabs(*last - v) > kSliderSoundStep)
    {
        *last = v;
        PlayClickSound();
    }
}

void CMenus::ToggleFullscreen()
{
    const MainWindowOperations* operations = GetMainWindowOperations();
    CManagedWorld* world = World();
    // Asks for the opposite of the current mode. If the window can't be recreated, the program is
    // told to end; PostQuitMessage only queues that request, so SetPage below still runs.
    if (operations == nullptr || operations->pfnRecreateMainWindow == nullptr || world == nullptr ||
        Failed(operations->pfnRecreateMainWindow(world, GAME_CLASS_NAME, GAME_CLASS_NAME,
                                                 m_pPrivate->m_bFullscreen ? 0 : 1)))
        PostQuitMessage(0);
    SetPage(m_nPage);
}

// Splits the id into base and part, then tries the special cases in order: profile slots,
// languages, erase parts, the name part, and last the general switch. m_bClickTaken starts true
// and is cleared only without game data or for an unknown id; Render reads it to decide on the
// click sound.
void CMenus::OnItemClick(uint32_t id)
{
    HiddenObjectsGameData* data = GameData();
    CHiddenObjectsWorld* game = dynamic_cast<CHiddenObjectsWorld*>(World());
    m_bClickTaken = true;
    const uint32_t part = PartOf(id);
    const uint32_t base = id & ~MENU_PART_SHOWN_MASK;
    // The cases below and OnConfirm use the game data without testing it again, so this check must
    // stay ahead of them.
    if (data == nullptr)
    {
        m_bClickTaken = false;
        return;
    }
    // The world's operations need the game's world; the pages change without it.
    const auto withGame = [game](void (*operation)(CHiddenObjectsWorld*))
    {
        if (game != nullptr)
            operation(game);
    };
    // Unsigned, so it wraps for a base below the first slot; the range test must pass before the
    // value is used.
    const uint32_t slot = base - MENU_ID_PROFILE_SLOT;
    if (base >= MENU_ID_PROFILE_SLOT && base < MENU_ID_PROFILE_SLOT + PROFILE_SLOT_COUNT &&
        part != MENU_PART_THIRD)
    {
        // Must be read before the slot is changed. With slot 0 current, a click on the erase part
        // of slot 1 only selects slot 1 and refreshes the page; a second click there can open the
        // erase page.
        const bool current = data->m_nProfileSlot == slot;
        data->m_nProfileSlot = static_cast<uint8_t>(slot);
        if (part == MENU_PART_SECOND)
            SetPage(MENU_PAGE_PROFILE_NAME);
        else if (part == MENU_PART_FOURTH)
        {
            // The erase part shows in its own colour on the current slot only.
            const MenuItem* item = nullptr;
            for (const MenuItem& candidate : m_aPageItems)
                if (candidate.m_nId == base)
                    item = &candidate;
            // An item that isn't on the page counts as grey too. A part's grey flag is its own bit
            // shifted up by MENU_PART_GREY_SHIFT.
            const bool grey = item == nullptr || item->m_nState == MENU_STATE_DIMMED ||
                              (item->m_nParts & (MENU_PART_FOURTH << MENU_PART_GREY_SHIFT)) != 0;
            SetPage(current && !grey ? MENU_PAGE_ERASE_PROFILE : m_nPage);
        }
        else if (!current)
            SetPage(m_nPage);
        return;
    }
    if (base >= MENU_ID_LANGUAGE && base < MENU_ID_LANGUAGE + LANGUAGE_COUNT &&
        (part == 0 || part == MENU_PART_MAIN || part == MENU_PART_SECOND))
    {
        const uint32_t language = base - MENU_ID_LANGUAGE;
        const CManagedWorld* world = World();
        const CStringsManager* strings = world != nullptr ? world->m_pStringsManager : nullptr;
        // A change is requested only for a different language, or when there is no strings manager
        // to compare with. The page goes back either way.
        if (game != nullptr && (strings == nullptr || language != strings->m_nLanguage))
            game->RequestLanguage(language);
        Back();
        return;
    }
    // The fourth part of a game or account item leads to its erase page, while the bare item does
    // something else: 0x38 alone opens the replay page. Other bases go on to the switch below.
    if (part == MENU_PART_FOURTH)
    {
        switch (base)
        {
        case 0x0D:
        case 0x38:
            SetPage(MENU_PAGE_ERASE_GAME);
            return;
        case 0x0E:
        case 0x0F:
        case 0x39:
            SetPage(MENU_PAGE_ERASE_TIMED_GAME);
            return;
        case MENU_ID_ACCOUNT_TEXT:
            SetPage(MENU_PAGE_FORGET_ACCOUNT);
            return;
        default:
            break;
        }
    }
    if (id == (6 | MENU_PART_SECOND))
    {
        SetPage(MENU_PAGE_PROFILE_NAME);
        return;
    }
    const bool item = IsItem(id, base);
    // The frame and the main part are looked up by the bare base. Other parts keep their bits, so
    // the second part of item 2 doesn't match case 2.
    switch (item ? base : id)
    {
    case 2:
        SetPage(MENU_PAGE_PLAY);
        break;
    case 3:
        SetPage(data->m_bRegistered ? MENU_PAGE_ACCOUNT : MENU_PAGE_OFFER_ACCOUNT);
        break;
    case 6:
        SetPage(MENU_PAGE_PROFILES);
        break;
    case 7:
        SetPage(m_nPage == MENU_PAGE_PAUSE ? MENU_PAGE_OPTIONS_INGAME : MENU_PAGE_OPTIONS);
        break;
    case 8:
        m_nAction = MENU_ACTION_MORE_GAMES;
        break;
    case 9:
        SetPage(MENU_PAGE_QUIT);
        break;
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
    case MENU_ACTION_CREDITS:
    case MENU_ACTION_LEGALS:
        // These ids double as MenuAction values and are cast directly, so the enum and the case
        // labels must keep the same numbers.
        m_nAction = static_cast<MenuAction>(base);
        break;
    case 0x11:
        withGame([](CHiddenObjectsWorld* world) { world->QuitToTitle(); });
        break;
    case 0x12:
        withGame([](CHiddenObjectsWorld* world) { world->ResumeGame(); });
        break;
    case 0x13:
        withGame([](CHiddenObjectsWorld* world) { world->ShowTutorial(DEVELOPER_TUTORIAL); });
        break;
    case 0x15:
        withGame([](CHiddenObjectsWorld* world)
                 { world->RequestWebPage(world->GameData()->m_szMainWebSite); });
        break;
    case 0x16:
        SetPage(MENU_PAGE_OFFER_SCORES);
        break;
    case MENU_ID_LOGIN_PROMPT:
    case MENU_ID_PASSWORD_PROMPT:
    case MENU_ID_EMAIL_PROMPT:
        FinishEntry();
        break;
    case MENU_ID_FIELD:
        // Does nothing, but still counts as a taken click, unlike the default case.
        break;
    case 0x2A:
        SetPage(MENU_PAGE_LANGUAGE);
        break;
    case 0x2D:
    case 0x2E:
        ToggleFullscreen();
        break;
    case MENU_ID_NAME_PROMPT:
        SetPage(MENU_PAGE_PROFILE_NAME);
        break;
    case 0x36:
        SetPage(MENU_PAGE_ERASE_GAME);
        break;
    case 0x37:
        SetPage(MENU_PAGE_ERASE_TIMED_GAME);
        break;
    case 0x38:
        SetPage(MENU_PAGE_REPLAY_GAME);
        break;
    case 0x39:
        SetPage(MENU_PAGE_REPLAY_TIMED_GAME);
        break;
    case 0x40:
        OnConfirm();
        break;
    case 0x41:
        if (m_nPage == MENU_PAGE_QUIT)
            withGame([](CHiddenObjectsWorld* world) { world->RequestWebPage(u""); });
        Back();
        break;
    case 0x42:
        if (m_nPage == MENU_PAGE_OFFER_ACCOUNT)
        {
            data->m_szPassword[0] = 0;
            data->m_szEmail[0] = 0;
            SetPage(MENU_PAGE_LOGIN);
        }
        else if (m_nPage == MENU_PAGE_OFFER_SCORES)
            SubmitScores();
        break;
    case 0x43:
    case DIALOG_CODE_CLOSE:
    case DIALOG_CODE_CLOSE_EX:
        Back();
        break;
    case DIALOG_CODE_PREVIOUS:
        Previous();
        break;
    case DIALOG_CODE_NEXT:
    case DIALOG_CODE_NEXT_EX:
        Validate();
        break;
    default:
        m_bClickTaken = false;
        break;
    }
}

// Carries out the question asked by the current page, so m_nPage must still be that page when this
// runs. The game data must exist, which OnItemClick has checked.
void CMenus::OnConfirm()
{
    HiddenObjectsGameData* data = GameData();
    CHiddenObjectsWorld* game = dynamic_cast<CHiddenObjectsWorld*>(World());
    // The remainder keeps the slot inside the profile range whatever number is stored.
    const uint32_t slot = data->m_nProfileSlot % PROFILE_SLOT_COUNT;
    switch (m_nPage)
    {
    case MENU_PAGE_QUIT:
        if (game != nullptr)
            game->QuitGame();
        break;
    case MENU_PAGE_ERASE_PROFILE:
        if (game != nullptr)
        {
            // A whole profile is deleted in both play modes with 1 as the last argument; erasing a
            // single game deletes one mode with 0.
            game->DeleteProfile(PLAY_MODE_NORMAL, slot, 1);
            game->DeleteProfile(PLAY_MODE_TIMED, slot, 1);
        }
        SetPage(MENU_PAGE_PROFILES);
        break;
    case MENU_PAGE_ERASE_GAME:
    case MENU_PAGE_ERASE_TIMED_GAME:
        if (game != nullptr)
            game->DeleteProfile(m_nPage == MENU_PAGE_ERASE_GAME ? PLAY_MODE_NORMAL : PLAY_MODE_TIMED, slot,
                                0);
        SetPage(MENU_PAGE_PLAY);
        break;
    case MENU_PAGE_REPLAY_GAME:
    case MENU_PAGE_REPLAY_TIMED_GAME:
    {
        const bool normal = m_nPage == MENU_PAGE_REPLAY_GAME;
        // The records lie mode by mode, three slots each: mode value 1 with slot 2 gives index 5.
        ProfileData& record = data->m_aProfiles[(normal ? PLAY_MODE_NORMAL : PLAY_MODE_TIMED) * 3 + slot];
        record.m_bStarted = 1;
        record.m_bFinished = 0;
        m_nAction = normal ? MENU_ACTION_NEW_GAME : MENU_ACTION_NEW_TIMED_GAME;
        break;
    }
    case MENU_PAGE_FORGET_ACCOUNT:
        data->m_bRegistered = 0;
        data->m_szLogin[0] = 0;
        data->m_szPassword[0] = 0;
        data->m_szEmail[0] = 0;
        SetPage(MENU_PAGE_MAIN);
        break;
    default:
        break;
    }
}

// Without a score client the sending page is still opened; RunOnlineStep then finds no client and
// replaces it with the connection error.
void CMenus::SubmitScores()
{
    if (CWebScoring* scoring = ScoreClient())
    {
        scoring->ResetState();
        scoring->QueueScores(255, 255);
    }
    m_nOnlineStep = ONLINE_STEP_SEND_SCORES;
    SetPage(MENU_PAGE_SENDING_SCORES);
}

// Advances the online exchange by at most one step per Render. It holds still during a screenshot
// fade and while a request is running, leaving the step unchanged so that the next frame tries
// again.
void CMenus::RunOnlineStep()
{
    CManagedWorld* world = World();
    if (m_nOnlineStep == ONLINE_STEP_IDLE || world == nullptr ||
        (world->m_pScreenshot != nullptr && world->m_pScreenshot->m_fFadeRatio != 0.0f))
        return;
    CWebScoring* scoring = ScoreClient();
    const auto fail = [this]
    {
        // Going idle stops further steps, so the error page isn't set again on each frame.
        m_nOnlineStep = ONLINE_STEP_IDLE;
        SetPage(MENU_PAGE_CONNECTION_ERROR);
    };
    if (scoring == nullptr)
    {
        fail();
        return;
    }
    if (scoring->m_nRequest != SCORE_REQUEST_NONE)
        return;
    switch (m_nOnlineStep)
    {
    case ONLINE_STEP_SEND_USER:
        m_nOnlineStep = ONLINE_STEP_SEND_USER_NEXT;
        break;
    case ONLINE_STEP_SEND_USER_NEXT:
        m_nOnlineStep = ONLINE_STEP_USER_SENT;
        if (Failed(scoring->SendUser()))
            fail();
        break;
    case ONLINE_STEP_SEND_SCORES:
        // Only moves on. A click's step passes here in the click's own frame, so the sending page
        // is drawn once before the next call starts the request.
        m_nOnlineStep = ONLINE_STEP_SEND_SCORES_NEXT;
        break;
    case ONLINE_STEP_SEND_SCORES_NEXT:
        // Set before sending, because fail() resets the step to idle; setting it afterwards would
        // overwrite that.
        m_nOnlineStep = ONLINE_STEP_SCORE_SENT;
        // With no score queued there is nothing to send: the client is reset and the account page
        // shown.
        if (scoring->m_listScores.GetFirst() == nullptr)
        {
            scoring->ResetState();
            SetPage(MENU_PAGE_ACCOUNT);
        }
        else if (Failed(scoring->SendNext()))
            fail();
        break;
    default:
        break;
    }
}
