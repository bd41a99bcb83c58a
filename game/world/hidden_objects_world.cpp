/*
 * Builds and tears down the game's world object and gives typed access to what it holds. The
 * constructor registers the managers, then hangs a zero-filled game data block on the private
 * block; GameData() gets it back from there for the rest of the class. The destructor deletes what
 * is still held and frees that block last. Title and input-face lookups tolerate parts that are
 * not made.
 */
#include "game/world/hidden_objects_world.h"

#include "core/param.h"
#include "core/stubs.h"
#include "core/text.h"
#include "core/timer_factor.h"
#include "game/levels/labels.h"
#include "game/online/web_scoring.h"
#include "game/world/input_targets.h"
#include "game/world/world_helpers.h"
#include "platform/win32/windows.h"
#include "present/font_loaders.h"
#include "present/managed_object3d.h"
#include "present/screen_managers.h"
#include "present/strings_maker.h"
#include "present/strings_manager.h"
#include "present/zelph_font_charset.h"
#include "sound/sounds_manager.h"
#include "sound/world_managers.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace
{
// Deletes every element of the array without releasing it, then the array.
void DeleteElements(CManagedObject3D**& elements, uint32_t count)
{
    // The null left at the end makes a second call return here, although the caller's count is not
    // reset.
    if (elements == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        delete elements[i];
    // The array itself must come from the malloc family, while its elements must come from new.
    std::free(elements);
    elements = nullptr;
}
} // namespace

CHiddenObjectsWorld* CreateWorld()
{
    // Null covers only the world's own allocation; if the constructor's calloc fails, the world is
    // still returned, without its game data.
    return new (std::nothrow) CHiddenObjectsWorld();
}

CHiddenObjectsWorld::CHiddenObjectsWorld()
    : m_nGameState(GAME_STATE_TITLE_LOADING), m_nPrevGameState(GAME_STATE_NONE),
      m_nPendingGameState(GAME_STATE_NONE), m_bTextFirstPass(1), m_fTextScroll(0.0f), m_vTextSize{0, 0, 0},
      m_fZoom(-1.0f), m_fZoomStep(0.0f), m_bZoomToggle(0), m_vCamera{0, 0, 0}, m_bPointerDown(0),
      m_fRubberBand(0.0f), m_bCameraMove(0), m_fCameraMoveProgress(0.0f), m_vCameraTarget{0, 0, 0},
      m_fTargetZoom(-1.0f), m_fAutoCenterSpeed(0.0f), m_fAbuseTimer(0.0f), m_fPenaltyTimer(0.0f),
      m_nAbuseCount(1), m_nRequestedLanguage(LANGUAGE_NONE), m_ppLevels(nullptr), m_nLevelCount(0),
      m_nCurrentLevel(-1), m_nNextLevel(-1), m_nNextParam(-1), m_nLevelDone(0), m_ppTooltips(nullptr),
      m_nTooltipCount(0), m_nTooltipBusy(0), m_nObjectiveMessage(-1), m_nLanguage(LANGUAGE_NONE),
      m_fMusicVolume(1.0f), m_fSoundVolume(1.0f), m_nBrightness(0xFFFF)
{
    RegisterSoundManagers(this);
    RegisterFontManager(this);
    RegisterStringsManager(this);
    RegisterScreenManagers(this);
    if (m_pPrivate == nullptr)
        return;
    // No constructor runs on this memory, so each field not set below starts as zero bytes; the
    // destructor relies on this for m_pMoreGamesList, which it deletes even if no list was ever
    // read.
    auto* data = static_cast<HiddenObjectsGameData*>(std::calloc(1, sizeof(HiddenObjectsGameData)));
    // Kept as its head, the record that the scene elements read.
    m_pPrivate->m_pGameData = static_cast<ElementGameData*>(data);
    if (data == nullptr)
        return;
    data->m_nTutorialPage = FIRST_TUTORIAL_PAGE;
    data->m_bToolFlag1 = 1;
    data->m_bToolFlag2 = 1;
    data->m_nPlayMode = PLAY_MODE_NONE;
}

CHiddenObjectsWorld::~CHiddenObjectsWorld()
{
    DeleteElements(m_ppLevels, m_nLevelCount);
    DeleteElements(m_ppTooltips, m_nTooltipCount);
    delete m_pLabels;
    delete m_pGameTimer;
    DeleteWidgets();
    ReleaseCreditsText();
    ReleaseTextLines();
    if (m_pPrivate != nullptr)
    {
        // The level-time tables are reached through the records inside the block, so they must go
        // before the block is freed.
        ReleaseProfiles();
        // Also after a load that was never unloaded.
        delete m_pWebScoring;
        if (GameData() != nullptr)
            delete GameData()->m_pMoreGamesList;
        // Came from calloc, hence free and not delete. The pointer is then cleared because the
        // base destructor still runs after this body.
        std::free(GameData());
        m_pPrivate->m_pGameData = nullptr;
    }
}

const PlatformRow* CHiddenObjectsWorld::GetPlatformRow() const
{
    return PlatformRowOf(m_nPlatform);
}

HiddenObjectsGameData* CHiddenObjectsWorld::GameData() const
{
    // The cast down is valid because the constructor stores a whole HiddenObjectsGameData under
    // its head type.
    ElementGameData* head = GetElementGameData(m_pPrivate);
    return head != nullptr ? static_cast<HiddenObjectsGameData*>(head) : nullptr;
}

void CHiddenObjectsWorld::PreLoad(uint32_t value)
{
    StubEmptyArg1(value);
}

ResultCode CHiddenObjectsWorld::GetTitle(const WCHAR* name, const WCHAR* subtitle, WCHAR* out)
{
    StubEmptyArg1(name);
    // A null out is accepted as a request for nothing; otherwise it must have room for MAX_PATH
    // characters. With a strings manager, game string 1 is used and the subtitle is ignored.
    if (out == nullptr)
        return RESULT_OK;
    if (m_pStringsManager == nullptr)
        StringCopyW(out, MAX_PATH, subtitle != nullptr ? subtitle : m_szAppName);
    else
        StringCopyW(out, MAX_PATH, m_pStringsManager->GetGameString(1));
    // A charset main font's tables hold symbols: the title is turned back into characters.
    if (m_pStringsManager != nullptr && m_nFontType == FONT_TYPE_CHARSET)
        if (auto* charset = dynamic_cast<CZelphFontCharset*>(m_pFont))
            charset->RemapText(out);
    return RESULT_OK;
}

CHintInput* CHiddenObjectsWorld::HintInput() const
{
    // The cast is resolved at run time and gives null for a null m_pHint too, so one test by the
    // caller covers both cases.
    return dynamic_cast<CHintInput*>(m_pHint);
}

CToolbarInput* CHiddenObjectsWorld::ToolbarInput() const
{
    return dynamic_cast<CToolbarInput*>(m_pToolbar);
}
