#pragma once
// The world's private block: the shared blackboard that every engine object
// reaches through its first member. Allocated zero-filled by the world.
#include "core/module_entry.h"
#include "core/packer.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CParam;
class C3DMath;
class CTimerFactor;
class CWorld;

constexpr uint32_t KEY_INDEX_COUNT = 101;
constexpr uint32_t RANDOM_STATE_WORDS = 624;
// Characters kept between two frames; more typed in one frame are dropped.
constexpr uint32_t TYPED_CHARS_MAX = 64;

// Static memory blocks found by name (none in this program).
struct StaticDataRecord
{
    uint32_t m_nSize;
    const void* m_pAddress;
    uint32_t m_nReserved;
};
typedef ResultCode (*StaticDataFinder)(const WCHAR* name, StaticDataRecord* record);

struct LightRecord
{
    uint8_t m_bEnable;
    uint8_t m_bEnableSetting;
    uint32_t m_nType; // 0 directional, 1 point
    float m_fPosX, m_fPosY, m_fPosZ;
    float m_afReserved[3];
    float m_fDiffuse, m_fSpecular, m_fAmbient;
    float m_fMaterialDiffuse, m_fMaterialSpecular, m_fMaterialAmbient;
};

struct FogRecord
{
    uint8_t m_bEnable;
    uint8_t m_bEnableSetting;
    uint32_t m_nColor; // ARGB
    float m_fStart, m_fEnd, m_fDensity;
    uint32_t m_nRenderer[3]; // set to 1, 0, 1 by the world's Load
};

// A switch kept as its current value and its setting.
struct SwitchPair
{
    uint8_t m_bCurrent;
    uint8_t m_bSetting;
};

struct CWorldPrivate
{
    float m_mPerspective[16];
    float m_m2DProjection[16];
    float m_fScaleX, m_fScaleY, m_fScaleZ;
    float m_mCamera[16];
    float m_mView[16];
    C3DMath* m_p3DMath;
    CTimerFactor* m_pTimerFactor;
    CParam* m_pParamWorld;
    CParam* m_pParamPath;
    CWorld* m_pWorld;
    ResultCode m_nLastError;
    WCHAR m_szLastError[MAX_PATH];
    WCHAR m_szLogPath[MAX_PATH];
    int32_t m_nResourceNameOffset;
    WCHAR m_szDataFolder[MAX_PATH];
    WCHAR m_szTempPath[MAX_PATH];
    StaticDataRecord m_StaticData;
    StaticDataFinder m_pfnStaticFinder;
    PackerRecord m_MainPacker;
    PackerFinder m_pfnPackerFinder;

    // Input state.
    uint8_t m_abKeyDown[KEY_INDEX_COUNT];
    uint8_t m_abKeyReleased[KEY_INDEX_COUNT];
    uint8_t m_nKeyReleasedCount;
    uint8_t m_abKeyPressed[KEY_INDEX_COUNT];
    uint8_t m_nKeyPressedCount;
    uint16_t m_wLastChar;
    // Every character typed this frame, in order (m_wLastChar is the last of them).
    uint16_t m_awTypedChars[TYPED_CHARS_MAX];
    uint8_t m_nTypedCount;
    uint8_t m_abMouseDown[3]; // left, middle, right
    uint8_t m_abMouseReleased[3];
    uint8_t m_abMousePressed[3];
    float m_fPressX, m_fPressY;
    float m_fMouseX, m_fMouseY;

    uint16_t m_nVirtualWidth, m_nVirtualHeight;
    uint8_t m_nColorDepth;
    uint16_t m_nRealWidth, m_nRealHeight;
    uint32_t m_nRotation;
    uint8_t m_bVSync, m_bResizable, m_bFullscreen, m_bRecreating, m_bMinimized, m_bFocused;
    uint32_t m_n3DReady;
    HWND m_hWnd;

    uint32_t m_nGammaInitial, m_nGammaCorrectRed, m_nGammaCorrectGreen, m_nGammaCorrectBlue;
    float m_fPointSpriteMinSize, m_fPointSpriteMaxSize;
    float m_fPointSpriteAttenuation0, m_fPointSpriteAttenuation1, m_fPointSpriteAttenuation2;

    SwitchPair m_Lighting, m_Specular, m_AlphaBlending, m_StencilShadows, m_Switch5, m_Switch6;
    uint8_t m_bWireframe;
    uint8_t m_bText;

    uint32_t m_nTextColor, m_nClearColor, m_nAmbientColor, m_nWireframeColor;
    float m_fViewNear, m_fViewFar, m_fViewNear2D, m_fViewFar2D, m_fViewFieldDeg, m_fViewAspect;

    LightRecord m_aLights[2];
    LightRecord m_aLightsSaved[2];
    FogRecord m_Fog;
    FogRecord m_FogSaved;

    double m_dFrameRate;
    double m_dTimerFactor;

    ModuleEntry m_aSelectedModules[MODULE_KIND_COUNT];
    ModuleEntry** m_apModuleLists[MODULE_KIND_COUNT];

    void* m_pRendererData;
    void* m_pSoundData;
    void* m_pNetworkData;

    uint32_t m_aRandomState[RANDOM_STATE_WORDS];
    uint16_t m_nRandomIndex;

    void* m_pGameData;

    // Image limits.
    uint8_t m_bTexturePow2;
    uint32_t m_nMaxTextureWidth;
    uint32_t m_nMaxTextureHeight;

    // The last warning of the world's Load (an optional module that did not load). Kept apart from
    // m_szLastError, which tells real failures and guards the saves at exit.
    WCHAR m_szLastWarning[MAX_PATH];
};
