/*
 * Builds the game on top of the managed world, in a fixed order, and holds the state its other
 * parts share. The constructor makes the zeroed game data block and hangs it on the private block,
 * and GameData gives it back to later methods. Load starts the managed world, then the optional
 * sound, then calls LoadWorld for settings, music, brightness, font and strings, stopping at the
 * first step that fails. After that, Update runs the frames while the window has focus, and
 * SetGameState with ApplyPendingState moves the game between states, at once or deferred.
 */
#include "game/hidden_objects_world.h"

#include "core/format_string.h"
#include "core/log.h"
#include "core/param.h"
#include "core/platform_tables.h"
#include "core/stubs.h"
#include "core/text.h"
#include "core/timer_factor.h"
#include "platform/win32/windows.h"
#include "present/brightness_manager.h"
#include "present/font_loaders.h"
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
// Archive storage for files and textures.
constexpr uint32_t GAME_STORAGE_FLAGS = 0x2422;
// These sizes stand in when no game settings are loaded or the keys are absent.
constexpr float DEFAULT_BACKGROUND_WIDTH = 1024.0f;
constexpr float DEFAULT_BACKGROUND_HEIGHT = 768.0f;

// Bounds the platform number before it indexes the table: a number equal to PLATFORM_TABLE_SIZE or
// above gives null, so callers must test the result.
const PlatformRow* PlatformRowOf(uint32_t platform)
{
    return platform < PLATFORM_TABLE_SIZE ? &PlatformTable[platform] : nullptr;
}
} // namespace

CHiddenObjectsWorld* CreateWorld()
{
    // Plain new would throw when memory runs out; the nothrow form gives the null that callers are
    // told to expect.
    return new (std::nothrow) CHiddenObjectsWorld();
}

// The brightness 0xFFFF means that none has been chosen yet; LoadWorld swaps it for the default
// from the external settings. A value set before LoadWorld is therefore kept.
CHiddenObjectsWorld::CHiddenObjectsWorld()
    : m_nLanguage(LANGUAGE_NONE), m_fMusicVolume(1.0f), m_fSoundVolume(1.0f), m_nBrightness(0xFFFF)
{
    RegisterSoundManagers(this);
    RegisterFontManager(this);
    RegisterStringsManager(this);
    RegisterScreenManagers(this);
    if (m_pPrivate == nullptr)
        return;
    // Zero filling gives every field its start value, so just the non-zero ones are set below. The
    // block comes from calloc and must go back through free, as the destructor does.
    auto* data = static_cast<HiddenObjectsGameData*>(std::calloc(1, sizeof(HiddenObjectsGameData)));
    // Kept as its head, the record that the scene elements read.
    m_pPrivate->m_pGameData = static_cast<ElementGameData*>(data);
    if (data == nullptr)
        return;
    data->m_nTutorialPage = FIRST_TUTORIAL_PAGE;
    data->m_bToolFlag1 = 1;
    data->m_bToolFlag2 = 1;
}

CHiddenObjectsWorld::~CHiddenObjectsWorld()
{
    if (m_pPrivate != nullptr)
    {
        // GameData turns the stored head back into the whole block, which is the pointer that
        // calloc gave. The field is cleared because the base destructor runs after this one and
        // would otherwise find a dangling pointer.
        std::free(GameData());
        m_pPrivate->m_pGameData = nullptr;
    }
}

// The cast down is valid because the constructor stores a whole HiddenObjectsGameData behind the
// head pointer. Null means that the private block or the game data is absent.
HiddenObjectsGameData* CHiddenObjectsWorld::GameData() const
{
    ElementGameData* head = GetElementGameData(m_pPrivate);
    return head != nullptr ? static_cast<HiddenObjectsGameData*>(head) : nullptr;
}

