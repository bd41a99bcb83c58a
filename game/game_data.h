#pragma once
// The game's data block, reached by every game object through the private block's m_pGameData.
#include "core/managed_world.h"
#include "platform/win32/win32_types.h"
#include "present/element_game_data.h"

#include <cstdint>

constexpr uint32_t TUTORIAL_TABLE_SIZE = 50;
constexpr uint32_t FIRST_TUTORIAL_PAGE = 47;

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
    // Params of every level read so far; a profile must match it.
    uint32_t m_nParamTotal;
    float m_mFitClock[16];
    float m_mBackground[16];
    float m_fMaxZoomRatio;
    uint32_t m_nTutorialPage;
    uint8_t m_bToolFlag1;
    uint8_t m_bToolFlag2;
    uint32_t m_anTutorial[TUTORIAL_TABLE_SIZE];
    // Whole seconds.
    float m_fAbuseSeconds;
    float m_fAbuseUnderSeconds;
    uint8_t m_nAbuseOverClick;
};
