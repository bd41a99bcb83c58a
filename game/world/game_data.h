#pragma once
// The game's data block, reached by every game object through the private block's m_pGameData.
#include "core/managed_world.h"
#include "game/saves/profile_data.h"
#include "platform/win32/win32_types.h"
#include "present/element_game_data.h"

#include <cstdint>

constexpr uint32_t TUTORIAL_TABLE_SIZE = 50;
constexpr uint32_t FIRST_TUTORIAL_PAGE = 47;
constexpr uint32_t INTRO_LOGO_COUNT = 4;
constexpr uint32_t LOGO_KEY_SIZE = 32;
// Seconds per extra, hidden, collection and bonus object in timed play.
constexpr uint32_t TIMED_OBJECT_KINDS = 4;
// Characters of a profile name, of the account's login and password (with the terminator) and e-mail.
constexpr uint32_t PROFILE_NAME_SIZE = 32;
constexpr uint32_t LOGIN_SIZE = 13;
constexpr uint32_t PASSWORD_SIZE = 13;
constexpr uint32_t EMAIL_SIZE = 33;
// Characters of the score service's check key, terminator included.
constexpr uint32_t SCORE_KEY_SIZE = 33;

class CParam;

// The developer flag, reference size, part total, view direction and the scene and screen-fixed views
// are in the head that the scene elements read.
struct HiddenObjectsGameData : ElementGameData
{
    uint8_t m_bDeveloperCode;
    uint8_t m_abDeveloperKeys[2];
    uint8_t m_bDeveloperAtStart;
    uint8_t m_bOnlineScores;
    uint8_t m_bWebLinks;
    uint8_t m_bMoreGames;
    // Prefix of every construction file name inside the archive ("_raw.full.Win32/").
    WCHAR m_szRawFolder[MAX_PATH];
    uint32_t m_nAppNameLength;
    char m_szAppNameA[WORLD_NAME_SIZE];
    // The more-games list, or null; owned by the world.
    CParam* m_pMoreGamesList;
    // Params of every level read so far; a profile must match it.
    uint32_t m_nParamTotal;
    // Build number of the construction file.
    uint32_t m_nConstructVersion;
    uint16_t m_nPopupTextBorder;
    TextStyle m_TimerTextStyle;
    TextStyle m_ToolbarTextStyle;
    TextStyle m_MoreGamesTextStyle;
    TextStyle m_LegalsTextStyle;
    uint32_t m_nLinkColor;
    uint16_t m_nTextFlags;
    float m_mFitClock[16];
    float m_mBackground[16];
    float m_fMaxZoomRatio;
    float m_fBackgroundObjectWidth;
    float m_fBackgroundObjectHeight;
    uint32_t m_nTutorialPage;
    uint8_t m_bToolFlag1;
    uint8_t m_bToolFlag2;
    uint32_t m_anTutorial[TUTORIAL_TABLE_SIZE];
    // Whole seconds.
    float m_fAbuseSeconds;
    float m_fAbuseUnderSeconds;
    uint8_t m_nAbuseOverClick;
    // Charge times in ticks and the running charges of the mini-games' solve and skip buttons.
    float m_fSolveChargeTicks;
    float m_fSolveCharge;
    float m_fSkipChargeTicks;
    float m_fSkipCharge;
    uint8_t m_nButtonParticuleIndex;
    float m_fObjectsFadeOutSpeed;
    float m_fStarsFadeInSpeed;
    uint32_t m_nSecondsPerStar;
    uint16_t m_nQuizzQuestionBorder;
    uint16_t m_nQuizzAnswersBorder;
    // Indexed play mode x 3 + profile slot.
    ProfileData m_aProfiles[PROFILE_RECORD_COUNT];
    uint8_t m_nProfileSlot;
    uint32_t m_nPlayMode; // PlayMode
    uint8_t m_bLegals;
    uint8_t m_bTimedMode;
    int32_t m_anSecondsPerObject[TIMED_OBJECT_KINDS];
    // [WEB_SCORING] of the external settings: the game's web site, the score service and the key shared
    // with it (never logged), and the version sent with the scores of each play mode.
    WCHAR m_szMainWebSite[MAX_PATH];
    WCHAR m_szScoreServer[MAX_PATH];
    WCHAR m_szScoreKey[SCORE_KEY_SIZE];
    uint8_t m_bFacebook;
    WCHAR m_szFacebookUrl[MAX_PATH];
    uint8_t m_bTwitter;
    WCHAR m_szTwitterUrl[MAX_PATH];
    uint8_t m_bRegistered;
    WCHAR m_aszProfileNames[PROFILE_SLOT_COUNT][PROFILE_NAME_SIZE];
    WCHAR m_szLogin[LOGIN_SIZE];
    WCHAR m_szPassword[PASSWORD_SIZE];
    WCHAR m_szEmail[EMAIL_SIZE];
    int32_t m_nNormalModeVersion;
    int32_t m_nTimedModeVersion;
    // Page to open once the player confirmed leaving the game.
    WCHAR m_szPendingWebPage[MAX_PATH];
    WCHAR m_aszLogoKeys[INTRO_LOGO_COUNT][LOGO_KEY_SIZE];
};

// The developer's view (developer mode with its view key on): collision shapes, right answers, targets.
inline bool IsDeveloperView(const HiddenObjectsGameData* data)
{
    return data != nullptr && data->m_bDeveloper != 0 && data->m_abDeveloperKeys[1] != 0;
}