ResultCode CHiddenObjectsWorld::Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth,
                                     uint8_t fullscreen, uint8_t resizable, uint8_t vsync, uint32_t rotation,
                                     const WCHAR* dataFolder, uint16_t, uint16_t)
{
    CWorldPrivate* p = m_pPrivate;
    // LoadWorld uses both blocks without testing them again, so this check must stay ahead of it.
    if (p == nullptr || GameData() == nullptr)
        return RESULT_FAIL;
    const WCHAR* logPath = p->m_szLogPath;
    // Every image loaded from here on must have power-of-two sides.
    p->m_bTexturePow2 = 1;

    const CParam* game = p->m_pParamPath;
    // The virtual size handed to the managed world is 1024 x 768 unless the game settings name
    // another.
    const int32_t defaultWidth = game != nullptr ? game->GetInt(u"CAMERA", u"DEFAULT_WIDTH", 1024) : 1024;
    const int32_t defaultHeight = game != nullptr ? game->GetInt(u"CAMERA", u"DEFAULT_HEIGHT", 768) : 768;
    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - CManagedWorld::Load\n");
    if (Failed(CManagedWorld::Load(window, width, height, colorDepth, fullscreen, resizable, vsync, rotation,
                                   dataFolder, static_cast<uint16_t>(defaultWidth),
                                   static_cast<uint16_t>(defaultHeight))))
    {
        Log(logPath, 0, u"# CWorld::Load failed! internal error\n");
        return RESULT_FAIL;
    }

    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - LoadScreenshot\n");
    if (Failed(LoadScreenshot()))
        return RESULT_FAIL;

    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - LoadSoundsManager\n");
    // Without a sound engine the game goes on loading silently; with one, a failing sounds manager
    // ends the load.
    if (m_pSoundEngine != nullptr)
    {
        if (Failed(LoadSoundsManager()))
            return RESULT_FAIL;
        m_pSoundsManager->SetVolume(m_fSoundVolume);
    }

    Log(logPath, 0, u"# CHiddenObjectsWorld::Load - LoadWorld\n");
    if (Failed(LoadWorld()))
        return RESULT_FAIL;

    ShowCursor(TRUE);
    // The loading time does not count as a frame.
    if (m_pTimerFactor != nullptr)
        m_pTimerFactor->Update();
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::LoadWorld()
{
    CWorldPrivate* p = m_pPrivate;
    HiddenObjectsGameData* data = GameData();
    const WCHAR* logPath = p->m_szLogPath;

    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - LoadExternalParam\n");
    // The row is needed twice: its type must be desktop, and its name becomes part of the archive
    // name below. The log shows -1 for a platform number outside the table.
    const PlatformRow* platform = PlatformRowOf(m_nPlatform);
    if (platform == nullptr || platform->m_nType != PLATFORM_TYPE_DESKTOP)
    {
        Log(logPath, 0, u"# CHiddenObjectsWorld::Load failed! invalid platform type (%d)\n",
            platform != nullptr ? static_cast<int>(platform->m_nType) : -1);
        return RESULT_FAIL;
    }
    WCHAR path[MAX_PATH];
    // For an application named Game and a row named Win32 this gives
    // Data_full_Win32\Game_external_Win32.pak. The archive has to be open before the settings are
    // read, since they come out of it.
    FormatStringN(path, MAX_PATH, u"%s%s_external_%s.pak", DEFAULT_DATA_FOLDER, m_szAppName,
                  platform->m_szName);
    if (Failed(OpenExternalArchive(path)) || Failed(LoadExternalParam_FromPacker(EXTERNAL_SETTINGS_DESKTOP)))
        return RESULT_FAIL;

    if (m_pSoundEngine != nullptr && m_pSoundsManager != nullptr)
    {
        Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - OnRawSounds\n");
        if (Failed(m_pSoundsManager->OnRawSounds(u"strings/")))
            return RESULT_FAIL;
        m_pSoundsManager->SetVolume(m_fSoundVolume);
    }

    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - LoadMusicManager\n");
    if (Failed(LoadMusicManager()))
        return RESULT_FAIL;

    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - LoadBrightnessManager\n");
    if (Failed(LoadBrightnessManager()))
        return RESULT_FAIL;
    // A brightness the player already has wins over the settings. With 0xFFFF still in place the
    // external settings are asked, and BRIGHTNESS_DEFAULT serves when they are absent or lack the
    // key.
    if (m_nBrightness == 0xFFFF)
        m_nBrightness = static_cast<uint16_t>(
            m_pParamExternal != nullptr
                ? m_pParamExternal->GetInt(u"BRIGHTNESS", u"DEFAULT_BRIGHTNESS", BRIGHTNESS_DEFAULT)
                : BRIGHTNESS_DEFAULT);
    m_pBrightnessManager->SetBrightness(m_nBrightness);

    // The font kind decides the strings' mode: the font first.
    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - LoadFont\n");
    if (Failed(LoadFont(m_bCharsetFont)))
        return RESULT_FAIL;

    Log(logPath, 0, u"# CHiddenObjectsWorld::LoadWorld - LoadStringsManager\n");
    if (Failed(LoadStringsManager()))
        return RESULT_FAIL;
    CStringsManager* strings = m_pStringsManager;
    // The chosen language must be in the manager before the languages are detected and the texts
    // are read, because LoadGameStrings is called with LANGUAGE_NONE and so leaves the choice to
    // the manager.
    if (m_nLanguage != LANGUAGE_NONE)
        strings->m_nLanguage = m_nLanguage;
    // The calls run from left to right and the first failure skips the rest, so symbols and
    // line-break characters are in place before a language is loaded.
    if (Failed(strings->OnRawSymbols(m_nFontType, STRINGS_FOLDER)) ||
        Failed(strings->SetLineBreakChars(m_nFontType)) ||
        Failed(strings->DetectLanguages(m_nFontType, STRINGS_FOLDER, 0)) ||
        Failed(LoadGameStrings(LANGUAGE_NONE)))
        return RESULT_FAIL;

    // The scene elements copy the reference size when they are made, so it is read first.
    const CParam* game = p->m_pParamPath;
    data->m_fBackgroundTextureWidth =
        game != nullptr ? game->GetFloat(u"CAMERA", u"BACKGROUND_TEXTURE_WIDTH", DEFAULT_BACKGROUND_WIDTH)
                        : DEFAULT_BACKGROUND_WIDTH;
    data->m_fBackgroundTextureHeight =
        game != nullptr ? game->GetFloat(u"CAMERA", u"BACKGROUND_TEXTURE_HEIGHT", DEFAULT_BACKGROUND_HEIGHT)
                        : DEFAULT_BACKGROUND_HEIGHT;
    // Both totals start again from zero, so that levels read afterwards do not add to the sums of
    // an earlier load.
    data->m_nPartTotal = 0;
    data->m_nParamTotal = 0;
    data->m_nAppNameLength = GetAppNameA(data->m_szAppNameA);
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::LoadGameStrings(uint32_t language)
{
    if (m_pStringsManager == nullptr ||
        Failed(m_pStringsManager->OnRawLanguage(m_nFontType, STRINGS_FOLDER, language, 0)))
        return RESULT_FAIL;
    // The charset pages of the language's script and the game's other tables join here with the
    // fonts and the game texts.
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::UnloadWorld()
{
    SaveOptions();
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::Unload()
{
    // The game's part is unloaded while the managed world still stands. Its result is dropped: the
    // managed world's alone decides what is returned.
    UnloadWorld();
    return Failed(CManagedWorld::Unload()) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CHiddenObjectsWorld::Update()
{
    if (!m_pPrivate->m_bFocused)
    {
        // Restarting the clock on each unfocused frame keeps the time spent away out of the first
        // frame after focus returns.
        if (m_pTimerFactor != nullptr)
            m_pTimerFactor->Update();
        return RESULT_OK;
    }
    return CManagedWorld::Update();
}

ResultCode CHiddenObjectsWorld::Render()
{
    return StubReturnZero();
}

void CHiddenObjectsWorld::PreLoad(uint32_t value)
{
    StubEmptyArg1(value);
}

void CHiddenObjectsWorld::GetDataFolder(const WCHAR* appName, const WCHAR* dataFolder)
{
    SetStorage(GAME_STORAGE_FLAGS, GAME_CLASS_NAME, appName,
               dataFolder != nullptr ? dataFolder : DEFAULT_DATA_FOLDER, 0);
    HiddenObjectsGameData* data = GameData();
    const PlatformRow* platform = PlatformRowOf(m_nPlatform);
    // An unknown platform leaves the last piece of the prefix empty, giving "_raw.full./".
    if (data != nullptr)
        FormatStringN(data->m_szRawFolder, MAX_PATH, u"_raw.%s.%s/", u"full",
                      platform != nullptr ? platform->m_szName : u"");
}

ResultCode CHiddenObjectsWorld::LoadOptions(const WCHAR* appName, const WCHAR* dataFolder)
{
    GetDataFolder(appName, dataFolder);
    // No options file is read yet: the defaults stay, as for a missing file.
    return RESULT_FAIL;
}

ResultCode CHiddenObjectsWorld::SaveOptions()
{
    // The options file needs the strings and brightness managers, which are not made yet: nothing is
    // written.
    return RESULT_FAIL;
}

// The out buffer must hold MAX_PATH characters, as both copies are bounded by that size. A null
// out is accepted and nothing is written.
ResultCode CHiddenObjectsWorld::GetTitle(const WCHAR* name, const WCHAR* subtitle, WCHAR* out)
{
    StubEmptyArg1(name);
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

CManagedObject3D* CHiddenObjectsWorld::CurrentLevel() const
{
    // The negative test comes before the cast to unsigned. With 3 levels, indices 0 to 2 give an
    // entry, which may itself be null, while -1 and 3 give null.
    if (m_ppLevels == nullptr || m_nCurrentLevel < 0 ||
        static_cast<uint32_t>(m_nCurrentLevel) >= m_nLevelCount)
        return nullptr;
    return m_ppLevels[m_nCurrentLevel];
}

// A deferred change leaves the current and previous states alone until ApplyPendingState; a second
// deferred call before that replaces the first. The level-done and tooltip-busy marks are cleared
// at once in both cases.
void CHiddenObjectsWorld::SetGameState(GameState state, uint8_t deferred)
{
    if (deferred)
        m_nPendingGameState = state;
    else
    {
        m_nPrevGameState = m_nGameState;
        m_nGameState = state;
    }
    m_nLevelDone = 0;
    m_nTooltipBusy = 0;
}

// Call it only when a state is pending. With current A and pending B it leaves previous A, current
// B and nothing pending; a further call would make GAME_STATE_NONE current.
void CHiddenObjectsWorld::ApplyPendingState()
{
    m_nPrevGameState = m_nGameState;
    m_nGameState = m_nPendingGameState;
    m_nPendingGameState = GAME_STATE_NONE;
}

void CHiddenObjectsWorld::SetViewDirection(const float* direction)
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    // The first two components are held within -1 to 1 and the third is stored as given: (1.5,
    // -0.2, 3) becomes (1, -0.2, 3). A NaN in the first two ends as 1, since fmin returns its
    // other argument.
    data->m_vViewDirection[0] = std::fmax(-1.0f, std::fmin(direction[0], 1.0f));
    data->m_vViewDirection[1] = std::fmax(-1.0f, std::fmin(direction[1], 1.0f));
    data->m_vViewDirection[2] = direction[2];
}
